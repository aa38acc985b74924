// The simulated machine converts text and names short paths as Windows does:
// a kinder double would let a command built from a folder name pass here and
// fail (or run something else) on a real machine.

#include "platform/sim/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

using platform::sim::SimLibraryImage;
using platform::sim::SimulatedMachine;

struct AnsiCase {
    const char* name;
    std::wstring text;
    std::string bytes;
};

class SimAnsiConversion : public ::testing::TestWithParam<AnsiCase> {
protected:
    SimulatedMachine machine;
};

// Flags 0, as the profile writer converts: best fit turns look-alikes into
// the ASCII characters they imitate, the rest the page lacks into '?'.
TEST_P(SimAnsiConversion, ConvertsWithBestFitLikeCodePage1252)
{
    EXPECT_EQ(machine.system.WideToAnsi(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Characters, SimAnsiConversion,
                         ::testing::Values(AnsiCase{"ascii", L"C:\\dvr 1", "C:\\dvr 1"},
                                           AnsiCase{"latin_letter", L"Instala\u00E7\u00E3o", "Instala\xE7\xE3o"},
                                           AnsiCase{"curly_quotes_the_page_has", L"\u201Cx\u201D", "\x93x\x94"},
                                           AnsiCase{"full_width_forms", L"\xFF02\xFF05\xFF06\xFF5E", "\"%&~"},
                                           AnsiCase{"letter_the_page_lacks", L"\u0100\u0107", "Ac"},
                                           AnsiCase{"chinese", L"\u5F55\u50CF", "??"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimAnsiConversion, ReadsTheBytesOfCodePage1252Back)
{
    SimulatedMachine machine;
    EXPECT_EQ(machine.system.AnsiToWide("\x80 \x93x\x94 \xE9"), L"\u20AC \u201Cx\u201D \u00E9");
}

struct OemCase {
    const char* name;
    unsigned oemCodePage;
    std::wstring text;
    std::optional<std::string> bytes; // nothing: refused
};

class SimOemConversion : public ::testing::TestWithParam<OemCase> {
protected:
    SimulatedMachine machine;
};

// Without best fit and only where the bytes read back as the same text: with
// flags 0 Windows would turn the look-alikes into '"', '%' and '&', and the
// characters the page lacks into '?'.
TEST_P(SimOemConversion, GivesBytesOnlyWhereThePageCarriesTheTextExactly)
{
    machine.system.oemCodePage = GetParam().oemCodePage;
    EXPECT_EQ(machine.system.WideToOemExact(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, SimOemConversion,
    ::testing::Values(OemCase{"ascii", 437, L"\"C:\\R&D 100%%\"", "\"C:\\R&D 100%%\""},
                      OemCase{"letters_of_the_page", 437, L"Caf\u00E9 \u00C7\u00FC", "Caf\x82 \x80\x81"},
                      OemCase{"full_width_quote", 437, L"x\xFF02", std::nullopt},
                      OemCase{"full_width_percent", 437, L"x\xFF05", std::nullopt},
                      OemCase{"full_width_ampersand", 437, L"x\xFF06", std::nullopt},
                      OemCase{"curly_quotes", 437, L"\u201Cx\u201D", std::nullopt},
                      OemCase{"letter_the_page_lacks", 437, L"Instala\u00E7\u00E3o", std::nullopt},
                      OemCase{"chinese", 437, L"\u5F55\u50CF", std::nullopt},
                      OemCase{"chinese_in_utf8", 65001, L"\u5F55\u50CF", "\xE5\xBD\x95\xE5\x83\x8F"},
                      OemCase{"lone_surrogate_in_utf8", 65001, std::wstring(1, static_cast<wchar_t>(0xD800)),
                              std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShortNameCase {
    const char* name;
    std::wstring path;
    std::optional<std::wstring> shortPath;
};

// C: has 8.3 names (one is known for "C:\Program Files"); D: was made without
// them, so the name the test gives for it is never handed out.
class SimShortNames : public ::testing::TestWithParam<ShortNameCase> {
protected:
    SimShortNames()
    {
        for (const wchar_t* folder : {L"C:\\Program Files", L"C:\\dvr", L"D:\\", L"D:\\Program Files"}) {
            machine.files.AddFolder(folder);
        }
        machine.shell.shortNames = {{L"C:\\Program Files", L"C:\\PROGRA~1"}, {L"D:\\Program Files", L"D:\\PROGRA~1"}};
        machine.shell.volumesWithoutShortNames = {L"D:"};
    }
    SimulatedMachine machine;
};

TEST_P(SimShortNames, ComeFromTheVolumeThePathIsOn)
{
    EXPECT_EQ(machine.shell.ShortPathName(GetParam().path), GetParam().shortPath);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SimShortNames,
    ::testing::Values(ShortNameCase{"known_short_name", L"C:\\Program Files", L"C:\\PROGRA~1"},
                      ShortNameCase{"already_a_short_name", L"C:\\dvr", L"C:\\dvr"},
                      ShortNameCase{"volume_without_short_names", L"D:\\Program Files", L"D:\\Program Files"},
                      ShortNameCase{"volume_named_in_lower_case", L"d:\\Program Files", L"d:\\Program Files"},
                      ShortNameCase{"missing_path", L"C:\\missing", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimSystemFolder, ExistsWhereTheSystemReportsIt)
{
    SimulatedMachine machine;
    EXPECT_EQ(machine.system.SystemDirectory(), L"C:\\Windows\\system32");
    EXPECT_TRUE(machine.files.FolderExists(machine.system.SystemDirectory()));
}

// A shortcut is one file: saved again by another name Windows reads as the
// same path, it replaces the one before, and it is found by any such name.
TEST(SimShellLinks, AreOneFileByThePathWindowsReads)
{
    SimulatedMachine machine;
    machine.system.StartCom();
    for (const auto& [path, target] : {std::pair{L"C:\\Users\\user\\Desktop\\.\\dvr.lnk", L"C:\\a.exe"},
                                       std::pair{L"C:\\Users\\user\\Desktop\\dvr.lnk", L"C:\\b.exe"}}) {
        std::unique_ptr<platform::IShellLinkObject> link;
        ASSERT_EQ(machine.shell.CreateShellLink(link), platform::kSOk);
        ASSERT_EQ(link->SetPath(target), platform::kSOk);
        ASSERT_EQ(link->Save(path), platform::kSOk);
    }
    EXPECT_EQ(machine.shell.links.size(), 1u);
    const platform::sim::SimLink* link = machine.shell.LinkAt(L"c:\\users\\user\\desktop\\x\\..\\dvr.lnk");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target, L"C:\\b.exe");
}

// A drive's free space is the disk's own: what a write uses up the space
// query no longer reports, and the write that needs more than is left fails.
TEST(SimDriveSpace, IsWhatTheWritesLeft)
{
    SimulatedMachine machine;
    machine.drives.Add(L'D', platform::DriveType::Fixed, 1000, 10);
    machine.files.AddFolder(L"D:\\");
    const std::uint64_t freeOnC = machine.drives.SpaceOf(L"C:\\")->freeBytes;

    EXPECT_TRUE(machine.files.WriteFile(L"D:\\a.bin", "abcd"));
    EXPECT_EQ(machine.drives.SpaceOf(L"D:\\")->freeBytes, 6u);
    EXPECT_FALSE(machine.files.WriteFile(L"D:\\b.bin", "1234567")) << "the disk is full";
    EXPECT_EQ(machine.drives.SpaceOf(L"D:\\")->freeBytes, 0u);
    EXPECT_EQ(machine.drives.SpaceOf(L"D:\\")->totalBytes, 1000u);
    EXPECT_EQ(machine.drives.SpaceOf(L"C:\\")->freeBytes, freeOnC) << "another drive keeps its space";
    EXPECT_TRUE(machine.files.WriteFile(L"C:\\c.bin", "1234567"));
}

// Another user's writes use the same space: the space query no longer
// reports it, and the program's next write finds it gone.
TEST(SimDriveSpace, IsWhatAnotherUsersWritesLeftToo)
{
    SimulatedMachine machine;
    machine.drives.Add(L'D', platform::DriveType::Fixed, 1000, 10);
    machine.files.AddFolder(L"D:\\");
    ASSERT_TRUE(machine.files.IntruderCreateFolder(L"D:\\Theirs"));

    EXPECT_TRUE(machine.files.IntruderWrite(L"D:\\Theirs\\a.bin", "abcdefgh"));
    EXPECT_EQ(machine.drives.SpaceOf(L"D:\\")->freeBytes, 2u);
    EXPECT_FALSE(machine.files.WriteFile(L"D:\\ours.bin", "123")) << "the disk is full";
}

// A program runs only from a file the disk holds, and the system's regsvr32
// ends as it does on Windows: 0 when the library exports the entry it calls
// (DllRegisterServer, or DllUnregisterServer with /u), 1 when the arguments
// name no library or a switch it does not know, 3 when the file is no
// library it can load, 4 when the entry is missing, 5 when the entry runs and
// reports a failure.
struct RunCase {
    const char* name;
    std::function<void(SimulatedMachine&)> prepare;
    std::wstring program; // in the system folder
    std::wstring arguments;
    std::optional<unsigned long> exitCode; // nothing: it never started
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class SimRuns : public ::testing::TestWithParam<RunCase> {
protected:
    SimulatedMachine machine;
};

TEST_P(SimRuns, EndAsTheProgramWouldOnWindows)
{
    GetParam().prepare(machine);
    const std::wstring program = machine.system.SystemDirectory() + L"\\" + GetParam().program;
    EXPECT_EQ(machine.system.RunAndWait(program, GetParam().arguments, 30000), GetParam().exitCode);
    EXPECT_EQ(machine.system.runs.size(), 1u) << "written down, started or not";
}

const auto kControl = [](const std::string& bytes) {
    return [bytes](SimulatedMachine& m) { m.files.AddFile(L"C:\\dvr\\orvanta.ocx", bytes); };
};
const std::wstring kUnregister = L"/u /s \"C:\\dvr\\orvanta.ocx\"";

INSTANTIATE_TEST_SUITE_P(
    Programs, SimRuns,
    ::testing::Values(
        RunCase{"unregistering_a_library", kControl(SimLibraryImage({"DllRegisterServer", "DllUnregisterServer"})),
                L"regsvr32.exe", kUnregister, 0ul},
        RunCase{"registering_a_library", kControl(SimLibraryImage({"DllRegisterServer"})), L"regsvr32.exe",
                L"/s \"C:\\dvr\\orvanta.ocx\"", 0ul},
        RunCase{"by_another_name_of_the_file", kControl(SimLibraryImage({"DllUnregisterServer"})), L"regsvr32.exe",
                L"/u /s \"c:\\DVR\\.\\orvanta.ocx\"", 0ul},
        RunCase{"a_library_without_the_entry", kControl(SimLibraryImage({"DllRegisterServer"})), L"regsvr32.exe",
                kUnregister, 4ul},
        RunCase{"an_entry_that_fails",
                kControl(SimLibraryImage({"DllRegisterServer", "DllUnregisterServer"}, {"DllUnregisterServer"})),
                L"regsvr32.exe", kUnregister, 5ul},
        RunCase{"the_other_entry_fails",
                kControl(SimLibraryImage({"DllRegisterServer", "DllUnregisterServer"}, {"DllRegisterServer"})),
                L"regsvr32.exe", kUnregister, 0ul},
        RunCase{"no_library_named", kControl(SimLibraryImage({"DllUnregisterServer"})), L"regsvr32.exe", L"/u /s", 1ul},
        RunCase{"a_switch_it_does_not_know", kControl(SimLibraryImage({"DllUnregisterServer"})), L"regsvr32.exe",
                L"/u /x \"C:\\dvr\\orvanta.ocx\"", 1ul},
        RunCase{"a_file_that_is_no_library", kControl("control"), L"regsvr32.exe", kUnregister, 3ul},
        RunCase{"a_missing_file", [](SimulatedMachine&) {}, L"regsvr32.exe", kUnregister, 3ul},
        RunCase{"a_program_the_disk_lacks", kControl(SimLibraryImage({"DllUnregisterServer"})), L"missing.exe",
                kUnregister, std::nullopt},
        RunCase{"regsvr32_taken_away",
                [](SimulatedMachine& m) {
                    kControl(SimLibraryImage({"DllUnregisterServer"}))(m);
                    m.files.Delete(m.system.SystemDirectory() + L"\\regsvr32.exe");
                },
                L"regsvr32.exe", kUnregister, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
