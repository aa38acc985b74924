#pragma once
// The distribution builder: checks a vendor's payload and the files beside
// it, and when nothing is wrong makes the folder the vendor ships:
//   setup.exe, version, logo/logo.bmp (when given), data/data.rar
// and nothing else. The archive holds the payload below its top folder
// "data", as the setup program unpacks it; its bytes depend on the payload's
// contents alone (entries sorted, one fixed time, no attributes of the host).

#include "tools/distbuild/Diagnostics.h"
#include "tools/distbuild/Signing.h"
#include "tools/distbuild/WindowsArch.h"
#include "tools/rar/RarWriter.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <set>

namespace distbuild {

// Exit codes of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitPayloadProblems = 1; // a check found an error: nothing was written
inline constexpr int kExitUsage = 2;           // wrong command line
inline constexpr int kExitBuildFailed = 3;     // the checks passed but writing or signing failed

// The code pages --list-code-page accepts: those of the catalogs' languages.
inline constexpr unsigned kListCodePages[] = {1252, 936, 950};

struct Options {
    std::filesystem::path setup;          // setup.exe
    std::filesystem::path versionCatalog; // the "version" catalog
    std::filesystem::path logo;           // empty: no logo
    std::filesystem::path payload;        // empty when `archive` is given
    std::filesystem::path archive;        // a vendor's own data.rar, checked and shipped unchanged
    std::filesystem::path uninstaller;    // put into the product folders of a staged payload
    std::filesystem::path out;
    // The Windows the distribution is for: setup.exe and the payload's
    // uninstallers must be programs for it, the INF must serve it.
    WindowsArch arch = WindowsArch::X64;
    rarpack::Format format = rarpack::Format::Rar4;
    bool checkOnly = false;
    bool warningsAreErrors = false;
    std::set<Warning> silenced;
    unsigned listCodePage = 1252; // of file lists without a byte-order mark
    bool progress = false;        // show a progress line (standard error is a terminal)
    std::optional<SigningOptions> signing;
    // The time of every archive entry and output file.
    std::uint32_t dosTime = rarpack::Entry{}.dosTime;
};

// Every check on the inputs of `options`, nothing written.
Report CheckInputs(const Options& options);

// Checks, then builds the distribution folder; the findings go to `err` and a
// line saying what was written to `out`. Returns the exit code.
int BuildDistribution(const Options& options, std::ostream& out, std::ostream& err);

// The DOS time (what RAR 4 stores; RAR 5 stores the same instant) of a Unix
// time, in UTC, seconds rounded down to even; nothing outside 1980 to 2107.
std::optional<std::uint32_t> DosTimeOfUnix(long long seconds);
// The Unix time of a DOS time read as UTC.
long long UnixOfDosTime(std::uint32_t dosTime);

} // namespace distbuild
