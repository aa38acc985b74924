#pragma once
// The one-running-copy rule both programs keep: a second copy started while
// the first shows its first dialog ends at once without a window of its own,
// and the first runs on.

#include "platform/sim/SimSystem.h"
#include "ui/headless/HeadlessUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// `App` is the program's application class; `firstDialog` the template of
// the dialog it opens first.
template <typename App>
void ExpectOnlyTheFirstRunAdmitted(ui::headless::HeadlessUi& ui, int firstDialog)
{
    App first;
    App second;
    ui.Then(firstDialog, [&](ui::headless::Screen& s) {
        EXPECT_FALSE(second.InitInstance());
        EXPECT_EQ(ui.OpenWindows().size(), 1u);
        s.CloseBox();
    });
    first.InitInstance();
    EXPECT_EQ(ui.DialogsShown(), std::vector<int>{firstDialog});
}

// A copy started while another holds the program's mutex `mutexName` ends at
// once: no dialog, no message box.
template <typename App>
void ExpectASecondCopyEndsSilently(ui::headless::HeadlessUi& ui, platform::sim::SimSystem& system,
                                   const std::wstring& mutexName)
{
    system.mutexNames.insert(mutexName);
    App app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(ui.DialogsShown().empty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

} // namespace testing_support
