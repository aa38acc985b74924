#pragma once
// The real Windows machine: its services, and the machine of the services
// every program uses. The archive reader (platform/archive, over libarchive) and the
// device calls (Win32Devices.h, over SetupAPI and newdev) are libraries of their
// own, linked only by the program whose machine carries them.

#include "platform/Drives.h"
#include "platform/Machine.h"
#include "platform/Shell.h"

namespace platform::win32 {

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
    std::optional<unsigned> GetAttributes(const std::wstring& path) override;
    bool SetAttributes(const std::wstring& path, unsigned attributes) override;
    std::unique_ptr<IFolderHold> CreatePrivateFolder(const std::wstring& path) override;
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override;
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override;
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override;
    std::unique_ptr<IHeldFile> OpenHeld(const std::wstring& path) override;
    std::unique_ptr<IInstallFolder> HoldInstallFolder(const std::wstring& path, bool mayCreate) override;
    std::vector<FileInUse> FilesInUse(const std::vector<std::wstring>& paths) override;
    bool DeleteAtRestart(const std::wstring& path) override;
};

// Setup's files: its install folder is held by a hold that takes over what a
// folder that was there before holds, and reads who may change it now before
// anything is registered. The uninstaller, which only removes, is built
// without that walk.
class Win32SetupFiles final : public Win32Files {
public:
    std::unique_ptr<IInstallFolder> HoldInstallFolder(const std::wstring& path, bool mayCreate) override;
};

class Win32System : public ISystem {
public:
    std::wstring ModulePath() override;
    std::wstring TempPath() override;
    std::wstring SystemDirectory() override;
    std::uint16_t SystemDefaultLanguageId() override;
    bool CreateSingleInstanceMutex(const std::wstring& name) override;
    std::wstring AnsiToWide(std::string_view bytes) override;
    std::string WideToAnsi(std::wstring_view text) override;
    bool StartSockets() override;
    void StopSockets() override;
    void StartCom() override;
    void StopCom() override;
    [[noreturn]] void ExitProcess(int status) override;
    unsigned OsMajorVersion() override;
    std::optional<std::string> WideToOemExact(std::wstring_view text) override;
    void Pause(unsigned milliseconds) override;
    std::optional<std::string> ProgramResource(int id) override;
    bool IsElevated() override;
    std::optional<unsigned long> RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                            unsigned timeoutMs) override;
};

class Win32Shell : public IShell {
public:
    std::optional<std::wstring> SpecialFolderPath(SpecialFolder folder) override;
    HResult CreateShellLink(std::unique_ptr<IShellLinkObject>& link) override;
    std::optional<std::wstring> BrowseForFolder(const std::wstring& title, BrowseItems items) override;
    bool Execute(const ExecuteRequest& request) override;
    bool ExecuteAsDesktopUser(const ExecuteRequest& request) override;
    WindowHandle FindConsoleWindow() override;
    std::optional<std::wstring> ShortPathName(const std::wstring& path) override;
};

class Win32Drives : public IDrives {
public:
    DriveType TypeOf(const std::wstring& root) override;
    std::optional<DiskSpace> SpaceOf(const std::wstring& root) override;
};

// The files, the system and the shell, which every program uses. A program's
// machine derives from this one and gives the other services: those it uses,
// and for those it never calls one that ends the process when asked, as a
// program that reaches a service it was built without is a build fault (the
// same as a program that never chose its machine).
class Win32Machine : public Machine {
public:
    IFiles& Files() override { return m_files; }
    ISystem& System() override { return m_system; }
    IShell& Shell() override { return m_shell; }

private:
    Win32Files m_files;
    Win32System m_system;
    Win32Shell m_shell;
};

} // namespace platform::win32
