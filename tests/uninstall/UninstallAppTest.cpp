// The uninstaller as the user meets it: one running copy, the main dialog with
// its system menu and minimised icon, the keys it ignores, "Cancel", and the
// way through the progress dialog, the removal and the finish dialog.

#include "support/MinimisedIcon.h"
#include "support/SingleInstance.h"
#include "support/UninstallWorld.h"
#include "support/ScreenChecks.h"
#include "uninstall/UninstallApp.h"
#include "uninstall/UninstallDialog.h"

namespace {

using namespace uninstall;
using namespace testing_support;
using ui::headless::kMessageBox;

class UninstallApp : public UninstallWorld {
protected:
    // The main dialog of the running program, wherever the user is.
    ui::headless::HeadlessWindow& MainDialog() const { return *ui.OpenWindows().front(); }
};

TEST_F(UninstallApp, HoldsItsMutexAndRunsTheMainDialog)
{
    CUninstallApp app;
    ui.Then(IDD_UNINSTALL_DIALOG, [&](Screen& s) {
        EXPECT_TRUE(ui.CommonControlsInitialised());
        EXPECT_TRUE(machine.system.mutexNames.count(L"Uninstall quillon"));
        EXPECT_NE(app.m_pMainWnd, nullptr);
        s.CloseBox();
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(ui.DialogsShown(), std::vector<int>{IDD_UNINSTALL_DIALOG});
}

TEST_F(UninstallApp, ASecondCopyEndsWithoutAWindowOrAWord)
{
    ExpectASecondCopyEndsSilently<CUninstallApp>(ui, machine.system, L"Uninstall quillon");
    EXPECT_FALSE(ui.CommonControlsInitialised());
}

TEST_F(UninstallApp, TwoRunsOnOneMachineAdmitOnlyTheFirst)
{
    ExpectOnlyTheFirstRunAdmitted<CUninstallApp>(ui, IDD_UNINSTALL_DIALOG);
}

TEST_F(UninstallApp, TheMainDialogShowsItsTextsIconAndAboutItem)
{
    CUninstallDlg dlg;
    ui.Then(IDD_UNINSTALL_DIALOG, [&](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Uninstall");
        ExpectTexts(s,
                    {{IDC_UNINSTALL_TITLE, L"Uninstall DVR"}, {IDC_UNINSTALL, L"Uninstall"}, {ui::kIdOk, L"Cancel"}});
        EXPECT_EQ(s.Icon(true), ui.LoadIconResource(IDR_MAINFRAME, false));
        EXPECT_EQ(s.Icon(false), ui.LoadIconResource(IDR_MAINFRAME, false));
        EXPECT_EQ(s.SystemMenuItems(), (std::vector<std::wstring>{L"", L"16:&About uninstall..."}));
        EXPECT_EQ(g_szAppRunPath.Str(), kInstallFolder);
        s.SysCommand(ui::kAboutBoxCommand);
    });
    ui.Then(IDD_ABOUTBOX, [](Screen& s) {
        EXPECT_EQ(s.Caption(), L"About uninstall");
        s.PressKey(ui::kVkEscape); // a plain about box: Escape closes it
        EXPECT_TRUE(s.Ended());
    });
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) {
        EXPECT_TRUE(s.Visible());
        s.CloseBox();
    });
    dlg.DoModal();
    EXPECT_EQ(ui.DialogsShown(), (std::vector<int>{IDD_UNINSTALL_DIALOG, IDD_ABOUTBOX}));
}

TEST_F(UninstallApp, MinimisedTheMainDialogPaintsItsIconCentred)
{
    CUninstallDlg dlg;
    ui.Then(IDD_UNINSTALL_DIALOG, [&](Screen& s) {
        ExpectMinimisedIconCentred(s, dlg, ui.LoadIconResource(IDR_MAINFRAME, false));
        s.CloseBox();
    });
    dlg.DoModal();
}

struct Ending {
    const char* name;
    void (*end)(Screen& s);
    int result;
};

class UninstallEndingWithoutRemoval : public UninstallApp, public ::testing::WithParamInterface<Ending> {};

TEST_P(UninstallEndingWithoutRemoval, RemovesNothing)
{
    InstallRecorder();
    const auto before = Paths();
    CUninstallDlg dlg;
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) { GetParam().end(s); });
    EXPECT_EQ(dlg.DoModal(), GetParam().result);
    EXPECT_EQ(Paths(), before);
    EXPECT_EQ(ui.DialogsShown(), std::vector<int>{IDD_UNINSTALL_DIALOG});
}

INSTANTIATE_TEST_SUITE_P(Ways, UninstallEndingWithoutRemoval,
                         ::testing::Values(Ending{"cancel_button_is_command_1", [](Screen& s) { s.Click(ui::kIdOk); },
                                                  ui::kIdOk},
                                           Ending{"close_box", [](Screen& s) { s.CloseBox(); }, ui::kIdCancel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallApp, UninstallRunsProgressRemovalAndFinishThenEnds)
{
    InstallRecorder();
    CUninstallApp app;
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) { s.Click(IDC_UNINSTALL); });
    ui.Then(IDD_PROGRESS, [this](Screen& s) {
        EXPECT_FALSE(MainDialog().IsVisible()) << "the main dialog hides for good";
        s.Advance(Ticks(200));
        EXPECT_FALSE(s.Ended());
        EXPECT_TRUE(Exists(L"C:\\dvr\\dvr.exe")) << "nothing goes while the bar runs";
        EXPECT_TRUE(Exists(Desktop() + L"\\dvr.lnk"));
        s.Advance(Ticks(1));
        EXPECT_TRUE(s.Ended());
    });
    ui.Then(IDD_FINISH, [this](Screen& s) {
        EXPECT_FALSE(MainDialog().IsVisible());
        EXPECT_FALSE(Exists(L"C:\\dvr\\dvr.exe")) << "the removal ran before the finish dialog";
        EXPECT_FALSE(Exists(Desktop() + L"\\dvr.lnk"));
        EXPECT_EQ(s.Text(IDC_RESULT), L"Uninstall DVR success!");
        s.Click(ui::kIdOk);
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(ui.AllStepsTaken());
    EXPECT_EQ(ui.DialogsShown(), (std::vector<int>{IDD_UNINSTALL_DIALOG, IDD_PROGRESS, IDD_FINISH}));
    EXPECT_TRUE(Exists(L"C:\\dvr\\config"));
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(UninstallApp, WithoutAListTheFinishDialogStillReportsSuccess)
{
    InstallRecorder();
    machine.files.Delete(L"C:\\dvr\\file");
    const auto before = Paths();
    CUninstallDlg dlg;
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) { s.Click(IDC_UNINSTALL); });
    ui.Then(IDD_PROGRESS, [](Screen& s) { s.Advance(Ticks(201)); });
    ui.Then(IDD_FINISH, [](Screen& s) {
        EXPECT_EQ(s.Text(IDC_RESULT), L"Uninstall DVR success!");
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(Paths(), before);
}

TEST_F(UninstallApp, AProgressDialogEndedByAltF4StillLeadsToTheRemoval)
{
    InstallRecorder();
    CUninstallDlg dlg;
    ui.Then(IDD_UNINSTALL_DIALOG, [](Screen& s) { s.Click(IDC_UNINSTALL); });
    ui.Then(IDD_PROGRESS, [](Screen& s) {
        s.Advance(Ticks(37));
        s.SysCommand(ui::kScClose); // what Alt+F4 sends
        EXPECT_TRUE(s.Ended());
    });
    ui.Then(IDD_FINISH, [](Screen& s) { s.CloseBox(); });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(g_nProgressTicks, 37) << "the count stays where the dialog was left";
    EXPECT_FALSE(Exists(L"C:\\dvr\\dvr.exe"));
}

TEST_F(UninstallApp, WithoutABackslashInItsPathItSaysSoAndEnds)
{
    machine.system.modulePath = L"uninstall.exe";
    CUninstallApp app;
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"GetAppRunPath failed!");
        s.Click(ui::kIdOk);
    });
    try {
        app.InitInstance();
        ADD_FAILURE() << "the process went on";
    } catch (const platform::sim::ProcessExit& exit) {
        EXPECT_EQ(exit.status, -1);
    }
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].caption, L"uninstall");
    EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, IDD_UNINSTALL_DIALOG);
    EXPECT_EQ(ui.MessageBoxes()[0].type, ui::kMbOk);
}

struct KeyedDialog {
    const char* name;
    int templateId;
};

class UninstallKeys : public UninstallApp, public ::testing::WithParamInterface<KeyedDialog> {};

TEST_P(UninstallKeys, AreIgnored)
{
    InstallRecorder();
    const int target = GetParam().templateId;
    const auto pressKeys = [target](int templateId, Screen& s) {
        if (templateId == target) {
            ExpectEnterAndEscapeIgnored(s);
        }
    };
    CUninstallDlg dlg;
    ui.Then(IDD_UNINSTALL_DIALOG, [&](Screen& s) {
        pressKeys(IDD_UNINSTALL_DIALOG, s);
        EXPECT_TRUE(Exists(L"C:\\dvr\\dvr.exe")) << "Enter did not start the removal";
        s.Click(IDC_UNINSTALL);
    });
    ui.Then(IDD_PROGRESS, [&](Screen& s) {
        pressKeys(IDD_PROGRESS, s);
        s.Advance(Ticks(201));
    });
    ui.Then(IDD_FINISH, [&](Screen& s) {
        pressKeys(IDD_FINISH, s);
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(ui.DialogsShown(), (std::vector<int>{IDD_UNINSTALL_DIALOG, IDD_PROGRESS, IDD_FINISH}));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, UninstallKeys,
                         ::testing::Values(KeyedDialog{"main", IDD_UNINSTALL_DIALOG},
                                           KeyedDialog{"progress", IDD_PROGRESS}, KeyedDialog{"finish", IDD_FINISH}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace