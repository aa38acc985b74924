#pragma once
// A dialog with the text progress bar and a Cancel button, laid out as in the
// extraction dialog, on a headless screen that is current before the bar is
// made; and the checks of what a paint drew.

#include "progress/TextProgressCtrl.h"
#include "ui/Control.h"
#include "ui/Dialog.h"
#include "ui/headless/HeadlessUi.h"
#include "ui/headless/HeadlessWindow.h"
#include "ui/headless/Recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testing_support {

// What the bar's tests read of a paint.
using ui::PixelRect;
using ui::headless::DrawOp;
using ui::headless::PaintRecord;
using Kind = DrawOp::Kind;

inline constexpr int kTemplateId = 4242;
inline constexpr int kBarId = 1013;
inline constexpr int kButtonId = 1014;
inline constexpr unsigned kCentredLine = 0x25; // centred both ways, single line

// Bar and button as in the extraction dialog: the bar is 133 x 15 dialog units,
// 232 x 28 pixels in the headless model.
inline constexpr ui::ControlTemplate kControls[] = {
    {ui::ControlKind::ProgressBar, kBarId, L"", {99, 70, 133, 15}},
    {ui::ControlKind::PushButton, kButtonId, L"Cancel", {180, 150, 50, 14}},
};
inline constexpr ui::DialogTemplate kTemplate{
    kTemplateId, L"Bar", {0, 0, 243, 172}, ui::kTitleBar | ui::kSystemMenu, kControls};

class BarDialog : public ui::CDialog {
public:
    BarDialog() : ui::CDialog(kTemplate) {}

    CTextProgressCtrl m_ctrlProgress;
    bool m_bBound = false;

protected:
    void DoDataExchange() override { m_bBound = m_ctrlProgress.SubclassDlgItem(kBarId, *this); }
};

// Made current before any bar is constructed: a bar reads the system colours
// when it is made.
struct CurrentBackend {
    CurrentBackend() { ui::SetBackend(&ui); }
    ~CurrentBackend() { ui::SetBackend(nullptr); }
    CurrentBackend(const CurrentBackend&) = delete;
    CurrentBackend& operator=(const CurrentBackend&) = delete;

    ui::headless::HeadlessUi ui;
};

class BarWorld : public ::testing::Test {
protected:
    // Shows the dialog; `step` acts on it, then the close box ends it.
    void Show(const std::function<void(ui::headless::Screen&, CTextProgressCtrl&)>& step)
    {
        ui.Then(kTemplateId, [this, step](ui::headless::Screen& s) {
            step(s, dialog.m_ctrlProgress);
            s.CloseBox();
        });
        EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
        EXPECT_TRUE(ui.AllStepsTaken());
    }

    ui::ColorRef Highlight() { return ui.GetSysColor(ui::kColorHighlight); }
    ui::ColorRef WindowColour() { return ui.GetSysColor(ui::kColorWindow); }

    CurrentBackend backend;
    ui::headless::HeadlessUi& ui = backend.ui;
    BarDialog dialog;
};

inline std::vector<ui::headless::DrawOp> Fills(const ui::headless::PaintRecord& paint)
{
    return paint.Ops(ui::headless::DrawOp::Kind::Fill);
}

// The copy of the off-screen picture onto the window: `rect` of the window
// from the memory context (surface 1) at (x, y), pixel for pixel.
inline void ExpectCopiedBack(const ui::headless::DrawOp& copy, const ui::PixelRect& rect, int x, int y)
{
    EXPECT_EQ(copy.rect, rect);
    EXPECT_EQ(copy.source, 1);
    EXPECT_EQ(copy.x, x);
    EXPECT_EQ(copy.y, y);
    EXPECT_EQ(copy.rop, ui::kSrcCopy);
}

} // namespace testing_support
