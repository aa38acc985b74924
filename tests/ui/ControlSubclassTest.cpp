// Control subclassing: a control object bound to a dialog's control window gets
// its messages, leaves to the control's own window procedure what it does not
// handle, and gives the window back when it goes.

#include "progress/TextProgressCtrl.h"
#include "support/BarWorld.h"
#include "ui/Control.h"
#include "ui/Dialog.h"
#include "ui/headless/HeadlessUi.h"
#include "ui/headless/Recording.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::headless::Screen;
using namespace testing_support;

class ControlSubclassing : public BarWorld {};

// A control object that overrides nothing: every message reaches the control's
// own window procedure.
class PlainDialog : public ui::CDialog {
public:
    PlainDialog() : ui::CDialog(kTemplate) {}
    ui::CControl m_ctrlPlain;

protected:
    void DoDataExchange() override { m_ctrlPlain.SubclassDlgItem(kButtonId, *this); }
};

TEST_F(ControlSubclassing, AControlThatOverridesNothingLeavesEveryMessageToTheControl)
{
    PlainDialog plain;
    ui.Then(kTemplateId, [&plain, this](Screen& s) {
        EXPECT_EQ(s.Text(kButtonId), L"Cancel") << "the template's text, kept by the control";
        plain.m_ctrlPlain.SetWindowText(L"Stop");
        EXPECT_EQ(plain.m_ctrlPlain.GetWindowText(), L"Stop");
        EXPECT_EQ(s.Text(kButtonId), L"Stop");
        const Screen::GetTextReply reply = s.SendGetText(kButtonId, 3);
        EXPECT_EQ(reply.result, 2);
        EXPECT_EQ(std::wstring(reply.buffer.begin(), reply.buffer.end()), std::wstring(L"St") + L'\0');

        const PaintRecord paint = s.PaintItem(kButtonId);
        EXPECT_EQ(paint.Ops(Kind::DefaultPaint).size(), 1u);
        ASSERT_EQ(paint.Ops(Kind::EraseBackground).size(), 1u);
        EXPECT_TRUE(paint.Ops(Kind::EraseBackground)[0].erased);
        ASSERT_EQ(Fills(paint).size(), 1u) << "erased by the control itself";
        EXPECT_EQ(Fills(paint)[0].color, WindowColour());
        EXPECT_FALSE(s.ItemNeedsPaint(kButtonId));
        s.CloseBox();
    });
    plain.DoModal();
    EXPECT_FALSE(plain.m_ctrlPlain.HasWindow());
}

TEST_F(ControlSubclassing, AControlObjectThatGoesFirstGivesTheWindowBack)
{
    ui.Then(kTemplateId, [this](Screen& s) {
        {
            CTextProgressCtrl local;
            ASSERT_TRUE(local.SubclassDlgItem(kBarId, dialog));
            EXPECT_FALSE(dialog.m_ctrlProgress.HasWindow()) << "one object per control window";
            local.SetWindowText(L"local");
        }
        EXPECT_TRUE(s.PaintItem(kBarId).systemPainted);
        EXPECT_EQ(s.Text(kBarId), L"local") << "the window's own text stayed in step";
        s.CloseBox();
    });
    dialog.DoModal();
}

} // namespace
