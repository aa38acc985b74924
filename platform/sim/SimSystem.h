#pragma once
// The simulated machine's system services: a program path, a default language,
// named mutexes that live as long as the machine, an 8-bit code page chosen by the
// test (1252 Western or 65001 UTF-8, converted with Windows' best fit), an OEM
// code page (437 or 65001) converted only where it is exact, and sockets and
// COM that count their users. A program runs only from a file on the disk;
// the system's regsvr32 ends as it does on Windows (see RunAndWait).

#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "platform/sim/SimFileSystem.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {

// What ExitProcess does on the simulated machine: the test catches it.
struct ProcessExit {
    int status;
};

// The bytes of a file the simulated loader takes for a library that exports
// the entries `exports`, of which those also in `failing` run and return a
// failure; any other bytes are no library it can load.
inline constexpr std::string_view kSimLibraryMark = "simulated library exporting";
inline constexpr std::string_view kSimFailingMark = "failing in";

inline std::string SimLibraryImage(std::initializer_list<std::string_view> exports,
                                   std::initializer_list<std::string_view> failing = {})
{
    std::string image(kSimLibraryMark);
    for (const std::string_view name : exports) {
        image += ' ';
        image += name;
    }
    image += '\n';
    image += kSimFailingMark;
    for (const std::string_view name : failing) {
        image += ' ';
        image += name;
    }
    return image + '\n';
}

class SimSystem : public ISystem {
public:
    explicit SimSystem(SimFileSystem& files) : m_files(files) {}

    // The loader writes the path into 260 characters and cuts a longer one.
    std::wstring ModulePath() override { return modulePath.substr(0, kLongestFilePath); }
    std::wstring TempPath() override { return tempPath; }
    std::wstring SystemDirectory() override { return systemDirectory; }
    std::uint16_t SystemDefaultLanguageId() override { return languageId; }
    bool CreateSingleInstanceMutex(const std::wstring& name) override;
    std::wstring AnsiToWide(std::string_view bytes) override;
    std::string WideToAnsi(std::wstring_view text) override;
    bool StartSockets() override;
    void StopSockets() override { --socketUsers; }
    void StartCom() override { ++comUsers; }
    void StopCom() override { --comUsers; }
    [[noreturn]] void ExitProcess(int status) override { throw ProcessExit{status}; }
    unsigned OsMajorVersion() override { return osMajorVersion; }
    std::optional<std::string> WideToOemExact(std::wstring_view text) override;
    // Nobody waits: the pause is only written down.
    void Pause(unsigned milliseconds) override { pauses.push_back(milliseconds); }
    std::optional<std::string> ProgramResource(int id) override;
    bool IsElevated() override { return elevated; }
    // The request is written down. A program the disk does not hold never
    // starts. The system's regsvr32 loads the library its arguments name and
    // calls DllRegisterServer, or DllUnregisterServer with /u, and ends as on
    // Windows: 0 when the library exports it and it succeeds
    // (SimLibraryImage), 1 when the arguments name no library or a switch it
    // does not know (it knows /u and /s), 3 when the file is no library it can
    // load, 4 when the entry is missing, 5 when the entry fails. Any other
    // program ends with 0 at once.
    std::optional<unsigned long> RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                            unsigned timeoutMs) override;

    std::wstring modulePath = L"C:\\dist\\setup.exe";
    std::wstring tempPath = L"C:\\Users\\user\\AppData\\Local\\Temp\\";
    std::wstring systemDirectory = L"C:\\Windows\\system32";
    std::uint16_t languageId = 0x0409;
    unsigned codePage = 1252;
    bool socketsFail = false;
    int socketUsers = 0;
    int comUsers = 0;
    std::set<std::wstring> mutexNames;
    unsigned osMajorVersion = 10;
    // The OEM code page: 437 (United States) or 65001 (UTF-8).
    unsigned oemCodePage = 437;
    std::vector<unsigned> pauses; // every Pause, in order
    // The program's raw data resources by id.
    std::map<int, std::string> resources;
    bool elevated = true; // as setup.exe asks to run

    struct Run {
        std::wstring program;
        std::wstring arguments;
        unsigned timeoutMs;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs; // every RunAndWait, in order
    // What other processes do while a started program runs and this one waits
    // for it (a test's intruder acting during the old control's removal).
    std::function<void()> whileRunning;

private:
    unsigned long Regsvr32(const std::wstring& arguments) const;

    SimFileSystem& m_files;
};

} // namespace platform::sim
