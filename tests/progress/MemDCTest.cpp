// The off-screen drawing context: it draws into a bitmap in the target's
// coordinates and copies the clip box back once, or draws straight on a target
// that cannot take a bitmap.

#include "progress/MemDC.h"
#include "support/BarWorld.h"
#include "ui/headless/Recording.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using ui::headless::RecordingContext;
using namespace testing_support;

// The off-screen context on its own, over a recording of a window whose part
// being painted is not at the origin.
class MemoryContext : public ::testing::Test {
protected:
    // The box is 40 by 20 pixels and starts at (10, 5), so an offset that is dropped or added
    // twice shows up in the expected numbers; at the origin both would go unnoticed.
    static constexpr PixelRect kClipBox{10, 5, 50, 25};
    PaintRecord record;
};

TEST_F(MemoryContext, DrawsInTheTargetsCoordinatesAndCopiesTheClipBoxBackOnce)
{
    {
        // The inner block matters: dc is destroyed before window at its closing brace, and that is
        // when the copy back and the clean-up are recorded. The record belongs to the fixture, so
        // it can still be read afterwards.
        RecordingContext window(record, kClipBox);
        CMemDC dc(window);
        EXPECT_EQ(dc.GetClipBox(), kClipBox) << "the window origin maps the bitmap onto the clip box";
        dc.FillSolidRect({0, 0, 100, 100}, ui::Rgb(1, 2, 3));
        EXPECT_TRUE(record.Ops(Kind::Copy).empty()) << "nothing reaches the window before the end";
    }
    std::vector<std::pair<int, Kind>> steps;
    for (const DrawOp& op : record.ops) {
        steps.emplace_back(op.surface, op.kind);
    }
    // Each pair is the surface and the operation, 0 being the window and 1 the memory context. The
    // order is the point: the copy needs the bitmap still selected, and the bitmap is deleted
    // last, once no context holds it.
    EXPECT_EQ(steps, (std::vector<std::pair<int, Kind>>{{0, Kind::CreateContext},
                                                        {0, Kind::CreateBitmap},
                                                        {1, Kind::SelectBitmap},
                                                        {1, Kind::WindowOrigin},
                                                        {1, Kind::Fill},
                                                        {0, Kind::Copy},
                                                        {1, Kind::SelectBitmap},
                                                        {1, Kind::DeleteContext},
                                                        {0, Kind::DeleteBitmap}}));
    // The bitmap has the clip box's size but its own origin: 50 - 10 = 40 wide and 25 - 5 = 20
    // high.
    const DrawOp bitmap = record.Ops(Kind::CreateBitmap).at(0);
    EXPECT_EQ(bitmap.rect, (PixelRect{0, 0, 40, 20}));
    const std::vector<DrawOp> selects = record.Ops(Kind::SelectBitmap);
    EXPECT_EQ(selects[0].bitmap, bitmap.bitmap);
    EXPECT_EQ(selects[0].previous, ui::headless::kStockBitmap);
    EXPECT_EQ(selects[1].bitmap, ui::headless::kStockBitmap) << "the old bitmap goes back before the context goes";
    EXPECT_EQ(record.Ops(Kind::DeleteBitmap).at(0).bitmap, bitmap.bitmap);
    // With this origin the point (10, 5) lands on the bitmap's pixel (0, 0), so callers can go on
    // using window coordinates.
    const DrawOp origin = record.Ops(Kind::WindowOrigin).at(0);
    EXPECT_EQ(origin.x, 10);
    EXPECT_EQ(origin.y, 5);
    ExpectCopiedBack(record.Ops(Kind::Copy).at(0), kClipBox, 10, 5);
}

struct DirectCase {
    const char* name;
    RecordingContext::Options options;
};

class DirectDrawing : public MemoryContext, public ::testing::WithParamInterface<DirectCase> {};

// The calls are those a caller would make on the bitmap, which shows that drawing code need not
// know which way was taken.
TEST_P(DirectDrawing, GoesStraightToTheTargetWithoutABitmap)
{
    {
        RecordingContext target(record, kClipBox, GetParam().options);
        CMemDC dc(target);
        dc.FillSolidRect({10, 5, 20, 25}, ui::Rgb(1, 2, 3));
        dc.SetTextColor(ui::Rgb(4, 5, 6));
        dc.DrawFormattedText(L"x", kClipBox, kCentredLine);
    }
    // This one is an ASSERT because the next lines index into the list.
    ASSERT_EQ(record.DrawnOnWindow().size(), 2u);
    EXPECT_EQ(record.DrawnOnWindow()[0].rect, (PixelRect{10, 5, 20, 25}));
    // The colour was set through dc, so seeing it on the text shows that state changes reach the
    // target as well as drawing calls do.
    EXPECT_EQ(record.DrawnOnWindow()[1].color, ui::Rgb(4, 5, 6));
    EXPECT_TRUE(record.Ops(Kind::Copy).empty());
    EXPECT_TRUE(record.Ops(Kind::CreateBitmap).empty());
    EXPECT_TRUE(record.Ops(Kind::DeleteBitmap).empty());
}

// Two separate reasons lead to direct drawing, a printer as target and a failed off-screen set-up,
// and each is tried with the other switched off.
INSTANTIATE_TEST_SUITE_P(Targets, DirectDrawing,
                         ::testing::Values(DirectCase{"printer", {.printer = true, .offscreenFails = false}},
                                           DirectCase{"no_drawing_resources_left",
                                                      {.printer = false, .offscreenFails = true}}),
                         [](const ::testing::TestParamInfo<DirectCase>& info) { return info.param.name; });

} // namespace
