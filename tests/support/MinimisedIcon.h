#pragma once
// A dialog the user minimises: the system no longer paints it; the dialog
// erases the icon's background and draws its icon once, centred in its client
// area. Both programs' main dialogs draw themselves so.

#include "ui/Backend.h"
#include "ui/Dialog.h"
#include "ui/Messages.h"
#include "ui/headless/HeadlessUi.h"

#include <gtest/gtest.h>

namespace testing_support {

inline void ExpectMinimisedIconCentred(ui::headless::Screen& s, const ui::CDialog& dialog, ui::IconHandle icon)
{
    EXPECT_TRUE(s.Paint().systemPainted);

    s.SysCommand(ui::kScMinimize);
    const ui::headless::PaintRecord paint = s.Paint();
    EXPECT_FALSE(paint.systemPainted);
    EXPECT_TRUE(paint.iconBackgroundErased);
    const ui::Size client = dialog.GetClientSize();
    ASSERT_EQ(paint.icons.size(), 1u);
    EXPECT_EQ(paint.icons[0].x, (client.cx - 32 + 1) / 2);
    EXPECT_EQ(paint.icons[0].y, (client.cy - 32 + 1) / 2);
    EXPECT_EQ(paint.icons[0].icon, icon);
}

} // namespace testing_support
