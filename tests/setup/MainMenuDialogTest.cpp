// The main menu: its labels from the payload catalog, the file-list gate in front
// of the recorder and client installs, the system menu, the minimised icon.

#include "setup/MainMenuDialog.h"
#include "support/MinimisedIcon.h"
#include "support/PayloadWorld.h"

namespace {

using namespace testing_support;
using ui::headless::kMessageBox;

class MainMenu : public PayloadWorld {
protected:
    // Unpacks the payload, then `step` acts on the menu, which then closes by
    // its close box.
    void RunMenu(const ui::headless::Step& step)
    {
        OnMenuThenClose(step);
        EXPECT_EQ(menu.DoModal(), ui::kIdCancel);
        EXPECT_TRUE(ui.AllStepsTaken());
    }

    CSetupDlg menu;
};

TEST_F(MainMenu, WithoutCatalogTextsItShowsTheEnglishDefaults)
{
    AddInfo(L"[version]\n");
    RunMenu([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Setup");
        EXPECT_EQ(s.Text(IDC_INSTALL_DRIVER), L"Install driver");
        EXPECT_EQ(s.Text(IDC_INSTALL_DVR), L"Install DVR V1.0");
        EXPECT_EQ(s.Text(IDC_INSTALL_CLIENT), L"Install Client V1.0");
        EXPECT_EQ(s.Text(IDC_INSTALL_IE_CONTROL), L"Install IE Control V1.0");
        EXPECT_EQ(s.Text(IDC_EXIT), L"Exit");
    });
}

TEST_F(MainMenu, LabelsComeFromThePayloadCatalogInTheChosenLanguage)
{
    g_nLanguage = 1;
    AddInfo(LR"([version]
dvr version=V3.2.7
client version=V2.0
[portuguese]
Setup=Instalação
Install_dvr=Instalar DVR
Install_client=Instalar Cliente
DRIVER_APP=Instalar controlador
[english]
Install_dvr=Install DVR
)");
    RunMenu([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Instalação");
        EXPECT_EQ(s.Text(IDC_INSTALL_DRIVER), L"Instalar controlador");
        EXPECT_EQ(s.Text(IDC_INSTALL_DVR), L"Instalar DVR V3.2.7");
        EXPECT_EQ(s.Text(IDC_INSTALL_CLIENT), L"Instalar Cliente V2.0");
        EXPECT_EQ(s.Text(IDC_INSTALL_IE_CONTROL), L"Install IE Control V1.0") << "missing key and version";
    });
}

TEST_F(MainMenu, ALongLabelIsCutToItsBufferAndAVersionToFifteenCharacters)
{
    AddInfo(L"[version]\ndvr version=V1234567890123456789\n[english]\nInstall_dvr=" + std::wstring(70, L'x') +
            L"\nInstall_client=Install Client\n");
    RunMenu([](Screen& s) {
        EXPECT_EQ(s.Text(IDC_INSTALL_DVR), std::wstring(63, L'x'));
        EXPECT_EQ(s.Text(IDC_INSTALL_CLIENT), L"Install Client V1.0");
    });
}

TEST_F(MainMenu, VersionsAreCutToFifteenCharacters)
{
    AddInfo(L"[version]\ndvr version=V1234567890123456789\n");
    RunMenu([](Screen& s) { EXPECT_EQ(s.Text(IDC_INSTALL_DVR), L"Install DVR V12345678901234"); });
}

TEST_F(MainMenu, HiddenControlsStayOutOfReach)
{
    AddInfo(L"[version]\n");
    RunMenu([](Screen& s) {
        for (const int id : {IDC_EXIT, 1, 2, IDC_CHOICE_DVR, IDC_CHOICE_CLIENT}) {
            EXPECT_FALSE(s.ItemVisible(id)) << id;
        }
        EXPECT_FALSE(s.ItemEnabled(IDC_EXIT));
        EXPECT_THROW(s.Click(IDC_EXIT), ui::headless::ScriptError);
        EXPECT_FALSE(s.Ended());
    });
}

TEST_F(MainMenu, EnterAndEscapeDoNothing)
{
    AddPayloadFile("dvr/file", "a.exe\r\n");
    RunMenu([](Screen& s) {
        s.PressKey(ui::kVkReturn);
        s.PressKey(ui::kVkEscape);
        EXPECT_FALSE(s.Ended());
    });
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

struct FileListCase {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
};

class FileListLoading : public MainMenu, public ::testing::WithParamInterface<FileListCase> {};

TEST_P(FileListLoading, ReadsEveryLineWithItsLineEndRemoved)
{
    AddPayloadFile("dvr/file", GetParam().bytes);
    RunMenu([this](Screen&) {
        g_nProductKind = kProductRecorder;
        g_nFileIndex = 5;
        EXPECT_NE(menu.LoadFileList(), 0);
        EXPECT_EQ(menu.Files(), GetParam().lines);
        EXPECT_EQ(menu.FileCount(), static_cast<int>(GetParam().lines.size()));
        EXPECT_EQ(g_nFileIndex, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FileListLoading,
    ::testing::Values(FileListCase{"crlf", "dvr.exe\r\nbmp\\logo.bmp\r\n", {L"dvr.exe", L"bmp\\logo.bmp"}},
                      FileListCase{"lf", "dvr.exe\nhelp\\a.chm\n", {L"dvr.exe", L"help\\a.chm"}},
                      FileListCase{"no_final_line_end", "a.exe\r\nb.dll", {L"a.exe", L"b.dll"}},
                      FileListCase{"blank_lines", "a.exe\r\n\r\n\r\nb.dll\r\n", {L"a.exe", L"", L"", L"b.dll"}},
                      FileListCase{"empty", "", {}},
                      FileListCase{"ansi_name",
                                   "v\xED"
                                   "deo.txt\r\n",
                                   {L"v\u00EDdeo.txt"}},
                      // A byte-order mark makes the names Unicode, whatever the user's code page.
                      FileListCase{"utf8_mark",
                                   "\xEF\xBB\xBF"
                                   "dvr.exe\r\nhelp\\\xE5\xB8\xAE\xE5\x8A\xA9.chm\r\n",
                                   {L"dvr.exe", L"help\\\u5E2E\u52A9.chm"}},
                      FileListCase{"utf16_mark",
                                   std::string("\xFF\xFEv\0\xED\0"
                                               "d\0\r\0\n\0\x2E\x5E",
                                               14),
                                   {L"v\u00EDd", L"\u5E2E"}},
                      FileListCase{"utf8_mark_only", "\xEF\xBB\xBF", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenu, TheClientReadsItsOwnList)
{
    AddPayloadFile("dvr/file", "dvr.exe\r\n");
    AddPayloadFile("lumaris/file", "Lumaris.exe\r\nclient.ini\r\n");
    RunMenu([this](Screen&) {
        g_nProductKind = kProductClient;
        ASSERT_NE(menu.LoadFileList(), 0);
        EXPECT_EQ(menu.Files(), (std::vector<std::wstring>{L"Lumaris.exe", L"client.ini"}));
    });
}

TEST_F(MainMenu, AMissingListStopsTheInstallWithAMessageAndTheMenuStays)
{
    AddPayloadFile("dvr/file", "dvr.exe\r\n");
    StartOnMenu(IDC_INSTALL_CLIENT);
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"setup files init failed!");
        EXPECT_EQ(s.Caption(), L"setup");
        s.Click(ui::kIdOk);
    });
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) {
        EXPECT_TRUE(s.Visible());
        s.CloseBox();
    });
    menu.DoModal();
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, IDD_SETUP_DIALOG);
    EXPECT_EQ(g_nProductKind, kProductClient);
}

TEST_F(MainMenu, TheMessageCaptionIsTheProgramsFileName)
{
    machine.system.modulePath = std::wstring(kSetupFolder) + L"Setup_DVR.exe";
    StartOnMenu(IDC_INSTALL_DVR);
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Setup_DVR");
        s.Click(ui::kIdOk);
    });
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.CloseBox(); });
    menu.DoModal();
    EXPECT_EQ(g_nProductKind, kProductRecorder);
}

TEST_F(MainMenu, TheBrowserControlNeedsNoFileList)
{
    StartOnMenu(IDC_INSTALL_IE_CONTROL);
    // Its sequence starts; the user goes back to the menu.
    ui.Then(IDD_DIR, [](Screen& s) { s.Click(IDC_DIR_BACK); });
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.CloseBox(); });
    menu.DoModal();
    EXPECT_TRUE(ui.AllStepsTaken());
    EXPECT_EQ(g_nProductKind, kProductBrowserControl);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(MainMenu, TheSystemMenuOpensTheAboutBox)
{
    ShipPayload();
    ExtractionRuns();
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) {
        EXPECT_EQ(s.SystemMenuItems(), (std::vector<std::wstring>{L"", L"16:&About setup..."}));
        s.SysCommand(ui::kAboutBoxCommand);
    });
    ui.Then(IDD_ABOUTBOX, [](Screen& s) {
        EXPECT_EQ(s.Caption(), L"About Setup");
        s.PressKey(ui::kVkEscape);
        EXPECT_FALSE(s.Ended());
        s.Click(ui::kIdOk);
    });
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.CloseBox(); });
    menu.DoModal();
    EXPECT_EQ(ui.DialogsShown(), (std::vector<int>{IDD_EXTRACT, IDD_SETUP_DIALOG, IDD_ABOUTBOX}));
}

TEST_F(MainMenu, MinimisedItPaintsItsIconCentred)
{
    RunMenu([this](Screen& s) {
        EXPECT_EQ(s.Icon(true), ui.LoadIconResource(IDR_MAINFRAME, false));
        EXPECT_EQ(s.Icon(false), ui.LoadIconResource(IDR_MAINFRAME, false));
        ExpectMinimisedIconCentred(s, menu, ui.LoadIconResource(IDR_MAINFRAME, false));
    });
}

} // namespace
