// The text progress bar: what a paint puts on the screen (geometry, colours,
// the two clipped texts), when the bar repaints and when it does not, its
// window text, and the controls it binds to.

#include "progress/TextProgressCtrl.h"
#include "support/BarWorld.h"
#include "ui/Dialog.h"
#include "ui/headless/HeadlessUi.h"
#include "ui/headless/Recording.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ui::headless::Screen;
using namespace testing_support;

// The bar's size in pixels as the dialog template gives it. Tests that do not resize the bar count
// on it, for example 100 of 200 steps filling 116 of the 232 pixels.
constexpr PixelRect kTemplateBar{0, 0, 232, 28};

// Adds nothing to BarWorld; it names the suite and is the base of the parameterised fixtures
// below.
class TextProgress : public BarWorld {};

// The texts come in drawing order, which the tests rely on: index 0 is the text clipped to the
// filled part, index 1 the one clipped to the empty part.
std::vector<DrawOp> Texts(const PaintRecord& paint) { return paint.Ops(Kind::Text); }

TEST_F(TextProgress, ANewBarShowsZeroPercentCentredInHighlightOnTheWindowColour)
{
    Show([this](Screen& s, CTextProgressCtrl&) {
        EXPECT_EQ(s.ItemSize(kBarId).cx, kTemplateBar.right);
        EXPECT_EQ(s.ItemSize(kBarId).cy, kTemplateBar.bottom);
        const PaintRecord paint = s.PaintItem(kBarId);
        EXPECT_FALSE(paint.systemPainted);

        // Both parts are filled even when one has no width, so the filled part is always index 0
        // and the empty part index 1. At position 0 the first is 0 pixels wide and the second
        // spans the bar.
        const std::vector<DrawOp> fills = Fills(paint);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].rect, (PixelRect{0, 0, 0, 28})) << "nothing filled";
        EXPECT_EQ(fills[0].color, Highlight());
        EXPECT_EQ(fills[1].rect, kTemplateBar);
        EXPECT_EQ(fills[1].color, WindowColour());

        const std::vector<DrawOp> texts = Texts(paint);
        ASSERT_EQ(texts.size(), 2u);
        // The two texts share their string, rectangle and format and differ only in colour and
        // clip. That makes the letters coincide, so a letter crossing the edge of the filled part
        // changes colour exactly there.
        for (const DrawOp& text : texts) {
            EXPECT_EQ(text.text, L"0%");
            EXPECT_EQ(text.rect, kTemplateBar) << "centred across the whole bar";
            EXPECT_EQ(text.format, kCentredLine);
            EXPECT_TRUE(text.transparent);
        }
        EXPECT_EQ(texts[0].color, WindowColour()) << "over the (empty) filled part";
        EXPECT_EQ(texts[0].clip, (PixelRect{0, 0, 0, 28}));
        EXPECT_EQ(texts[1].color, Highlight()) << "over the empty part";
        EXPECT_EQ(texts[1].clip, kTemplateBar);
    });
}

TEST_F(TextProgress, APaintIsComposedOffScreenAndCopiedToTheWindowOnce)
{
    Show([](Screen& s, CTextProgressCtrl& bar) {
        bar.SetPos(30);
        const PaintRecord paint = s.PaintItem(kBarId);

        std::vector<Kind> kinds;
        for (const DrawOp& op : paint.ops) {
            // Only operations on the window itself are kept; those on the memory context are
            // checked by surface number at the end of the test.
            if (op.surface == 0) {
                kinds.push_back(op.kind);
            }
        }
        EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BeginPaint, Kind::EraseBackground, Kind::CreateContext,
                                            Kind::CreateBitmap, Kind::Copy, Kind::DeleteBitmap, Kind::EndPaint}));
        EXPECT_TRUE(paint.Ops(Kind::EraseBackground).at(0).erased) << "reports erased, so the system does not";
        EXPECT_TRUE(paint.DrawnOnWindow().empty());

        const DrawOp bitmap = paint.Ops(Kind::CreateBitmap).at(0);
        EXPECT_EQ(bitmap.rect, kTemplateBar) << "the size of the part being painted";
        ExpectCopiedBack(paint.Ops(Kind::Copy).at(0), kTemplateBar, 0, 0);
        // Fills and texts must be on surface 1, the bitmap. Together with the single copy this
        // means the screen never shows a half-drawn bar.
        for (const DrawOp& op : paint.ops) {
            if (op.kind == Kind::Fill || op.kind == Kind::Text) {
                EXPECT_EQ(op.surface, 1);
            }
        }
    });
}

struct PositionCase {
    const char* name;
    int min;
    int max;
    int pos;
    // Worked out as (pos - min) / (max - min) times 200, cut to a whole number. It may be negative
    // or lie beyond 200, since the position is not held within the range.
    int filledRight; // on a bar 200 pixels wide
    const wchar_t* text;
};

class Positions : public TextProgress, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(Positions, FillTheBarAndNameThePercentage)
{
    const PositionCase& c = GetParam();
    Show([this, &c](Screen& s, CTextProgressCtrl& bar) {
        // The size and range are set before the position, so the expected width follows from all
        // three when the bar is painted.
        s.ResizeItem(kBarId, 200, 20);
        bar.SetRange(c.min, c.max);
        bar.SetPos(c.pos);
        const PaintRecord paint = s.PaintItem(kBarId);

        // The two parts meet at filledRight whatever its value. At -20 of 0 to 100 the filled part
        // is {0, 0, -40, 20} and the empty one starts at -40; at 150 the empty part starts at 300,
        // past its own right edge of 200.
        const PixelRect filled{0, 0, c.filledRight, 20};
        const PixelRect empty{c.filledRight, 0, 200, 20};
        const std::vector<DrawOp> fills = Fills(paint);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].rect, filled);
        EXPECT_EQ(fills[0].color, Highlight());
        EXPECT_EQ(fills[1].rect, empty);
        EXPECT_EQ(fills[1].color, WindowColour());

        const std::vector<DrawOp> texts = Texts(paint);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].clip, filled);
        EXPECT_EQ(texts[0].color, WindowColour());
        EXPECT_EQ(texts[1].text, c.text);
        EXPECT_EQ(texts[1].clip, empty);
        EXPECT_EQ(texts[1].color, Highlight());
        EXPECT_EQ(paint.Ops(Kind::NoClip).size(), 1u) << "the clip is lifted after the texts";
    });
}

// Width and percentage are truncated separately from the same ratio: 1 of 200 gives 1 pixel but
// 0.5, so "0%". For 29 of 200 the ratio 0.145 has no exact binary form, and times 200 it falls
// just under 29, giving 28. In the last row both products exceed an int and stop at its maximum.
INSTANTIATE_TEST_SUITE_P(
    OnTwoHundredPixels, Positions,
    ::testing::Values(PositionCase{"half", 0, 100, 50, 100, L"50%"}, PositionCase{"empty", 0, 100, 0, 0, L"0%"},
                      PositionCase{"full", 0, 100, 100, 200, L"100%"},
                      PositionCase{"past_the_maximum", 0, 100, 150, 300, L"150%"},
                      PositionCase{"below_the_minimum", 0, 100, -20, -40, L"-20%"},
                      PositionCase{"offset_range", 10, 20, 15, 100, L"50%"},
                      PositionCase{"range_across_zero", -100, 100, 0, 100, L"50%"},
                      PositionCase{"thirds_truncate", 0, 3, 1, 66, L"33%"},
                      PositionCase{"negative_thirds_truncate_toward_zero", 0, 3, -1, -66, L"-33%"},
                      PositionCase{"half_a_percent", 0, 200, 1, 1, L"0%"},
                      PositionCase{"extraction_tick", 0, 200, 137, 137, L"68%"},
                      PositionCase{"floating_ratio_truncates", 0, 200, 29, 28, L"14%"},
                      PositionCase{"far_off_position_saturates", 0, 1, 2147483647, 2147483647, L"2147483647%"}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

// SetTextColor changes only the text over the empty part. The text over the filled part stays in
// the window colour read from the system, even when the background is given another colour.
TEST_F(TextProgress, TheExtractionColoursColourTheFillsAndTheTwoTexts)
{
    Show([this](Screen& s, CTextProgressCtrl& bar) {
        bar.SetShowText(true);
        bar.SetPos(0);
        bar.SetRange(0, 200);
        bar.SetBarColor(ui::Rgb(0, 200, 0));
        bar.SetBkColor(ui::Rgb(255, 255, 255));
        bar.SetTextColor(ui::Rgb(0, 200, 0));
        // Position 100 of 200 is half of the template's 232 pixels, hence the right edge of 116
        // below.
        bar.SetPos(100);

        const PaintRecord paint = s.PaintItem(kBarId);
        const std::vector<DrawOp> fills = Fills(paint);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].rect, (PixelRect{0, 0, 116, 28}));
        EXPECT_EQ(fills[0].color, ui::Rgb(0, 200, 0));
        EXPECT_EQ(fills[1].color, ui::Rgb(255, 255, 255));
        const std::vector<DrawOp> texts = Texts(paint);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].color, WindowColour()) << "the text over the bar keeps its default";
        EXPECT_EQ(texts[1].color, ui::Rgb(0, 200, 0));
    });
}

TEST_F(TextProgress, ColoursAreReadFromTheSystemOnceWhenTheBarIsMade)
{
    // The fixture's own dialog, and the bar in it, already exist at this point, so they hold the
    // earlier colours; only the dialog made below can pick up the new ones.
    ui.SetSysColor(ui::kColorHighlight, ui::Rgb(1, 2, 3));
    ui.SetSysColor(ui::kColorWindow, ui::Rgb(4, 5, 6));
    BarDialog later; // made after the change
    // The steps for the dialog are queued before DoModal, because DoModal does not return until
    // the dialog is closed, which the last step does.
    ui.Then(kTemplateId, [](Screen& s) {
        const PaintRecord paint = s.PaintItem(kBarId);
        ASSERT_EQ(Fills(paint).size(), 2u);
        EXPECT_EQ(Fills(paint)[0].color, ui::Rgb(1, 2, 3));
        EXPECT_EQ(Fills(paint)[1].color, ui::Rgb(4, 5, 6));
        EXPECT_EQ(Texts(paint).at(0).color, ui::Rgb(4, 5, 6));
        EXPECT_EQ(Texts(paint).at(1).color, ui::Rgb(1, 2, 3));
        s.CloseBox();
    });
    later.DoModal();

    // The window is created only now, after the colour change, yet the old colours appear: they
    // are taken when the bar object is made, not when it gets its window.
    Show([](Screen& s, CTextProgressCtrl&) { // made before the change
        const PaintRecord paint = s.PaintItem(kBarId);
        ASSERT_EQ(Fills(paint).size(), 2u);
        EXPECT_EQ(Fills(paint)[0].color, ui::Rgb(0, 120, 215));
        EXPECT_EQ(Fills(paint)[1].color, ui::Rgb(255, 255, 255));
    });
}

struct EmptyRangeCase {
    const char* name;
    int min;
    int max;
};

class EmptyRanges : public TextProgress, public ::testing::WithParamInterface<EmptyRangeCase> {};

// With max equal to min the ratio would divide by zero, and with max below min it would have the
// wrong sign, so painting stops before any drawing.
TEST_P(EmptyRanges, DrawNothingButStillValidateTheBar)
{
    Show([](Screen& s, CTextProgressCtrl& bar) {
        bar.SetRange(GetParam().min, GetParam().max);
        // SetPos answers with the previous position. The 7 coming back from the second call shows
        // that positions are stored even while the range is empty.
        EXPECT_EQ(bar.SetPos(7), 0);
        EXPECT_EQ(bar.SetPos(3), 7);
        const PaintRecord paint = s.PaintItem(kBarId);
        std::vector<Kind> kinds;
        for (const DrawOp& op : paint.ops) {
            kinds.push_back(op.kind);
        }
        // No memory context is created either. BeginPaint and EndPaint must still be there, since
        // BeginPaint is what marks the window as valid.
        EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BeginPaint, Kind::EraseBackground, Kind::EndPaint}));
        EXPECT_FALSE(s.ItemNeedsPaint(kBarId)) << "a bar left invalid would get paint messages without end";
    });
}

INSTANTIATE_TEST_SUITE_P(MaxNotAboveMin, EmptyRanges,
                         ::testing::Values(EmptyRangeCase{"equal", 5, 5}, EmptyRangeCase{"reversed", 10, 0},
                                           EmptyRangeCase{"zero", 0, 0}),
                         [](const ::testing::TestParamInfo<EmptyRangeCase>& info) { return info.param.name; });

// The value -1 marks a missing window; otherwise SetPos and StepIt return the previous position. A
// caller whose range includes negative positions cannot tell the two apart by the result alone.
TEST_F(TextProgress, SetPosWithoutAWindowReturnsMinusOneAndStoresNothing)
{
    CTextProgressCtrl bar;
    EXPECT_FALSE(bar.HasWindow());
    EXPECT_EQ(bar.SetPos(40), -1);
    EXPECT_EQ(bar.StepIt(), -1);
    EXPECT_EQ(bar.GetPos(), 0);

    Show([](Screen&, CTextProgressCtrl& shown) {
        EXPECT_TRUE(shown.HasWindow());
        EXPECT_EQ(shown.SetPos(40), 0);
    });
    // The position is kept in the bar object, which outlives its window, so the refused 70 leaves
    // the 40 from the showing untouched.
    EXPECT_FALSE(dialog.m_ctrlProgress.HasWindow()) << "the window went with the dialog";
    EXPECT_EQ(dialog.m_ctrlProgress.SetPos(70), -1);
    EXPECT_EQ(dialog.m_ctrlProgress.GetPos(), 40) << "kept for the next showing";
}

// Unlike the position, the text belongs to the window: it cannot be set ahead of a showing and is
// gone after one, so it has to be set again each time the dialog opens.
TEST_F(TextProgress, AWindowTextWithoutAWindowIsIgnoredLikeAPosition)
{
    CTextProgressCtrl& bar = dialog.m_ctrlProgress;
    bar.SetWindowText(L"Copying");
    EXPECT_EQ(bar.GetWindowText(), L"") << "no window, no text";
    EXPECT_EQ(bar.SetPos(40), -1);

    Show([](Screen& s, CTextProgressCtrl& shown) {
        EXPECT_EQ(Texts(s.PaintItem(kBarId)).at(0).text, L"0%") << "nothing was kept for the window";
        shown.SetWindowText(L"Copying");
        EXPECT_EQ(shown.GetWindowText(), L"Copying");
    });
    bar.SetWindowText(L"after the window went");
    EXPECT_EQ(bar.GetWindowText(), L"");
}

// The second showing has a new window but the same bar object. The 12 returned by SetPos comes
// from the first showing, and the painted "13%" shows that the new window is drawn by the bar.
TEST_F(TextProgress, EveryShowingBindsTheBarAgain)
{
    Show([](Screen&, CTextProgressCtrl& bar) { bar.SetPos(12); });
    Show([](Screen& s, CTextProgressCtrl& bar) {
        EXPECT_TRUE(bar.HasWindow());
        EXPECT_EQ(bar.SetPos(13), 12);
        EXPECT_EQ(Texts(s.PaintItem(kBarId)).at(0).text, L"13%");
    });
}

TEST_F(TextProgress, SetPosRepaintsBeforeReturningOnlyWhenTheFilledWidthChanges)
{
    // 200 steps on 150 pixels: every fourth step moves no pixel.
    Show([](Screen& s, CTextProgressCtrl& bar) {
        s.ResizeItem(kBarId, 150, 20);
        bar.SetRange(0, 200);
        bar.SetPos(0);
        EXPECT_EQ(s.ItemRepaintCount(kBarId), 1) << "the first position after a resize always paints";

        // The width is a floating-point ratio times the width, truncated (so
        // step 164 gives 122.99..., not 123).
        const auto widthAt = [](int k) { return static_cast<int>(k / 200.0 * 150); };
        int stepsWithoutRepaint = 0;
        for (int k = 1; k <= 200; ++k) {
            const int before = s.ItemRepaintCount(kBarId);
            const int width = widthAt(k);
            const bool moved = width != widthAt(k - 1);
            EXPECT_EQ(bar.StepIt(), k - 1);
            EXPECT_EQ(s.ItemRepaintCount(kBarId), before + (moved ? 1 : 0)) << "step " << k;
            if (moved) {
                // No paint is requested between StepIt and this check, so the new width can only
                // come from a paint made during the call.
                EXPECT_EQ(Fills(s.LastItemPaint(kBarId)).at(0).rect.right, width) << "painted at once, step " << k;
            } else {
                ++stepsWithoutRepaint;
            }
            EXPECT_FALSE(s.ItemNeedsPaint(kBarId)) << "step " << k;
        }
        // The width climbs from 0 to 150 one pixel at a time, so 150 of the 200 steps repaint and
        // 50 do not. With the first paint that makes 151.
        EXPECT_EQ(stepsWithoutRepaint, 50);
        EXPECT_EQ(s.ItemRepaintCount(kBarId), 151);
    });
}

// The width alone decides: 50 of 1000 on 10 pixels is 0.5, cut to 0, so there is not even an
// invalidation. On a narrow bar the number on screen can therefore lag behind GetPos until the
// next paint.
TEST_F(TextProgress, APercentageChangeOnTheSameWidthDoesNotRepaint)
{
    Show([](Screen& s, CTextProgressCtrl& bar) {
        s.ResizeItem(kBarId, 10, 20);
        bar.SetRange(0, 1000);
        bar.SetPos(0);
        const int repaints = s.ItemRepaintCount(kBarId);
        const int invalidations = s.ItemInvalidationCount(kBarId);
        EXPECT_EQ(bar.SetPos(50), 0); // 5%, still no whole pixel
        EXPECT_EQ(s.ItemRepaintCount(kBarId), repaints);
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations);
        EXPECT_EQ(Texts(s.LastItemPaint(kBarId)).at(0).text, L"0%") << "the screen keeps the old text";
    });
}

TEST_F(TextProgress, AfterAResizeTheNextSetPosRepaintsEvenOnTheSameWidth)
{
    Show([](Screen& s, CTextProgressCtrl& bar) {
        s.ResizeItem(kBarId, 200, 20);
        bar.SetPos(50);
        const int afterFirst = s.ItemRepaintCount(kBarId);
        bar.SetPos(50);
        EXPECT_EQ(s.ItemRepaintCount(kBarId), afterFirst) << "same width, no repaint";

        // Half of 200 and a quarter of 400 are both 100 pixels. Comparing widths alone would skip
        // this repaint, so a resize must make the bar forget the width it last painted.
        s.ResizeItem(kBarId, 400, 20);
        EXPECT_EQ(bar.SetPos(25), 50); // 100 pixels again, as before the resize
        EXPECT_EQ(s.ItemRepaintCount(kBarId), afterFirst + 1);
        EXPECT_EQ(Fills(s.LastItemPaint(kBarId)).at(0).rect, (PixelRect{0, 0, 100, 20}));
        EXPECT_EQ(Fills(s.LastItemPaint(kBarId)).at(1).rect, (PixelRect{100, 0, 400, 20}));

        // The width is forgotten on any size message, without comparing sizes, so setting the same
        // position again repaints once more.
        s.ResizeItem(kBarId, 400, 20); // the same size: still a size message
        bar.SetPos(25);
        EXPECT_EQ(s.ItemRepaintCount(kBarId), afterFirst + 2);
    });
}

TEST_F(TextProgress, AWindowTextReplacesThePercentageUntilItIsEmptiedAgain)
{
    Show([](Screen& s, CTextProgressCtrl& bar) {
        bar.SetPos(50);
        s.PaintItem(kBarId);
        const int invalidations = s.ItemInvalidationCount(kBarId);

        bar.SetWindowText(L"Extracting file,please wait...");
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations + 1);
        EXPECT_TRUE(s.ItemNeedsPaint(kBarId));
        // The one repaint counted here is from SetPos(50), which paints at once. A new text only
        // marks the bar as needing paint, so a caller that does not return to its message loop
        // will not see it.
        EXPECT_EQ(s.ItemRepaintCount(kBarId), 1) << "invalidated only; the message loop paints it";
        EXPECT_EQ(bar.GetWindowText(), L"Extracting file,please wait...");
        EXPECT_EQ(s.Text(kBarId), L"Extracting file,please wait...");
        // Besides checking both texts, this paint clears the pending invalidation, which the next
        // check for a valid bar depends on.
        for (const DrawOp& text : Texts(s.PaintItem(kBarId))) {
            EXPECT_EQ(text.text, L"Extracting file,please wait...");
        }

        bar.SetWindowText(L"Extracting file,please wait...");
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations + 1) << "the same text does not repaint";
        EXPECT_FALSE(s.ItemNeedsPaint(kBarId));

        bar.SetWindowText(L"EXTRACTING FILE,PLEASE WAIT...");
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations + 2) << "compared case-sensitively";

        // An empty text means "show the percentage". The position was kept while the text covered
        // it, so "50%" returns without another SetPos.
        bar.SetWindowText(L"");
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations + 3);
        EXPECT_EQ(bar.GetWindowText(), L"");
        for (const DrawOp& text : Texts(s.PaintItem(kBarId))) {
            EXPECT_EQ(text.text, L"50%");
        }
    });
}

// The position is still 0 here, so the painted "40%" can only be part of the text. Setting and
// reading through the dialog reach the same text as the bar's own methods.
TEST_F(TextProgress, TheDialogsItemTextGoesThroughTheBar)
{
    Show([this](Screen& s, CTextProgressCtrl& bar) {
        dialog.SetDlgItemText(kBarId, L"Processing completed 40%");
        EXPECT_EQ(bar.GetWindowText(), L"Processing completed 40%");
        EXPECT_EQ(dialog.GetDlgItemText(kBarId), L"Processing completed 40%");
        EXPECT_EQ(Texts(s.PaintItem(kBarId)).at(0).text, L"Processing completed 40%");
    });
}

// Null is compared as an empty string. On a bar without text nothing changes and nothing is
// invalidated; after "abc" it is a real change, so the count rises by two, one for each change.
TEST_F(TextProgress, ANullTextCountsAsEmpty)
{
    Show([](Screen& s, CTextProgressCtrl& bar) {
        const int invalidations = s.ItemInvalidationCount(kBarId);
        EXPECT_EQ(s.SendSetText(kBarId, nullptr), 1) << "the default procedure's answer";
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations) << "empty already";

        bar.SetWindowText(L"abc");
        EXPECT_EQ(s.SendSetText(kBarId, nullptr), 1);
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations + 2);
        EXPECT_EQ(bar.GetWindowText(), L"");
    });
}

struct CapacityCase {
    const char* name;
    // Counts characters including the terminator, while copied leaves the terminator out: capacity
    // 5 gives 4 characters, "50 p".
    std::size_t capacity;
    long long copied;
    std::wstring buffer; // '#' where nothing was written
};

class GetTextCapacities : public TextProgress, public ::testing::WithParamInterface<CapacityCase> {};

// The text has 10 characters, so 11 is the smallest capacity that holds it whole. At capacity 0
// nothing may be written, not even the terminator.
TEST_P(GetTextCapacities, CopyAtMostCapacityLessOneAndATerminator)
{
    Show([](Screen& s, CTextProgressCtrl& bar) {
        bar.SetWindowText(L"50 percent");
        const Screen::GetTextReply reply = s.SendGetText(kBarId, GetParam().capacity);
        EXPECT_EQ(reply.result, GetParam().copied);
        EXPECT_EQ(std::wstring(reply.buffer.begin(), reply.buffer.end()), GetParam().buffer);
    });
}

// The terminator is appended as a character because a wstring built from a plain literal ends at
// the first null and would lose it. In the roomy case the three marks show that the rest of the
// buffer is left alone.
INSTANTIATE_TEST_SUITE_P(Buffers, GetTextCapacities,
                         ::testing::Values(CapacityCase{"none", 0, 0, L""},
                                           CapacityCase{"terminator_only", 1, 0, std::wstring(1, L'\0')},
                                           CapacityCase{"short", 5, 4, std::wstring(L"50 p") + L'\0'},
                                           CapacityCase{"one_short", 10, 9, std::wstring(L"50 percen") + L'\0'},
                                           CapacityCase{"exact", 11, 10, std::wstring(L"50 percent") + L'\0'},
                                           CapacityCase{"roomy", 14, 10, std::wstring(L"50 percent") + L'\0' + L"###"}),
                         [](const ::testing::TestParamInfo<CapacityCase>& info) { return info.param.name; });

TEST_F(TextProgress, ShowTextInvalidatesOnlyWhenTheSettingChanges)
{
    // There is no window to invalidate yet. The setting is held in the bar object and takes effect
    // at the first paint.
    dialog.m_ctrlProgress.SetShowText(false); // before the window: stored only
    Show([](Screen& s, CTextProgressCtrl& bar) {
        EXPECT_TRUE(Texts(s.PaintItem(kBarId)).empty());
        // Hiding the text leaves the fills as they are; only the two text operations drop out.
        EXPECT_EQ(Fills(s.PaintItem(kBarId)).size(), 2u);
        const int invalidations = s.ItemInvalidationCount(kBarId);

        bar.SetShowText(false);
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations);
        bar.SetShowText(true);
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations + 1);
        EXPECT_TRUE(s.ItemNeedsPaint(kBarId));
        EXPECT_EQ(Texts(s.PaintItem(kBarId)).size(), 2u);
        bar.SetShowText(false);
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), invalidations + 2);
    });
}

// New ranges and colours are only stored and show at the next paint. Code that changes them while
// the bar is visible must follow with something that repaints, such as a SetPos that changes the
// filled width.
TEST_F(TextProgress, SettersOtherThanPositionAndTextDoNotRepaint)
{
    Show([](Screen& s, CTextProgressCtrl& bar) {
        bar.SetRange(0, 10);
        bar.SetBarColor(ui::Rgb(9, 9, 9));
        bar.SetBkColor(ui::Rgb(8, 8, 8));
        bar.SetTextColor(ui::Rgb(7, 7, 7));
        EXPECT_EQ(s.ItemInvalidationCount(kBarId), 0);
        EXPECT_EQ(s.ItemRepaintCount(kBarId), 0);
        EXPECT_FALSE(s.ItemNeedsPaint(kBarId));
    });
}

struct BindingCase {
    const char* name;
    int id;
};

class Bindings : public TextProgress, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(Bindings, TheBarBindsOnlyToAProgressBar)
{
    Show([this](Screen& s, CTextProgressCtrl& bar) {
        EXPECT_TRUE(dialog.m_bBound);
        // The dialog has already bound the bar to its progress bar. A second attempt releases that
        // binding first and does not restore it on failure, so a failed call leaves the bar
        // without a window.
        EXPECT_FALSE(bar.SubclassDlgItem(GetParam().id, dialog));
        EXPECT_FALSE(bar.HasWindow()) << "the earlier binding was let go";
        EXPECT_TRUE(s.PaintItem(kBarId).systemPainted) << "the bar paints itself again";
    });
}

// The rows cover a control that exists but is of another kind as well as an id that finds no
// control; both must fail in the same way.
INSTANTIATE_TEST_SUITE_P(WrongControls, Bindings,
                         ::testing::Values(BindingCase{"push_button", kButtonId}, BindingCase{"no_such_id", 999},
                                           BindingCase{"static_id", ui::kNoId}),
                         [](const ::testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

} // namespace
