// The uninstaller's finish dialog on its own: it reports success, keeps its
// check box hidden, and ends by "Finish" or the close box.

#include "support/UninstallWorld.h"
#include "uninstall/FinishDialog.h"

namespace {

using namespace uninstall;
using namespace testing_support;

class UninstallFinish : public UninstallWorld {};

TEST_F(UninstallFinish, ReportsSuccessAndNeverShowsItsCheckBox)
{
    CFinishDialog dlg;
    ui.Then(IDD_FINISH, [](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Finish");
        EXPECT_EQ(s.Text(IDC_RESULT), L"Uninstall DVR success!");
        EXPECT_EQ(s.Text(IDC_DELETE_FOLDER), L"Delete DVR folder");
        EXPECT_FALSE(s.ItemVisible(IDC_DELETE_FOLDER));
        EXPECT_EQ(s.Checked(IDC_DELETE_FOLDER), 0);
        EXPECT_EQ(s.Text(ui::kIdOk), L"Finish");
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
}

TEST_F(UninstallFinish, TheCloseBoxEndsItToo)
{
    CFinishDialog dlg;
    ui.Then(IDD_FINISH, [](Screen& s) { s.CloseBox(); });
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

} // namespace
