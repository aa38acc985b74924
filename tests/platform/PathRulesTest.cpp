// The path rules for names from outside: which file-list lines the
// uninstaller may act on (only paths that stay inside its installation
// folder), and the safe path of an archive or list entry, level by level.

#include "platform/PathRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// ---------------------------------------------------------------------------
// Which list lines the uninstaller may act on

struct EntryCase {
    // Becomes the end of the test's name, so it must be unique in this suite and hold only
    // letters, digits and underscores.
    const char* name;
    // A wide string object, not a pointer, so that an entry can carry a NUL. The rows with one
    // need the s suffix: without it L"dvr\0.exe" would shrink to "dvr", a plain name that stays
    // inside.
    std::wstring entry;
    bool inside;
};

class UninstallListEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(UninstallListEntry, StaysInsideTheFolderOrIsRefused)
{
    EXPECT_EQ(platform::EntryStaysInside(GetParam().entry), GetParam().inside);
}

// A level of only dots and blanks is expected to be refused, not resolved: "bmp\..\dvr.exe" would
// end inside the folder and is still false. Dots next to other characters are fine, as in
// "a..b.txt". A colon refuses the entry wherever it stands, as a drive or as a stream.
INSTANTIATE_TEST_SUITE_P(
    Entries, UninstallListEntry,
    ::testing::Values(
        EntryCase{"plain", L"dvr.exe", true}, EntryCase{"below_bmp", L"bmp\\record.bmp", true},
        EntryCase{"forward_slash", L"help/english.htm", true},
        EntryCase{"blank_in_name", L"alarm picture\\a.bmp", true}, EntryCase{"three_levels", L"a\\b\\c.txt", true},
        EntryCase{"dots_in_name", L"a..b.txt", true}, EntryCase{"trailing_dots_on_a_name", L"readme.", true},
        EntryCase{"doubled_separator", L"bmp\\\\record.bmp", true}, EntryCase{"empty", L"", false},
        EntryCase{"parent", L"..\\x", false}, EntryCase{"parent_alone", L"..", false},
        EntryCase{"parent_last", L"bmp\\..", false}, EntryCase{"down_and_up", L"bmp\\..\\..\\x", false},
        EntryCase{"down_and_back", L"bmp\\..\\dvr.exe", false}, EntryCase{"current", L".\\dvr.exe", false},
        EntryCase{"slash_parent", L"../x", false}, EntryCase{"three_dots", L"...\\x", false},
        EntryCase{"dots_blank", L".. \\x", false}, EntryCase{"blank_dots", L" ..\\x", false},
        EntryCase{"drive", L"C:\\Windows\\win.ini", false}, EntryCase{"drive_relative", L"C:win.ini", false},
        EntryCase{"stream", L"dvr.exe:zone", false}, EntryCase{"rooted", L"\\Windows\\win.ini", false},
        EntryCase{"rooted_slash", L"/Windows/win.ini", false}, EntryCase{"server", L"\\\\server\\share\\x", false},
        EntryCase{"device_path", L"\\\\?\\C:\\x", false},
        // The system's calls take C strings: a path ends at its first NUL, so
        // "..", NUL and anything after is "..", the parent folder.
        EntryCase{"parent_cut_by_nul", L"..\0\\boot.ini"s, false},
        EntryCase{"dots_blank_cut_by_nul", L"bmp\\.. \0x"s, false},
        EntryCase{"nul_inside_a_name", L"dvr\0.exe"s, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The safe path of an entry, level by level

struct LevelsCase {
    std::string name;
    // With or without its final backslash it must give the same levels.
    std::wstring destination;
    std::wstring entry;
    // Full paths from the outermost level down to the entry itself; the destination is not among
    // them. No value means the entry is refused as a whole.
    std::optional<std::vector<std::wstring>> levels;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of LevelsCase;
// failures then show the case's name.
void PrintTo(const LevelsCase& c, std::ostream* os) { *os << c.name; }

class EntryLevels : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(EntryLevels, AreEveryLevelBelowTheDestination)
{
    const LevelsCase& c = GetParam();
    // Compares the optionals themselves, so a refusal matches only std::nullopt and an empty list
    // would not pass for one.
    EXPECT_EQ(platform::SafeEntryLevels(c.destination, c.entry), c.levels);
}

using Levels = std::vector<std::wstring>;

// "C:\W\" has 5 characters, so 254 more make 259, which fits, and 255 make 260, which does not. In
// the last case "C:\W\a" alone would fit, but the full path is 5 + 2 + 253 = 260, and the answer
// must be no levels at all rather than the ones that fit.
INSTANTIATE_TEST_SUITE_P(
    Names, EntryLevels,
    ::testing::Values(
        LevelsCase{"OneLevel", L"C:\\W\\", L"a.txt", Levels{L"C:\\W\\a.txt"}},
        LevelsCase{"DestinationWithoutBackslash", L"C:\\W", L"a.txt", Levels{L"C:\\W\\a.txt"}},
        LevelsCase{"SlashesBecomeBackslashes", L"C:\\W\\", L"a/b/c.txt",
                   Levels{L"C:\\W\\a", L"C:\\W\\a\\b", L"C:\\W\\a\\b\\c.txt"}},
        LevelsCase{"BackslashesStay", L"C:\\W\\", L"a\\b", Levels{L"C:\\W\\a", L"C:\\W\\a\\b"}},
        LevelsCase{"DoubledAndTrailingSeparatorsNameNoLevel", L"C:\\W\\", L"a//b/",
                   Levels{L"C:\\W\\a", L"C:\\W\\a\\b"}},
        LevelsCase{"Empty", L"C:\\W\\", L"", std::nullopt}, LevelsCase{"NoDestination", L"", L"a.txt", std::nullopt},
        LevelsCase{"Parent", L"C:\\W\\", L"a/../b", std::nullopt},
        LevelsCase{"Absolute", L"C:\\W\\", L"/a", std::nullopt}, LevelsCase{"Drive", L"C:\\W\\", L"D:a", std::nullopt},
        LevelsCase{"Device", L"C:\\W\\", L"a/Nul.txt/b", std::nullopt},
        LevelsCase{"Exactly259", L"C:\\W\\", std::wstring(254, L'x'), Levels{L"C:\\W\\" + std::wstring(254, L'x')}},
        LevelsCase{"Over259", L"C:\\W\\", std::wstring(255, L'x'), std::nullopt},
        LevelsCase{"Over259OnlyAtTheLastLevel", L"C:\\W\\", L"a/" + std::wstring(253, L'x'), std::nullopt}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Where the two rules part: acting on a name that exists (the uninstaller's
// deletion) needs only that it stays inside; making one (the extraction, the
// install copy) also needs a name Windows makes and a path that fits.

struct RuleCase {
    const char* name;
    std::wstring entry;
    bool staysInside;
    // Whether SafeEntryLevels gives levels. No row has this true with staysInside false: what may
    // be made is a narrower set than what may be acted on.
    bool made;
};

class EntryRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(EntryRules, MakeOnlyWhatStaysInside)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(platform::EntryStaysInside(c.entry), c.staysInside);
    // Only whether there is an answer counts here; EntryLevels checks the levels themselves.
    EXPECT_EQ(platform::SafeEntryLevels(L"C:\\W", c.entry).has_value(), c.made);
}

// The rows with true and then false are where the rules differ: device names, refused characters
// and length matter only for making a name. "con.txt" is a device despite its extension, and 260
// characters are too long even before the destination is added. The NUL row needs its s suffix, or
// the entry would be just "a", which both rules accept.
INSTANTIATE_TEST_SUITE_P(Entries, EntryRules,
                         ::testing::Values(RuleCase{"plain", L"bmp\\record.bmp", true, true},
                                           RuleCase{"trailing_dot", L"readme.", true, true},
                                           RuleCase{"device", L"con.txt", true, false},
                                           RuleCase{"device_below", L"a\\lpt1", true, false},
                                           RuleCase{"refused_character", L"a<b.txt", true, false},
                                           RuleCase{"control_character", L"a\tb.txt", true, false},
                                           RuleCase{"too_long", std::wstring(260, L'x'), true, false},
                                           RuleCase{"nul", L"a\0b"s, false, false},
                                           RuleCase{"stream", L"a:b", false, false},
                                           RuleCase{"parent", L"a\\..\\b", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Which paths name a folder whole (what a folder browser may hand back)

struct FolderPathCase {
    const char* name;
    std::wstring path;
    bool full;
};

class FullFolderPath : public ::testing::TestWithParam<FolderPathCase> {};

// No folder is set up for these cases, so a path is expected to count as full by its form, whether
// or not it exists.
TEST_P(FullFolderPath, HasADriveOrAShareAtItsStart)
{
    EXPECT_EQ(platform::IsFullFolderPath(GetParam().path), GetParam().full);
}

// A drive needs a letter, a colon and a backslash: "D:" and "D:Video" depend on the drive's
// current folder. A share needs a server and a share name, neither empty. "\\.\D:" and
// "\\?\D:\Video" have the outline of a share, with "." or "?" in the server's place, and must
// still be refused. Without the s suffix the last path would be "D:\a", which is full.
INSTANTIATE_TEST_SUITE_P(
    Paths, FullFolderPath,
    ::testing::Values(
        FolderPathCase{"drive_root", L"D:\\", true}, FolderPathCase{"folder", L"d:\\Video", true},
        FolderPathCase{"share", L"\\\\nas\\rec", true}, FolderPathCase{"below_a_share", L"\\\\nas\\rec\\tv", true},
        FolderPathCase{"empty", L"", false}, FolderPathCase{"relative", L"Video", false},
        FolderPathCase{"rooted_without_drive", L"\\Video", false}, FolderPathCase{"drive_relative", L"D:Video", false},
        FolderPathCase{"drive_alone", L"D:", false}, FolderPathCase{"not_a_drive_letter", L"1:\\Video", false},
        FolderPathCase{"server_without_share", L"\\\\nas", false},
        FolderPathCase{"server_and_separator", L"\\\\nas\\", false}, FolderPathCase{"no_server", L"\\\\\\rec", false},
        FolderPathCase{"empty_share", L"\\\\nas\\\\rec", false},
        FolderPathCase{"device_namespace", L"\\\\.\\D:", false},
        FolderPathCase{"long_path_form", L"\\\\?\\D:\\Video", false}, FolderPathCase{"nul", L"D:\\a\0b"s, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
