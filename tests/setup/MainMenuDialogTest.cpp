// The main menu: its labels from the payload catalog, the file-list gate in front
// of the recorder and client installs, the card check in front of the
// recorder's, the system menu, the minimised icon.

#include "setup/MainMenuDialog.h"
#include "support/MinimisedIcon.h"
#include "support/PayloadWorld.h"
#include "support/SimCard.h"
#include "support/ScreenChecks.h"

#include <fstream>
#include <iterator>

namespace {

using namespace testing_support;
using ui::headless::kMessageBox;

// Runs the main menu over a payload that each test puts together with AddInfo and AddPayloadFile.
// The payload, the globals and the queued steps must be in place before DoModal, because the
// extraction dialog comes first and the menu then reads its texts from what was unpacked. RunMenu
// serves tests that only look at or act on the menu, PressForMessage those where a button leads to
// a message box and back. Tests with longer paths queue their steps themselves and call DoModal
// directly.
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

    // The user presses `button`: a box of the program's says `text`, and the
    // menu, still shown when it is answered, is closed.
    void PressForMessage(int button, const std::wstring& text)
    {
        StartOnMenu(button);
        // Holds its own copy of the text, as the step runs later, inside DoModal. The box must be
        // queued before the second visit to the menu, which gets its turn only once the box is
        // answered.
        ui.Then(kMessageBox, [text](Screen& s) {
            EXPECT_EQ(s.Text(ui::kMessageBoxTextId), text);
            EXPECT_EQ(s.Caption(), L"setup");
            s.Click(ui::kIdOk);
        });
        ui.Then(IDD_SETUP_DIALOG, [](Screen& s) {
            EXPECT_TRUE(s.Visible()) << "the menu is not hidden";
            s.CloseBox();
        });
        menu.DoModal();
        EXPECT_TRUE(ui.AllStepsTaken());
    }

    // Built before the test body runs, so globals a test sets, such as g_nLanguage, take effect
    // only because the menu reads them in DoModal.
    CSetupDlg menu;
};

TEST_F(MainMenu, WithoutCatalogTextsItShowsTheEnglishDefaults)
{
    // The section is there but holds no keys, so both the labels and the "V1.0" added to three of
    // them are built-in defaults.
    AddInfo(L"[version]\n");
    RunMenu([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Setup");
        ExpectTexts(s, {{IDC_INSTALL_DRIVER, L"Install driver"},
                        {IDC_INSTALL_DVR, L"Install DVR V1.0"},
                        {IDC_INSTALL_CLIENT, L"Install Client V1.0"},
                        {IDC_INSTALL_IE_CONTROL, L"Install IE Control V1.0"},
                        {IDC_EXIT, L"Exit"}});
    });
}

TEST_F(MainMenu, LabelsComeFromThePayloadCatalogInTheChosenLanguage)
{
    // Index 1 selects the [portuguese] section. The [english] section also has Install_dvr, so
    // reading the wrong section would show.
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
        ExpectTexts(s, {{IDC_INSTALL_DRIVER, L"Instalar controlador"},
                        {IDC_INSTALL_DVR, L"Instalar DVR V3.2.7"},
                        {IDC_INSTALL_CLIENT, L"Instalar Cliente V2.0"}});
        EXPECT_EQ(s.Text(IDC_INSTALL_IE_CONTROL), L"Install IE Control V1.0") << "missing key and version";
    });
}

TEST_F(MainMenu, ALongLabelIsCutToItsBufferAndAVersionToFifteenCharacters)
{
    AddInfo(L"[version]\ndvr version=V1234567890123456789\n[english]\nInstall_dvr=" + std::wstring(70, L'x') +
            L"\nInstall_client=Install Client\n");
    RunMenu([](Screen& s) {
        // Of the 70 characters 63 remain, and the label has used up all the room, so nothing of
        // the version appears behind it.
        EXPECT_EQ(s.Text(IDC_INSTALL_DVR), std::wstring(63, L'x'));
        EXPECT_EQ(s.Text(IDC_INSTALL_CLIENT), L"Install Client V1.0");
    });
}

TEST_F(MainMenu, VersionsAreCutToFifteenCharacters)
{
    AddInfo(L"[version]\ndvr version=V1234567890123456789\n");
    // "V" and the first 14 digits make up the 15 characters that are kept. The label in front is
    // the default, since the catalog has no key for it.
    RunMenu([](Screen& s) { EXPECT_EQ(s.Text(IDC_INSTALL_DVR), L"Install DVR V12345678901234"); });
}

TEST_F(MainMenu, HiddenControlsStayOutOfReach)
{
    AddInfo(L"[version]\n");
    RunMenu([](Screen& s) {
        // 1 and 2 are the standard ids of OK and Cancel, which Windows uses for Enter and Escape
        // in a dialog.
        for (const int id : {IDC_EXIT, 1, 2, IDC_CHOICE_DVR, IDC_CHOICE_CLIENT}) {
            EXPECT_FALSE(s.ItemVisible(id)) << id;
        }
        EXPECT_FALSE(s.ItemEnabled(IDC_EXIT));
        // The scripted user can't press a control that is out of reach: the click throws, and the
        // menu must still be running afterwards.
        EXPECT_THROW(s.Click(IDC_EXIT), ui::headless::ScriptError);
        EXPECT_FALSE(s.Ended());
    });
}

TEST_F(MainMenu, EnterAndEscapeDoNothing)
{
    AddPayloadFile("dvr/file", "a.exe\r\n");
    RunMenu([](Screen& s) { ExpectEnterAndEscapeIgnored(s); });
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(MainMenu, TheClientReadsItsOwnList)
{
    AddPayloadFile("dvr/file", "dvr.exe\r\n");
    AddPayloadFile("lumaris/file", "Lumaris.exe\r\nclient.ini\r\n");
    RunMenu([this](Screen&) {
        // LoadFileList picks the list by this global, so it has to be set first. Both lists are
        // shipped, which shows that the client's is taken from "lumaris/file", with the line ends
        // removed.
        g_nProductKind = kProductClient;
        ASSERT_NE(menu.LoadFileList(), 0);
        EXPECT_EQ(menu.Files(), (std::vector<std::wstring>{L"Lumaris.exe", L"client.ini"}));
    });
}

TEST_F(MainMenu, AMissingListStopsTheInstallWithAMessageAndTheMenuStays)
{
    // Only the recorder's list is shipped, so the client's install can't get by on another
    // product's list.
    AddPayloadFile("dvr/file", "dvr.exe\r\n");
    PressForMessage(IDC_INSTALL_CLIENT, L"setup files init failed!");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, IDD_SETUP_DIALOG);
    // The kind is set before the list is looked for, so it stays changed even though the install
    // stopped.
    EXPECT_EQ(g_nProductKind, kProductClient);
}

TEST_F(MainMenu, TheMessageCaptionIsTheProgramsFileName)
{
    machine.system.modulePath = std::wstring(kSetupFolder) + L"Setup_DVR.exe";
    // The simulated machine has no card, so the box that follows is the card prompt. Its caption
    // is the file name without ".exe".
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
        // Escape must leave the about box open; only the click on OK ends it and brings the menu
        // back.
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
        // Both icon slots are expected to hold the same image, loaded from the one resource.
        EXPECT_EQ(s.Icon(true), ui.LoadIconResource(IDR_MAINFRAME, false));
        EXPECT_EQ(s.Icon(false), ui.LoadIconResource(IDR_MAINFRAME, false));
        ExpectMinimisedIconCentred(s, menu, ui.LoadIconResource(IDR_MAINFRAME, false));
    });
}

// Adds nothing to MainMenu; the separate name only groups the card tests in the results.
class RecorderCardCheck : public MainMenu {};

TEST_F(RecorderCardCheck, WithoutCardThePromptComesAndTheMenuStaysAsItWas)
{
    AddInfo(L"[english]\nINSTALL_DRIVER_PROMPT=Plug in the card first!\n");
    AddPayloadFile("dvr/file", "dvr.exe\r\n");
    // Set to a kind the recorder's button would change, so that the check after the prompt can
    // tell whether the button got that far.
    g_nProductKind = kProductClient;
    PressForMessage(IDC_INSTALL_DVR, L"Plug in the card first!");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].type, ui::kMbOk);
    EXPECT_EQ(g_nProductKind, kProductClient) << "the product kind is not touched";
    EXPECT_TRUE(menu.Files().empty()) << "the file list is not loaded";
    // The check gives up only after trying to open all eight device names.
    EXPECT_EQ(machine.deviceIo.OpenAttempts(), AllEightNames());
    EXPECT_EQ(ui.DialogsShown(), (std::vector<int>{IDD_EXTRACT, IDD_SETUP_DIALOG}));
}

TEST_F(RecorderCardCheck, TheEnglishPromptFitsItsBufferOfOneHundredTwentyEight)
{
    AddInfo(L"[english]\nINSTALL_DRIVER_PROMPT=" + std::wstring(150, L'p') + L"\n");
    // 150 characters go in and 127 come out, as the last place in the buffer is for the
    // terminating zero.
    PressForMessage(IDC_INSTALL_DVR, std::wstring(127, L'p'));
}

TEST_F(RecorderCardCheck, WithoutCatalogTheEnglishDefaultIsShown)
{
    PressForMessage(IDC_INSTALL_DVR, L"No hardware!Please plug in DVR card, then install the device driver!");
}

TEST_F(RecorderCardCheck, AfterInstallingTheDriverTheRecorderGetsPastTheCheck)
{
    // The payload has the driver but no recorder file list: past the card
    // check the recorder's own gate speaks, and no sequence starts.
    std::string inf;
    {
        // Opened in binary so that the driver's real INF goes into the payload byte for byte, with
        // its line ends and encoding unchanged.
        std::ifstream file(DVR_CARD_DRIVER_INF, std::ios::binary);
        inf.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    AddPayloadFile("driver/VID1204.inf", inf);
    // The device object appears only when the simulated installer starts the driver. Adding it up
    // front would let the card check pass without any driver install.
    machine.deviceInstaller.driverStarted = [this](const platform::sim::SimDevice&) {
        machine.deviceIo.AddDeviceObject(L"\\\\.\\VID12040", SimCard{});
    };
    StartOnMenu(IDC_INSTALL_DRIVER);
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"Install driver success!");
        s.Click(ui::kIdOk);
    });
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.Click(IDC_INSTALL_DVR); });
    ui.Then(kMessageBox, [](Screen& s) {
        // This message comes from the file list and not from the card, so the check before it must
        // have passed.
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"setup files init failed!");
        s.Click(ui::kIdOk);
    });
    ui.Then(IDD_SETUP_DIALOG, [](Screen& s) { s.CloseBox(); });
    menu.DoModal();
    EXPECT_TRUE(ui.AllStepsTaken());
    EXPECT_EQ(g_nProductKind, kProductRecorder);
    EXPECT_EQ(machine.deviceIo.ControlCalls().size(), 4u) << "card 0 answered the detection";
    // Detection has to close each device it opened, whether or not the install goes on.
    EXPECT_EQ(machine.deviceIo.OpenHandles(), 0u);
}

} // namespace
