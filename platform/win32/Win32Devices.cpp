// The device services of the real machine: SetupAPI, newdev and the kernel's
// device I/O, passed through with their results and last-error codes untouched.

#include "platform/win32/Win32Devices.h"

#include <windows.h>
#include <setupapi.h>

#include <cstddef>

namespace platform::win32 {

namespace {

// The casts below hand the program's own structures straight to SetupAPI, so a field moved or
// resized on either side must stop the build rather than corrupt memory at run time.
static_assert(sizeof(DeviceInfoData) == sizeof(SP_DEVINFO_DATA), "DeviceInfoData has SP_DEVINFO_DATA's layout");
static_assert(offsetof(DeviceInfoData, classGuid) == offsetof(SP_DEVINFO_DATA, ClassGuid));
static_assert(offsetof(DeviceInfoData, devInst) == offsetof(SP_DEVINFO_DATA, DevInst));
static_assert(offsetof(DeviceInfoData, reserved) == offsetof(SP_DEVINFO_DATA, Reserved));
static_assert(sizeof(Guid) == sizeof(GUID), "Guid has GUID's layout");
static_assert(sizeof(wchar_t) == sizeof(WCHAR));

HDEVINFO ToSet(DeviceInfoSet set) { return reinterpret_cast<HDEVINFO>(set); }
// SetupAPI reports a failed set as INVALID_HANDLE_VALUE, not null; it becomes the program's own
// constant here, so callers can test for it without the Windows headers.
DeviceInfoSet FromSet(HDEVINFO set)
{
    return set == INVALID_HANDLE_VALUE ? kInvalidDeviceInfoSet : reinterpret_cast<DeviceInfoSet>(set);
}
SP_DEVINFO_DATA* ToData(DeviceInfoData& data) { return reinterpret_cast<SP_DEVINFO_DATA*>(&data); }
const GUID* ToGuid(const Guid& guid) { return reinterpret_cast<const GUID*>(&guid); }
// The non-const overload serves calls that write a GUID back, such as GetInfClass.
GUID* ToGuid(Guid& guid) { return reinterpret_cast<GUID*>(&guid); }

HANDLE ToHandle(KernelHandle handle) { return reinterpret_cast<HANDLE>(handle); }
KernelHandle FromHandle(HANDLE handle) { return reinterpret_cast<KernelHandle>(handle); }

using UpdateDriverFn = BOOL(WINAPI*)(HWND, LPCWSTR, LPCWSTR, DWORD, PBOOL);

} // namespace

Win32DeviceInstaller::Win32DeviceInstaller() = default;

Win32DeviceInstaller::~Win32DeviceInstaller()
{
    // Stays null unless a driver update was asked for, because the library is loaded on first use.
    if (m_newdev != nullptr) {
        FreeLibrary(static_cast<HMODULE>(m_newdev));
    }
}

// True for a folder as well as a file, and a wildcard in the last part of the path matches any
// entry that fits.
bool Win32DeviceInstaller::FindFile(const std::wstring& path)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

DeviceInfoSet Win32DeviceInstaller::GetClassDevs(unsigned flags)
{
    // With no class, enumerator or window given, the flags alone choose the devices. The caller
    // owns the set and ends it with DestroyDeviceInfoList.
    return FromSet(SetupDiGetClassDevsW(nullptr, nullptr, nullptr, flags));
}

bool Win32DeviceInstaller::EnumDeviceInfo(DeviceInfoSet set, unsigned long index, DeviceInfoData& data)
{
    // Callers count the index up from 0; false with ERROR_NO_MORE_ITEMS marks the end of the set,
    // any other error a real failure.
    return SetupDiEnumDeviceInfo(ToSet(set), index, ToData(data)) != FALSE;
}

bool Win32DeviceInstaller::GetDeviceRegistryProperty(DeviceInfoSet set, const DeviceInfoData& data, unsigned property,
                                                     std::uint8_t* buffer, unsigned long bufferSize,
                                                     unsigned long* requiredSize)
{
    DeviceInfoData copy = data; // the call takes a non-const pointer but reads only
    DWORD required = 0;
    // A null buffer of size 0 asks for the size alone: for a value of 40 bytes the call returns
    // false with ERROR_INSUFFICIENT_BUFFER and a required size of 40. That is why the size is
    // handed on after a failure too, and the error code kept for the caller.
    const BOOL ok = SetupDiGetDeviceRegistryPropertyW(ToSet(set), ToData(copy), property, nullptr, buffer, bufferSize,
                                                      requiredSize != nullptr ? &required : nullptr);
    const DWORD error = ::GetLastError();
    if (requiredSize != nullptr) {
        *requiredSize = required;
    }
    ::SetLastError(error);
    return ok != FALSE;
}

bool Win32DeviceInstaller::DestroyDeviceInfoList(DeviceInfoSet set)
{
    return SetupDiDestroyDeviceInfoList(ToSet(set)) != FALSE;
}

bool Win32DeviceInstaller::GetInfClass(const std::wstring& infPath, Guid& classGuid, wchar_t* className,
                                       unsigned long classNameCapacity)
{
    // The capacity counts characters, not bytes, and includes the terminating null.
    return SetupDiGetINFClassW(infPath.c_str(), ToGuid(classGuid), className, classNameCapacity, nullptr) != FALSE;
}

DeviceInfoSet Win32DeviceInstaller::CreateDeviceInfoList(const Guid& classGuid)
{
    return FromSet(SetupDiCreateDeviceInfoList(ToGuid(classGuid), nullptr));
}

bool Win32DeviceInstaller::CreateDeviceInfo(DeviceInfoSet set, const std::wstring& deviceName, const Guid& classGuid,
                                            const wchar_t* description, unsigned flags, DeviceInfoData& data)
{
    // The new device exists only in the set until the class installer is called to register it, so
    // its properties are set between the two.
    return SetupDiCreateDeviceInfoW(ToSet(set), deviceName.c_str(), ToGuid(classGuid), description, nullptr, flags,
                                    ToData(data)) != FALSE;
}

bool Win32DeviceInstaller::SetDeviceRegistryProperty(DeviceInfoSet set, DeviceInfoData& data, unsigned property,
                                                     const std::uint8_t* buffer, unsigned long size)
{
    // The size is in bytes and covers the terminators: a list holding just "AB" takes 2 characters
    // and 2 nulls, 8 bytes in all.
    return SetupDiSetDeviceRegistryPropertyW(ToSet(set), ToData(data), property, buffer, size) != FALSE;
}

bool Win32DeviceInstaller::CallClassInstaller(unsigned installFunction, DeviceInfoSet set, DeviceInfoData& data)
{
    return SetupDiCallClassInstaller(installFunction, ToSet(set), ToData(data)) != FALSE;
}

// Loads newdev.dll on the first call and keeps it for later ones until the destructor frees it; a
// failed load is tried again next time.
bool Win32DeviceInstaller::UpdateDriverForPlugAndPlayDevices(const std::wstring& hardwareId,
                                                             const std::wstring& infPath, unsigned flags,
                                                             bool* rebootRequired)
{
    // newdev.dll is no known DLL: a plain LoadLibrary would look in the setup
    // program's own folder first, where a planted copy could wait. It comes from
    // System32 only.
    if (m_newdev == nullptr) {
        m_newdev = LoadLibraryExW(L"newdev.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (m_newdev == nullptr && ::GetLastError() == ERROR_INVALID_PARAMETER) {
            // Windows 7 without its loader update knows no search flags: the full
            // System32 path keeps the search out of other folders there too.
            wchar_t system[MAX_PATH] = {};
            const UINT length = GetSystemDirectoryW(system, MAX_PATH);
            // The name appended is 11 characters and its null makes 12: the longest folder let
            // through, 247 characters, gives 259 with the null, within MAX_PATH.
            if (length > 0 && length < MAX_PATH - 12) {
                // With a full path, this flag makes the search for the library's own dependencies
                // start in its folder, System32, instead of the program's.
                m_newdev = LoadLibraryExW((std::wstring(system, length) + L"\\newdev.dll").c_str(), nullptr,
                                          LOAD_WITH_ALTERED_SEARCH_PATH);
            }
        }
        if (m_newdev == nullptr) {
            return false; // the loader's error stays the last-error code
        }
    }
    const auto update = reinterpret_cast<UpdateDriverFn>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_newdev), "UpdateDriverForPlugAndPlayDevicesW")));
    if (update == nullptr) {
        return false;
    }
    BOOL reboot = FALSE;
    const BOOL ok = update(nullptr, hardwareId.c_str(), infPath.c_str(), flags, &reboot);
    const DWORD error = ::GetLastError();
    // Only ever set to true, never cleared: the caller starts it at false, and one flag can gather
    // the answer of several updates.
    if (rebootRequired != nullptr && reboot != FALSE) {
        *rebootRequired = true;
    }
    ::SetLastError(error);
    return ok != FALSE;
}

// Meaningful only straight after a failed call and on the same thread, since the next Windows call
// may overwrite the code.
unsigned long Win32DeviceInstaller::LastError() { return ::GetLastError(); }

void Win32DeviceInstaller::SetLastError(unsigned long error) { ::SetLastError(error); }

// --- device I/O ------------------------------------------------------------------

KernelHandle Win32DeviceIo::CreateFileHandle(const std::wstring& name, unsigned long access, unsigned long share,
                                             unsigned long disposition, unsigned long flagsAndAttributes)
{
    return FromHandle(CreateFileW(name.c_str(), access, share, nullptr, disposition, flagsAndAttributes, nullptr));
}

KernelHandle Win32DeviceIo::CreateEventHandle(bool manualReset, bool initialState)
{
    // A failed event comes back as null, whereas a failed CreateFileHandle gives
    // INVALID_HANDLE_VALUE, so the two results need different tests.
    return FromHandle(CreateEventW(nullptr, manualReset ? TRUE : FALSE, initialState ? TRUE : FALSE, nullptr));
}

bool Win32DeviceIo::DeviceIoControl(KernelHandle device, unsigned long code, const void* input, unsigned long inputSize,
                                    void* output, unsigned long outputSize, unsigned long* bytesReturned)
{
    DWORD returned = 0;
    // Without an OVERLAPPED structure the call waits until the driver is done, so the device must
    // be opened without FILE_FLAG_OVERLAPPED. Windows then also insists on a place for the byte
    // count, hence the local one even when the caller wants none.
    const BOOL ok = ::DeviceIoControl(ToHandle(device), code, const_cast<void*>(input), inputSize, output, outputSize,
                                      &returned, nullptr);
    if (bytesReturned != nullptr) {
        *bytesReturned = returned;
    }
    return ok != FALSE;
}

// The leading :: reaches the Windows function; without it the name would find this method itself.
bool Win32DeviceIo::CloseHandle(KernelHandle handle) { return ::CloseHandle(ToHandle(handle)) != FALSE; }

} // namespace platform::win32
