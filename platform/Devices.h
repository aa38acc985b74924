#pragma once
// The device services of the card driver installation and the card detection,
// one interface each:
//
// - IDeviceInstaller: exactly the calls the driver installation makes (FindFirstFileW and
//   the SetupAPI and newdev calls), with their results and the thread's
//   last-error code as Windows has them. The procedure reads the last-error code
//   to tell "not found" from "scan failed" and must keep it across its clean-up,
//   so the interface carries LastError/SetLastError too: the simulated machine
//   overwrites it on every successful call, as SetupAPI does.
// - IDeviceIo: the kernel calls of the card detection (CreateFileW, CreateEventW,
//   DeviceIoControl, CloseHandle), synchronous: no overlapped structure is ever
//   passed; the events travel to the driver as data inside the input buffers.
//
// Method names avoid the names that <windows.h> turns into macros (CreateFile,
// CreateEvent, FindFirstFile); each comment names the call it stands for.
//
// Texts are wide strings; registry property data are raw bytes, as the calls
// pass them (a hardware-id list is a UTF-16 LE multi-string on every platform).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Windows error codes the procedures name.
inline constexpr unsigned long kErrorSuccess = 0;
inline constexpr unsigned long kErrorFileNotFound = 2;
inline constexpr unsigned long kErrorNotEnoughMemory = 8;
inline constexpr unsigned long kErrorInvalidData = 13;
inline constexpr unsigned long kErrorNotSupported = 50;
inline constexpr unsigned long kErrorInvalidParameter = 87;
inline constexpr unsigned long kErrorInsufficientBuffer = 122;
inline constexpr unsigned long kErrorNoMoreItems = 259;
inline constexpr unsigned long kErrorInvalidUserBuffer = 0x6F8;
inline constexpr unsigned long kErrorNoSuchDevinst = 0xE000020B;
// A 32-bit program on 64-bit Windows (WOW64) may not install devices.
inline constexpr unsigned long kErrorInWow64 = 0xE0000235;
inline constexpr unsigned long kErrorInvalidHandle = 6;

// A class GUID, laid out as Windows lays out a GUID.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    bool operator==(const Guid&) const = default;
};

// The Media setup class, {4d36e96c-e325-11ce-bfc1-08002be10318}.
inline constexpr Guid kMediaClassGuid{0x4d36e96c, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// --- device installation (SetupAPI, newdev) -----------------------------------

// A device information set: HDEVINFO. kInvalidDeviceInfoSet is the invalid-handle value.
using DeviceInfoSet = std::uintptr_t;
inline constexpr DeviceInfoSet kInvalidDeviceInfoSet = ~static_cast<DeviceInfoSet>(0);

// SP_DEVINFO_DATA: one element of a set. `size` must be set by the caller before
// a call fills the structure (the calls fail with ERROR_INVALID_USER_BUFFER
// otherwise).
struct DeviceInfoData {
    std::uint32_t size = 0;
    Guid classGuid;
    std::uint32_t devInst = 0;
    std::uintptr_t reserved = 0;
};
// The value of `size` that the calls accept. The layout is SP_DEVINFO_DATA's, so
// the Win32 implementation hands the structure to SetupAPI as it is.
inline constexpr std::uint32_t kDeviceInfoDataSize = sizeof(DeviceInfoData);

inline constexpr unsigned kDigcfPresent = 0x2;
inline constexpr unsigned kDigcfAllClasses = 0x4;
inline constexpr unsigned kSpdrpHardwareId = 0x1;
inline constexpr unsigned kDicdGenerateId = 0x1;
inline constexpr unsigned kDifRemove = 0x5;
inline constexpr unsigned kDifRegisterDevice = 0x19;
inline constexpr unsigned kInstallFlagForce = 0x1;
// MAX_CLASS_NAME_LEN: the class-name buffer of SetupDiGetINFClassW.
inline constexpr std::size_t kMaxClassNameLength = 32;

class IDeviceInstaller {
public:
    virtual ~IDeviceInstaller() = default;

    // FindFirstFileW on `path` (the search handle is closed again at once): true
    // when something exists there, false for the invalid-handle value.
    virtual bool FindFile(const std::wstring& path) = 0;

    // SetupDiGetClassDevsW(no class GUID, no enumerator, no window, flags): a set
    // of the devices, or kInvalidDeviceInfoSet.
    virtual DeviceInfoSet GetClassDevs(unsigned flags) = 0;
    // SetupDiEnumDeviceInfo: false with ERROR_NO_MORE_ITEMS after the last device.
    virtual bool EnumDeviceInfo(DeviceInfoSet set, unsigned long index, DeviceInfoData& data) = 0;
    // SetupDiGetDeviceRegistryPropertyW without the property-type out. `buffer`
    // may be null when `bufferSize` is 0; `requiredSize` (may be null) gets the
    // size of the data in bytes. False with ERROR_INSUFFICIENT_BUFFER when the
    // data does not fit, with ERROR_INVALID_DATA when the device has no such property.
    virtual bool GetDeviceRegistryProperty(DeviceInfoSet set, const DeviceInfoData& data, unsigned property,
                                           std::uint8_t* buffer, unsigned long bufferSize,
                                           unsigned long* requiredSize) = 0;
    // SetupDiDestroyDeviceInfoList.
    virtual bool DestroyDeviceInfoList(DeviceInfoSet set) = 0;

    // SetupDiGetINFClassW(path, guid out, class name out with its capacity in
    // characters, no required-size out).
    virtual bool GetInfClass(const std::wstring& infPath, Guid& classGuid, wchar_t* className,
                             unsigned long classNameCapacity) = 0;
    // SetupDiCreateDeviceInfoList(class GUID, no window).
    virtual DeviceInfoSet CreateDeviceInfoList(const Guid& classGuid) = 0;
    // SetupDiCreateDeviceInfoW(set, device name, class GUID, description (may be
    // null), no window, flags, data out).
    virtual bool CreateDeviceInfo(DeviceInfoSet set, const std::wstring& deviceName, const Guid& classGuid,
                                  const wchar_t* description, unsigned flags, DeviceInfoData& data) = 0;
    // SetupDiSetDeviceRegistryPropertyW.
    virtual bool SetDeviceRegistryProperty(DeviceInfoSet set, DeviceInfoData& data, unsigned property,
                                           const std::uint8_t* buffer, unsigned long size) = 0;
    // SetupDiCallClassInstaller(function, set, element).
    virtual bool CallClassInstaller(unsigned installFunction, DeviceInfoSet set, DeviceInfoData& data) = 0;

    // UpdateDriverForPlugAndPlayDevicesW(no window, id, INF path, flags, reboot out).
    // False on failure with the last-error code set; `rebootRequired` may be set.
    virtual bool UpdateDriverForPlugAndPlayDevices(const std::wstring& hardwareId, const std::wstring& infPath,
                                                   unsigned flags, bool* rebootRequired) = 0;

    // The thread's last-error code, as GetLastError and SetLastError see it.
    virtual unsigned long LastError() = 0;
    virtual void SetLastError(unsigned long error) = 0;
};

// --- device I/O (kernel) ------------------------------------------------------------

// A kernel handle: HANDLE. Device opens return kInvalidHandle on failure, event
// creation returns kNullHandle.
using KernelHandle = std::uintptr_t;
inline constexpr KernelHandle kNullHandle = 0;
inline constexpr KernelHandle kInvalidHandle = ~static_cast<KernelHandle>(0);

inline constexpr unsigned long kGenericRead = 0x80000000;
inline constexpr unsigned long kGenericWrite = 0x40000000;
inline constexpr unsigned long kFileShareRead = 0x1;
inline constexpr unsigned long kFileShareWrite = 0x2;
inline constexpr unsigned long kOpenExisting = 3;

class IDeviceIo {
public:
    virtual ~IDeviceIo() = default;

    // CreateFileW(name, access, share, no security attributes, disposition,
    // flags and attributes, no template).
    virtual KernelHandle CreateFileHandle(const std::wstring& name, unsigned long access, unsigned long share,
                                          unsigned long disposition, unsigned long flagsAndAttributes) = 0;
    // CreateEventW(no security attributes, manual reset, initial state, no name).
    virtual KernelHandle CreateEventHandle(bool manualReset, bool initialState) = 0;
    // DeviceIoControl without an overlapped structure: returns when the driver
    // has completed the request.
    virtual bool DeviceIoControl(KernelHandle device, unsigned long code, const void* input, unsigned long inputSize,
                                 void* output, unsigned long outputSize, unsigned long* bytesReturned) = 0;
    virtual bool CloseHandle(KernelHandle handle) = 0;
};

} // namespace platform
