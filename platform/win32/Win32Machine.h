/*
 * Declares the Windows side of the platform interfaces and gathers it in one object. Code that
 * needs the system asks Win32Machine for an interface and calls through that reference, so it
 * doesn't depend on the concrete classes. Apart from the device installer, the classes declared
 * here have no fields. What they change lives in Windows itself, such as the process's sockets, a
 * thread's COM state or a named mutex, so the order of start and stop calls matters even though
 * the objects look stateless.
 */
#pragma once
// The real Windows machine.

#include "platform/Devices.h"
#include "platform/Drives.h"
#include "platform/Machine.h"
#include "platform/Shell.h"
#include "platform/archive/LibArchiveFacility.h"

namespace platform::win32 {

// Has no fields, so nothing is remembered between calls; whatever must outlive a call is handed to
// the caller as a stream or folder hold it owns through unique_ptr.
class Win32Files : public IFiles {
public:
    bool ReadFile(const std::wstring& path, std::string& bytes) override;
    bool WriteFile(const std::wstring& path, std::string_view bytes) override;
    bool FileExists(const std::wstring& path) override;
    bool FolderExists(const std::wstring& path) override;
    std::unique_ptr<IReadStream> OpenForReading(const std::wstring& path) override;
    std::unique_ptr<IWriteStream> CreateForWriting(const std::wstring& path) override;
    bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override;
    bool Delete(const std::wstring& path) override;
    bool CreateFolder(const std::wstring& path) override;
    bool RemoveFolder(const std::wstring& path) override;
    bool ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries) override;
    // An empty optional is distinct from an attribute value of 0.
    std::optional<unsigned> GetAttributes(const std::wstring& path) override;
    bool SetAttributes(const std::wstring& path, unsigned attributes) override;
    std::unique_ptr<IFolderHold> CreatePrivateFolder(const std::wstring& path) override;
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override;
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override;
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override;
};

class Win32System : public ISystem {
public:
    // A path of 260 characters or more comes back cut to its first 259, not as an empty string.
    std::wstring ModulePath() override;
    // Empty when the call fails or the path doesn't fit in MAX_PATH with its terminator, so check
    // before appending a file name. SystemDirectory follows the same rule.
    std::wstring TempPath() override;
    std::wstring SystemDirectory() override;
    std::uint16_t SystemDefaultLanguageId() override;
    // True means another copy is already running, not that the mutex was created. False covers the
    // first copy and also any creation failure other than access denied.
    bool CreateSingleInstanceMutex(const std::wstring& name) override;
    // Measures first, then converts into a string of exactly that size, using the system's ANSI
    // code page. Empty input returns early because the Windows call treats a length of 0 as an
    // error.
    std::wstring AnsiToWide(std::string_view bytes) override;
    std::string WideToAnsi(std::wstring_view text) override;
    // Asks for Winsock 2.2. Windows counts successful starts, so each needs its own StopSockets,
    // and a failed one needs none.
    bool StartSockets() override;
    void StopSockets() override;
    // Acts on the calling thread only, so StopCom belongs on the same thread, after the COM
    // objects created there are released.
    void StartCom() override;
    void StopCom() override;
    // Ends the process at once: destructors of objects still on the stack don't run.
    [[noreturn]] void ExitProcess(int status) override;
    // Returns 0 when the version can't be read, so a "at least version N" test then fails.
    unsigned OsMajorVersion() override;
    // Gives bytes only if they convert back to the same text. With OEM code page 437, "é" becomes
    // one byte and reads back as "é", while "€" isn't in that page and gives nullopt. Empty text
    // gives an empty string, not nullopt.
    std::optional<std::string> WideToOemExact(std::wstring_view text) override;
    void Pause(unsigned milliseconds) override;
};

class Win32Shell : public IShell {
public:
    std::optional<std::wstring> SpecialFolderPath(SpecialFolder folder) override;
    HResult CreateShellLink(std::unique_ptr<IShellLinkObject>& link) override;
    std::optional<std::wstring> BrowseForFolder(const std::wstring& title) override;
    bool Execute(const ExecuteRequest& request) override;
    WindowHandle FindConsoleWindow() override;
    std::optional<std::wstring> ShortPathName(const std::wstring& path) override;
    std::optional<HResult> CallDllExport(const std::wstring& path, const std::string& name) override;
};

class Win32Drives : public IDrives {
public:
    DriveType TypeOf(const std::wstring& root) override;
    std::optional<DiskSpace> SpaceOf(const std::wstring& root) override;
};

class Win32DeviceInstaller : public IDeviceInstaller {
public:
    Win32DeviceInstaller();
    ~Win32DeviceInstaller() override;
    // A copy would share the raw module pointer in m_newdev with the original.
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

// Keeps no record of the handles it returns, so the caller has to pass each one to CloseHandle.
class Win32DeviceIo : public IDeviceIo {
public:
    KernelHandle CreateFileHandle(const std::wstring& name, unsigned long access, unsigned long share,
                                  unsigned long disposition, unsigned long flagsAndAttributes) override;
    KernelHandle CreateEventHandle(bool manualReset, bool initialState) override;
    bool DeviceIoControl(KernelHandle device, unsigned long code, const void* input, unsigned long inputSize,
                         void* output, unsigned long outputSize, unsigned long* bytesReturned) override;
    bool CloseHandle(KernelHandle handle) override;
};

class Win32Machine : public Machine {
public:
    IFiles& Files() override { return m_files; }
    ISystem& System() override { return m_system; }
    IArchiveFacility& Archives() override { return m_archives; }
    IShell& Shell() override { return m_shell; }
    IDeviceInstaller& DeviceInstaller() override { return m_deviceInstaller; }
    IDeviceIo& DeviceIo() override { return m_deviceIo; }
    IDrives& Drives() override { return m_drives; }

private:
    // Held by value, so the references handed out above stay valid exactly as long as the machine
    // does.
    Win32Files m_files;
    Win32System m_system;
    LibArchiveFacility m_archives;
    Win32Shell m_shell;
    Win32DeviceInstaller m_deviceInstaller;
    Win32DeviceIo m_deviceIo;
    Win32Drives m_drives;
};

} // namespace platform::win32
