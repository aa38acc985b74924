// Process start: one running copy, the libraries started around the run, and the
// language dialog as the program's main window.

#include "setup/SetupApp.h"
#include "setup/resource.h"
#include "support/SetupWorld.h"
#include "support/SingleInstance.h"

namespace {

using namespace testing_support;

class SetupApp : public SetupWorld {};

TEST_F(SetupApp, RunsTheLanguageDialogBetweenStartAndShutDownOfItsLibraries)
{
    CSetupApp app;
    ui.Then(IDD_LANGUAGE, [&](Screen& s) {
        EXPECT_TRUE(ui.CommonControlsInitialised());
        EXPECT_EQ(machine.system.socketUsers, 1);
        EXPECT_EQ(machine.system.comUsers, 1);
        EXPECT_NE(app.m_pMainWnd, nullptr);
        s.CloseBox();
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(machine.system.socketUsers, 0);
    EXPECT_EQ(machine.system.comUsers, 0);
    EXPECT_EQ(ui.DialogsShown(), std::vector<int>{IDD_LANGUAGE});
    EXPECT_TRUE(machine.system.mutexNames.count(L"Setup quillon"));
}

TEST_F(SetupApp, ASecondCopyEndsSilently)
{
    ExpectASecondCopyEndsSilently<CSetupApp>(ui, machine.system, L"Setup quillon");
    EXPECT_EQ(machine.system.socketUsers, 0);
}

TEST_F(SetupApp, WithoutSocketsItEndsBeforeAnythingElseStarts)
{
    machine.system.socketsFail = true;
    CSetupApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(ui.DialogsShown().empty());
    EXPECT_EQ(machine.system.comUsers, 0);
}

TEST_F(SetupApp, TwoRunsOnOneMachineAdmitOnlyTheFirst) { ExpectOnlyTheFirstRunAdmitted<CSetupApp>(ui, IDD_LANGUAGE); }

} // namespace
