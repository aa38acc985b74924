#pragma once
// The real Windows machine.

#include "platform/Machine.h"

namespace platform::win32 {

class Win32Files : public IFiles {
public:
    bool ReadFile(const std::wstring& path, std::string& bytes) override;
    bool WriteFile(const std::wstring& path, std::string_view bytes) override;
    bool FileExists(const std::wstring& path) override;
};

class Win32System : public ISystem {
public:
    std::wstring ModulePath() override;
    std::uint16_t SystemDefaultLanguageId() override;
    bool CreateSingleInstanceMutex(const std::wstring& name) override;
    std::wstring AnsiToWide(std::string_view bytes) override;
    std::string WideToAnsi(std::wstring_view text) override;
    bool StartSockets() override;
    void StopSockets() override;
    void StartCom() override;
    void StopCom() override;
};

class Win32Machine : public Machine {
public:
    IFiles& Files() override { return m_files; }
    ISystem& System() override { return m_system; }

private:
    Win32Files m_files;
    Win32System m_system;
};

} // namespace platform::win32
