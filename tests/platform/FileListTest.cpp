// A product's file list as both programs read it: setup the payload's list
// through its main menu, the uninstaller the installed one. Each takes every
// line with its line end removed and decodes it by the list's byte-order mark.

#include "setup/MainMenuDialog.h"
#include "support/PayloadWorld.h"
#include "support/UninstallWorld.h"
#include "uninstall/AppRunPath.h"
#include "uninstall/UninstallDialog.h"

#include <string>
#include <vector>

namespace {

using testing_support::Screen;

// Which program's suite reads a list.
enum class Reader { Both, Setup, Uninstaller };

struct ListText {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> entries;
    Reader reader = Reader::Both;
};

std::string CaseName(const ::testing::TestParamInfo<ListText>& info) { return info.param.name; }

const std::vector<ListText> kListTexts{
    {"crlf", "dvr.exe\r\nbmp\\record.bmp\r\n", {L"dvr.exe", L"bmp\\record.bmp"}},
    {"lf", "dvr.exe\nhelp\\english.htm\n", {L"dvr.exe", L"help\\english.htm"}},
    {"no_final_line_end", "a.exe\r\nb.dll", {L"a.exe", L"b.dll"}},
    {"blank_lines", "a.exe\r\n\r\n\r\nb.dll\r\n", {L"a.exe", L"", L"", L"b.dll"}},
    {"empty", "", {}},
    {"ansi_name",
     "v\xED"
     "deo.txt\r\n",
     {L"v\u00EDdeo.txt"}},
    // A byte-order mark makes the names Unicode, whatever the user's code page.
    {"utf8_mark",
     "\xEF\xBB\xBF"
     "dvr.exe\r\nhelp\\\xE5\xB8\xAE\xE5\x8A\xA9.chm\r\n",
     {L"dvr.exe", L"help\\\u5E2E\u52A9.chm"},
     Reader::Setup},
    {"utf16_mark",
     std::string("\xFF\xFEv\0\xED\0"
                 "d\0\r\0\n\0\x2E\x5E",
                 14),
     {L"v\u00EDd", L"\u5E2E"},
     Reader::Setup},
    {"utf8_mark_only", "\xEF\xBB\xBF", {}, Reader::Setup},
    {"blanks_kept", " a.exe \r\n", {L" a.exe "}, Reader::Uninstaller},
    {"utf8_mark",
     "\xEF\xBB\xBF"
     "v\xC3\xAD"
     "deo.txt\r\n\xE5\xB8\xAE.chm\r\n",
     {L"v\u00EDdeo.txt", L"\u5E2E.chm"},
     Reader::Uninstaller},
    // A last byte without its pair is no character.
    {"utf16_mark",
     std::string("\xFF\xFE"
                 "a\0\r\0\n\0\x2E\x5E\x01",
                 11),
     {L"a", L"\u5E2E"},
     Reader::Uninstaller},
};

// The lists the suite of `reader` reads.
std::vector<ListText> ReadBy(Reader reader)
{
    std::vector<ListText> rows;
    for (const ListText& row : kListTexts) {
        if (row.reader == Reader::Both || row.reader == reader) {
            rows.push_back(row);
        }
    }
    return rows;
}

class FileListLoading : public testing_support::PayloadWorld, public ::testing::WithParamInterface<ListText> {
protected:
    CSetupDlg menu;
};

TEST_P(FileListLoading, ReadsEveryLineWithItsLineEndRemoved)
{
    AddPayloadFile("dvr/file", GetParam().bytes);
    OnMenuThenClose([this](Screen&) {
        g_nProductKind = kProductRecorder;
        g_nFileIndex = 5;
        EXPECT_NE(menu.LoadFileList(), 0);
        EXPECT_EQ(menu.Files(), GetParam().entries);
        EXPECT_EQ(menu.FileCount(), static_cast<int>(GetParam().entries.size()));
        EXPECT_EQ(g_nFileIndex, 0);
    });
    EXPECT_EQ(menu.DoModal(), ui::kIdCancel);
    EXPECT_TRUE(ui.AllStepsTaken());
}

INSTANTIATE_TEST_SUITE_P(Lists, FileListLoading, ::testing::ValuesIn(ReadBy(Reader::Setup)), CaseName);

class UninstallFileList : public testing_support::UninstallWorld, public ::testing::WithParamInterface<ListText> {};

TEST_P(UninstallFileList, TakesEveryLineAsItIs)
{
    machine.files.AddFile(std::wstring(kInstallFolder) + L"file", GetParam().bytes);
    ASSERT_TRUE(uninstall::GetAppRunPath());
    uninstall::CUninstallDlg dlg;
    ASSERT_TRUE(dlg.LoadFileList());
    EXPECT_EQ(dlg.Files(), GetParam().entries);
    EXPECT_EQ(dlg.FileCount(), static_cast<int>(GetParam().entries.size()));
}

INSTANTIATE_TEST_SUITE_P(Lists, UninstallFileList, ::testing::ValuesIn(ReadBy(Reader::Uninstaller)), CaseName);

} // namespace
