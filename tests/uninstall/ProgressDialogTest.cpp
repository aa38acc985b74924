// The uninstaller's progress dialog on its own: its line and green bar, the
// text and position of each tick, and its end on the tick after the last.

#include "support/UninstallWorld.h"
#include "uninstall/ProgressDialog.h"

namespace {

using namespace uninstall;
using namespace testing_support;
using ui::headless::DrawOp;

class UninstallProgress : public UninstallWorld {
protected:
    int Run(const ui::headless::Step& step)
    {
        CProgressDlg dlg;
        ui.Then(IDD_PROGRESS, step);
        return dlg.DoModal();
    }
    static int FilledWidth(Screen& s)
    {
        const auto fills = s.PaintItem(IDC_PROGRESS).Ops(DrawOp::Kind::Fill);
        return fills.empty() ? -1 : fills.front().rect.Width();
    }
};

TEST_F(UninstallProgress, ShowsItsLineAndAnEmptyGreenBarBeforeTheFirstTick)
{
    Run([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"");
        EXPECT_EQ(s.Text(IDC_DELETING), L"Deleting DVR files ...");
        const auto fills = s.PaintItem(IDC_PROGRESS).Ops(DrawOp::Kind::Fill);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].rect.Width(), 0);
        EXPECT_EQ(fills[0].color, ui::Rgb(0, 200, 0));
        EXPECT_EQ(fills[1].color, ui::Rgb(255, 255, 255));
        s.Advance(Ticks(1) - 1);
        EXPECT_EQ(g_nProgressTicks, 0) << "the timer runs every 10 milliseconds";
        s.Advance(1);
        EXPECT_EQ(g_nProgressTicks, 1);
        s.Advance(Ticks(200));
    });
}

struct Tick {
    int tick;
    std::wstring text;
};

class UninstallProgressTicks : public UninstallProgress, public ::testing::WithParamInterface<Tick> {};

TEST_P(UninstallProgressTicks, SetTheTextAndThePosition)
{
    Run([](Screen& s) {
        const int width = s.ItemSize(IDC_PROGRESS).cx;
        s.Advance(Ticks(static_cast<unsigned>(GetParam().tick)));
        EXPECT_EQ(s.Text(IDC_PROGRESS), GetParam().text);
        EXPECT_EQ(FilledWidth(s), width * GetParam().tick / 200);
        const auto texts = s.LastItemPaint(IDC_PROGRESS).Ops(DrawOp::Kind::Text);
        ASSERT_EQ(texts.size(), 2u) << "drawn once over each part of the bar";
        EXPECT_EQ(texts[1].text, GetParam().text);
        EXPECT_EQ(texts[1].color, ui::Rgb(0, 200, 0));
        EXPECT_FALSE(s.Ended());
        s.Advance(Ticks(201));
    });
}

INSTANTIATE_TEST_SUITE_P(Ticks, UninstallProgressTicks,
                         ::testing::Values(Tick{1, L"Processing completed 0%"}, Tick{2, L"Processing completed 1%"},
                                           Tick{3, L"Processing completed 1%"}, Tick{4, L"Processing completed 2%"},
                                           Tick{101, L"Processing completed 50%"},
                                           Tick{198, L"Processing completed 99%"},
                                           Tick{199, L"Processing completed 99%"},
                                           Tick{200, L"Processing completed 100%"}));

TEST_F(UninstallProgress, ClosesItselfOnTick201AndStartsTheCountAgain)
{
    const int result = Run([](Screen& s) {
        s.Advance(Ticks(200));
        EXPECT_FALSE(s.Ended());
        EXPECT_EQ(g_nProgressTicks, 200);
        s.Advance(Ticks(1));
        EXPECT_TRUE(s.Ended());
    });
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(g_nProgressTicks, 0);
}

} // namespace
