// The copy progress page: 200 paced ticks from 0% to 100%, closing on the
// 201st; the close box asks whether to leave setup.

#include "setup/CopyDialog.h"
#include "setup/PageResult.h"
#include "support/PageWorld.h"

namespace {

using testing_support::PageWorld;
using testing_support::Screen;
using ui::headless::DrawOp;
using ui::headless::kMessageBox;

// Ticks of the page's 3-millisecond timer.
constexpr unsigned Ticks(unsigned count) { return count * 3; }

// Compared character by character, with no blank after the comma.
constexpr std::wstring_view kLeaveQuestion = L"Setup isn't complete,are you sure exit setup program?";

class CopyPage : public PageWorld {
protected:
    // For a page shown without a question in between; the step has to bring it to its end. Tests
    // of the close box queue their steps with ui.Then and call DoModal themselves.
    int Show(const ui::headless::Step& step) { return ShowPage(page, IDD_COPY, step); }

    // Width of the bar's filled part as the user sees it now.
    static int FilledWidth(Screen& s)
    {
        // The first fill painted is taken as the filled part. -1 marks a bar painted without any
        // fill, which a width of 0 would hide.
        const auto fills = s.PaintItem(IDC_COPY_PROGRESS).Ops(DrawOp::Kind::Fill);
        return fills.empty() ? -1 : fills.front().rect.Width();
    }

    CCopyDialog page;
};

TEST_F(CopyPage, CountsFromZeroToAHundredPercentInTwoHundredTicksAndClosesOnTheNext)
{
    EXPECT_EQ(page.m_nPageResult, PageResult::None) << "the value at construction";
    const int result = Show([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"copy file");
        const int barWidth = s.ItemSize(IDC_COPY_PROGRESS).cx;
        s.Advance(Ticks(1));
        // One blank ends the catalog text, one comes from the format.
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"Processing completed  0%");
        // One tick of 200 fills 1/200 of the width while the text still rounds 0.5% down to 0%.
        EXPECT_EQ(FilledWidth(s), barWidth * 1 / 200);
        s.Advance(Ticks(1));
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"Processing completed  1%");
        s.Advance(Ticks(1));
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"Processing completed  1%");
        // 3 + 96 = 99 ticks: 49.5% shows as 49%.
        s.Advance(Ticks(96));
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"Processing completed  49%");
        // 99 + 101 = 200 ticks: the full bar stays on screen for one tick more before the page
        // closes.
        s.Advance(Ticks(101));
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"Processing completed  100%");
        EXPECT_EQ(FilledWidth(s), barWidth);
        EXPECT_EQ(g_nCopyTicks, 200);
        EXPECT_FALSE(s.Ended());
        s.Advance(Ticks(1));
        EXPECT_TRUE(s.Ended());
    });
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(page.m_nPageResult, PageResult::Next);
    EXPECT_EQ(g_nCopyTicks, 0) << "a completed display starts the count again";
}

TEST_F(CopyPage, ACatalogTextWithoutTrailingBlankGetsOneBlankBeforeTheNumber)
{
    UseCatalog(L"portuguese", L"[portuguese]\nProcessing_completed=Concluído\nCOPY_FILE=Cópia de dados\n");
    Show([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Cópia de dados");
        // Five ticks are 2.5%, shown as 2%.
        s.Advance(Ticks(5));
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"Concluído 2%");
        // 5 + 196 = 201 ticks, the one that closes the page and lets Show return.
        s.Advance(Ticks(196));
    });
}

// The text before the percentage holds 63 characters: a longer catalog text
// shows cut to that, the percentage still after it.
TEST_F(CopyPage, CutsTheTextBeforeThePercentageTo63Characters)
{
    const std::wstring longText(80, L'y');
    UseCatalog(L"english", L"[english]\nProcessing_completed=" + longText + L"\n");
    Show([&longText](Screen& s) {
        s.Advance(Ticks(200));
        // Of the 80 characters 17 are cut; the blank from the format does not count towards the
        // 63.
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), longText.substr(0, 63) + L" 100%");
        s.Advance(Ticks(1));
    });
}

TEST_F(CopyPage, TheDemoCatalogsQuotedTextKeepsItsBlank)
{
    // The quotes keep the blank at the end of the value, so together with the one from the format
    // two stand before the number.
    UseCatalog(L"simplified", L"[simplified]\nProcessing_completed=\"已完成 \"\n");
    Show([](Screen& s) {
        s.Advance(Ticks(200));
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"已完成  100%");
        s.Advance(Ticks(1));
    });
}

TEST_F(CopyPage, EnterAndEscapeDoNothingAndTheButtonsStayDisabledThroughout)
{
    Show([](Screen& s) {
        // The keys are pressed at 0, 50, 100 and 150 ticks. Four rounds come to 200, so the page
        // is still open after the loop and one tick more closes it.
        for (int step = 0; step < 4; ++step) {
            s.PressKey(ui::kVkReturn);
            s.PressKey(ui::kVkEscape);
            for (const int id : {IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_CANCEL}) {
                EXPECT_FALSE(s.ItemEnabled(id)) << id;
            }
            s.Advance(Ticks(50));
        }
        EXPECT_FALSE(s.Ended());
        s.Advance(Ticks(1));
    });
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(page.m_nPageResult, PageResult::Next);
}

TEST_F(CopyPage, CloseBoxThenCancelResumesWhereItStoodAndCompletes)
{
    ui.Then(IDD_COPY, [](Screen& s) {
        s.Advance(Ticks(50));
        s.CloseBox();
    });
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Warning");
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), kLeaveQuestion);
        // 500 ticks would finish the display more than twice over if the timer still counted.
        s.Advance(Ticks(500));
        EXPECT_EQ(g_nCopyTicks, 50) << "the display stands still while the question is open";
        s.Click(ui::kIdCancel);
    });
    ui.Then(IDD_COPY, [this](Screen& s) {
        // The result is Next already while the page goes on, so it does not tell whether the
        // display is over.
        EXPECT_EQ(page.m_nPageResult, PageResult::Next);
        s.Advance(Ticks(1));
        // The 51st tick: 25.5%, shown as 25%.
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"Processing completed  25%");
        s.Advance(Ticks(49));
        s.CloseBox(); // a second time stops it the same way
    });
    ui.Then(kMessageBox, [](Screen& s) {
        s.Advance(Ticks(500));
        EXPECT_EQ(g_nCopyTicks, 100);
        s.Click(ui::kIdCancel);
    });
    ui.Then(IDD_COPY, [](Screen& s) {
        // 100 + 100 = 200 ticks, counted across both interruptions, so the page is still open.
        s.Advance(Ticks(100));
        EXPECT_FALSE(s.Ended());
        s.Advance(Ticks(1));
        EXPECT_TRUE(s.Ended());
    });
    // One DoModal call covers the three stretches of the display and both questions.
    EXPECT_EQ(page.DoModal(), ui::kIdOk);
    EXPECT_EQ(page.m_nPageResult, PageResult::Next);
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].type, ui::kMbOkCancel | ui::kMbIconWarning);
    EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, IDD_COPY);
}

TEST_F(CopyPage, ClosingTheQuestionByItsOwnCloseBoxAlsoResumes)
{
    ui.Then(IDD_COPY, [](Screen& s) {
        s.Advance(Ticks(10));
        s.CloseBox();
    });
    ui.Then(kMessageBox, [](Screen& s) { s.CloseBox(); });
    // The ticks before the question still count: 10 + 191 = 201.
    ui.Then(IDD_COPY, [](Screen& s) { s.Advance(Ticks(191)); });
    EXPECT_EQ(page.DoModal(), ui::kIdOk);
    EXPECT_EQ(page.m_nPageResult, PageResult::Next);
}

TEST_F(CopyPage, CloseBoxThenOkLeavesAtOnceAndKeepsTheCount)
{
    ui.Then(IDD_COPY, [](Screen& s) {
        s.Advance(Ticks(120));
        s.CloseBox();
    });
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    EXPECT_EQ(page.DoModal(), ui::kIdOk);
    // DoModal returns kIdOk here as it does after a completed display, so a caller has to read
    // m_nPageResult to tell the two apart.
    EXPECT_EQ(page.m_nPageResult, PageResult::Leave);
    EXPECT_EQ(g_nCopyTicks, 120);
}

TEST_F(CopyPage, ASecondDisplayStartsAgainFromZero)
{
    Show([](Screen& s) { s.Advance(Ticks(201)); });
    Show([](Screen& s) {
        // The same page object is shown again; its first tick must give 0% as in the first
        // display, not go on from 100%.
        s.Advance(Ticks(1));
        EXPECT_EQ(s.Text(IDC_COPY_PROGRESS), L"Processing completed  0%");
        EXPECT_EQ(FilledWidth(s), s.ItemSize(IDC_COPY_PROGRESS).cx / 200);
        s.Advance(Ticks(200));
    });
    EXPECT_EQ(page.m_nPageResult, PageResult::Next);
}

} // namespace
