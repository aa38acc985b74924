#pragma once
// The device services of the real machine: SetupAPI and newdev for the driver
// installation, the kernel's device I/O for the card detection. Their own
// library (dvr_devices), so that only a program that installs the card driver
// imports SetupAPI.

#include "platform/Devices.h"

namespace platform::win32 {

class Win32DeviceInstaller : public IDeviceInstaller {
public:
    Win32DeviceInstaller();
    ~Win32DeviceInstaller() override;
    Win32DeviceInstaller(const Win32DeviceInstaller&) = delete;
    Win32DeviceInstaller& operator=(const Win32DeviceInstaller&) = delete;

    bool FindFile(const std::wstring& path) override;
    DeviceInfoSet GetClassDevs(unsigned flags) override;
    bool EnumDeviceInfo(DeviceInfoSet set, unsigned long index, DeviceInfoData& data) override;
    bool GetDeviceRegistryProperty(DeviceInfoSet set, const DeviceInfoData& data, unsigned property,
                                   std::uint8_t* buffer, unsigned long bufferSize,
                                   unsigned long* requiredSize) override;
    bool DestroyDeviceInfoList(DeviceInfoSet set) override;
    bool GetInfClass(const std::wstring& infPath, Guid& classGuid, wchar_t* className,
                     unsigned long classNameCapacity) override;
    DeviceInfoSet CreateDeviceInfoList(const Guid& classGuid) override;
    bool CreateDeviceInfo(DeviceInfoSet set, const std::wstring& deviceName, const Guid& classGuid,
                          const wchar_t* description, unsigned flags, DeviceInfoData& data) override;
    bool SetDeviceRegistryProperty(DeviceInfoSet set, DeviceInfoData& data, unsigned property,
                                   const std::uint8_t* buffer, unsigned long size) override;
    bool CallClassInstaller(unsigned installFunction, DeviceInfoSet set, DeviceInfoData& data) override;
    bool UpdateDriverForPlugAndPlayDevices(const std::wstring& hardwareId, const std::wstring& infPath, unsigned flags,
                                           bool* rebootRequired) override;
    unsigned long LastError() override;
    void SetLastError(unsigned long error) override;

private:
    void* m_newdev = nullptr; // newdev.dll, from System32 only; loaded on first use
};

class Win32DeviceIo : public IDeviceIo {
public:
    KernelHandle CreateFileHandle(const std::wstring& name, unsigned long access, unsigned long share,
                                  unsigned long disposition, unsigned long flagsAndAttributes) override;
    KernelHandle CreateEventHandle(bool manualReset, bool initialState) override;
    bool DeviceIoControl(KernelHandle device, unsigned long code, const void* input, unsigned long inputSize,
                         void* output, unsigned long outputSize, unsigned long* bytesReturned) override;
    bool CloseHandle(KernelHandle handle) override;
};

} // namespace platform::win32
