// Which list lines the uninstaller may act on: only paths that stay inside its
// installation folder.

#include "uninstall/ListEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct EntryCase {
    const char* name;
    std::wstring entry;
    bool inside;
};

class UninstallListEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(UninstallListEntry, StaysInsideTheFolderOrIsRefused)
{
    // Only the text is judged: no file system is set up, so an entry need not exist.
    EXPECT_EQ(uninstall::EntryStaysInside(GetParam().entry), GetParam().inside);
}

// The rows refuse a part made of dots and blanks alone, even where the whole path would end up
// inside, as with bmp\..\dvr.exe: Windows drops trailing dots and blanks, so a name like ".. " can
// come to mean "..". Dots beside other characters are plain names, as in a..b.txt. A colon is
// refused, and so is a separator at the start. The s suffix keeps the whole literal in the rows
// with a NUL; without it the last row would test just "dvr", a good entry.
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

} // namespace
