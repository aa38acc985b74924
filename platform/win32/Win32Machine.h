#pragma once
// The real Windows machine.

#include "platform/Machine.h"
#include "platform/Shell.h"
#include "platform/archive/LibArchiveFacility.h"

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
};

class Win32System : public ISystem {
public:
    std::wstring ModulePath() override;
    std::wstring TempPath() override;
    std::uint16_t SystemDefaultLanguageId() override;
    bool CreateSingleInstanceMutex(const std::wstring& name) override;
    std::wstring AnsiToWide(std::string_view bytes) override;
    std::string WideToAnsi(std::wstring_view text) override;
    bool StartSockets() override;
    void StopSockets() override;
    void StartCom() override;
    void StopCom() override;
    [[noreturn]] void ExitProcess(int status) override;
};

class Win32Shell : public IShell {
public:
    std::optional<std::wstring> SpecialFolderPath(SpecialFolder folder) override;
};

class Win32Machine : public Machine {
public:
    IFiles& Files() override { return m_files; }
    ISystem& System() override { return m_system; }
    IArchiveFacility& Archives() override { return m_archives; }
    IShell& Shell() override { return m_shell; }

private:
    Win32Files m_files;
    Win32System m_system;
    LibArchiveFacility m_archives;
    Win32Shell m_shell;
};

} // namespace platform::win32
