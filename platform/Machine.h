#pragma once
// The operating system as the programs see it. Behaviour code never includes
// <windows.h>; it reaches the machine only through these interfaces, which have a
// Win32 implementation (platform/win32) and a simulated one for the native tests
// (platform/sim).
//
// Wide strings hold UTF-16 code units in wchar_t on every platform.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class IFiles {
public:
    virtual ~IFiles() = default;

    // Whole-file access. Reading fails when the file is missing, is a folder or
    // cannot be opened; writing creates or replaces the file.
    virtual bool ReadFile(const std::wstring& path, std::string& bytes) = 0;
    virtual bool WriteFile(const std::wstring& path, std::string_view bytes) = 0;
    virtual bool FileExists(const std::wstring& path) = 0;
};

class ISystem {
public:
    virtual ~ISystem() = default;

    // Full path of the running program, as the loader reports it into a buffer of
    // 260 wide characters.
    virtual std::wstring ModulePath() = 0;
    virtual std::uint16_t SystemDefaultLanguageId() = 0;

    // Creates (or opens) a named mutex that stays held until the process ends.
    // Returns true when the name already existed: another copy is running.
    virtual bool CreateSingleInstanceMutex(const std::wstring& name) = 0;

    // 8-bit text in the system code page.
    virtual std::wstring AnsiToWide(std::string_view bytes) = 0;
    virtual std::string WideToAnsi(std::wstring_view text) = 0;

    // Process-wide libraries started around the run.
    virtual bool StartSockets() = 0;
    virtual void StopSockets() = 0;
    virtual void StartCom() = 0;
    virtual void StopCom() = 0;
};

class Machine {
public:
    virtual ~Machine() = default;
    virtual IFiles& Files() = 0;
    virtual ISystem& System() = 0;
};

// The machine this process runs on. Set once at start (or by a test fixture).
Machine& CurrentMachine();
void SetCurrentMachine(Machine* machine);

inline IFiles& Files() { return CurrentMachine().Files(); }
inline ISystem& System() { return CurrentMachine().System(); }

} // namespace platform
