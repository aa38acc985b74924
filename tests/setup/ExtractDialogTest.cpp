// The extraction dialog: cycles of 200 ticks until the worker is done, texts from
// the "version" catalog beside the program in the chosen language.

#include "setup/ExtractDialog.h"
#include "support/PayloadWorld.h"
#include "support/ScreenChecks.h"

namespace {

using testing_support::ExpectEnterAndEscapeIgnored;
using testing_support::PayloadWorld;
using testing_support::Screen;
using ui::headless::DrawOp;

// The English section lacks Extract_info while the Traditional Chinese one has both keys, so an
// English run shows the caption beside the bar text the dialog falls back on.
class ExtractDialog : public PayloadWorld {
protected:
    ExtractDialog()
    {
        WriteUtf16Catalog(std::wstring(kSetupFolder) + L"version", LR"([English]
Extract_file=Extract file
[Traditional Chinese]
Extract_file=解壓縮檔案
Extract_info=正在解壓縮檔案，請稍候...
)");
    }

    // Width of the bar's filled part as the user sees it now.
    static int FilledWidth(Screen& s)
    {
        // The first fill painted is taken as the filled part. With no fill at all the result is
        // -1, which no expected width can equal, so a bar that was not painted fails the check.
        const auto fills = s.PaintItem(IDC_EXTRACT_PROGRESS).Ops(DrawOp::Kind::Fill);
        return fills.empty() ? -1 : fills.front().rect.Width();
    }

    // DoModal plays the step queued with ui.Then, so a test queues its step before it calls this.
    int Run()
    {
        CExtractDlg dlg;
        return dlg.DoModal();
    }
};

TEST_F(ExtractDialog, AWorkerDoneInTheFirstCycleClosesItOnTick201WithAFullBar)
{
    ui.Then(IDD_EXTRACT, [](Screen& s) {
        const int barWidth = s.ItemSize(IDC_EXTRACT_PROGRESS).cx;
        s.Advance(Ticks(1));
        // The product comes before the integer division: 1 / 200 on its own would be 0, while a
        // bar 300 wide gives 300 * 1 / 200 = 1.
        EXPECT_EQ(FilledWidth(s), barWidth * 1 / 200);
        g_bPayloadReady = 1;
        s.Advance(Ticks(199));
        EXPECT_FALSE(s.Ended()) << "the flag counts only at the end of a cycle";
        EXPECT_EQ(FilledWidth(s), barWidth);
        s.Advance(Ticks(1));
        EXPECT_TRUE(s.Ended());
    });
    EXPECT_EQ(Run(), ui::kIdOk);
    // The closing tick starts no new cycle: the position stays at 200 instead of going back to 1.
    EXPECT_EQ(g_nExtractTicks, 200);
}

TEST_F(ExtractDialog, AWorkerDoneBetweenTicks250And251ClosesItOnTick401)
{
    ui.Then(IDD_EXTRACT, [](Screen& s) {
        const int barWidth = s.ItemSize(IDC_EXTRACT_PROGRESS).cx;
        s.Advance(Ticks(201));
        EXPECT_EQ(g_nExtractTicks, 1) << "a new cycle starts at position 1";
        EXPECT_EQ(FilledWidth(s), barWidth * 1 / 200);
        // 201 + 49 = 250 ticks have passed when the flag is set. The next 150 end the second cycle
        // at tick 400, and tick 401 sees the flag and closes the dialog.
        s.Advance(Ticks(49));
        g_bPayloadReady = 1;
        s.Advance(Ticks(150));
        EXPECT_FALSE(s.Ended());
        EXPECT_EQ(FilledWidth(s), barWidth);
        s.Advance(Ticks(1));
        EXPECT_TRUE(s.Ended());
    });
    EXPECT_EQ(Run(), ui::kIdOk);
}

TEST_F(ExtractDialog, WithoutTheWorkerItCyclesForAsLongAsItIsOpen)
{
    ui.Then(IDD_EXTRACT, [](Screen& s) {
        // Tick 201 puts the position back to 1, so every further 200 ticks end at 200 again. After
        // the fifth round 1000 ticks have passed.
        for (int cycle = 0; cycle < 5; ++cycle) {
            s.Advance(Ticks(200));
            EXPECT_EQ(g_nExtractTicks, 200);
            EXPECT_FALSE(s.Ended());
        }
        s.Advance(Ticks(1));
        EXPECT_EQ(g_nExtractTicks, 1);
        s.CloseBox();
        EXPECT_TRUE(s.Ended());
    });
    EXPECT_EQ(Run(), ui::kIdCancel);
}

TEST_F(ExtractDialog, EnterAndEscapeDoNothingAndTheButtonsStayDisabled)
{
    ui.Then(IDD_EXTRACT, [](Screen& s) {
        ExpectEnterAndEscapeIgnored(s);
        // With Enter and Escape ignored and these buttons disabled, the close box is the way left
        // for the user to end the dialog, and it returns kIdCancel.
        for (const int id : {IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_CANCEL}) {
            EXPECT_FALSE(s.ItemEnabled(id)) << id;
        }
        s.CloseBox();
    });
    EXPECT_EQ(Run(), ui::kIdCancel);
}

// The caption holds 31 characters and the bar's text 63: a longer catalog text
// shows cut to that, in the dialog that reads it.
TEST_F(ExtractDialog, CutsTheCaptionTo31AndTheBarTextTo63Characters)
{
    // 80 characters exceed both limits, so one text shows the cut at 31 and the one at 63.
    const std::wstring longText(80, L'x');
    WriteUtf16Catalog(std::wstring(kSetupFolder) + L"version",
                      L"[English]\nExtract_file=" + longText + L"\nExtract_info=" + longText + L"\n");
    ui.Then(IDD_EXTRACT, [&longText](Screen& s) {
        EXPECT_EQ(s.Caption(), longText.substr(0, 31));
        s.Advance(Ticks(1));
        EXPECT_EQ(s.Text(IDC_EXTRACT_PROGRESS), longText.substr(0, 63));
        s.CloseBox();
    });
    Run();
}

struct LanguageTexts {
    int language;
    std::wstring caption;
    std::wstring barText;
};

class ExtractDialogTexts : public ExtractDialog, public ::testing::WithParamInterface<LanguageTexts> {};

TEST_P(ExtractDialogTexts, ComeFromTheSectionOfTheChosenLanguage)
{
    // The language is set before the dialog opens, because the caption is checked before the first
    // tick.
    g_nLanguage = GetParam().language;
    ui.Then(IDD_EXTRACT, [](Screen& s) {
        EXPECT_EQ(s.Caption(), GetParam().caption);
        s.Advance(Ticks(1));
        EXPECT_EQ(s.Text(IDC_EXTRACT_PROGRESS), GetParam().barText);
        const auto texts = s.PaintItem(IDC_EXTRACT_PROGRESS).Ops(DrawOp::Kind::Text);
        // The text is painted over the filled and the unfilled part, hence two operations. The
        // assertion also keeps texts[0] below from reading an empty list.
        ASSERT_EQ(texts.size(), 2u) << "drawn once over each part of the bar";
        EXPECT_EQ(texts[0].text, GetParam().barText);
        s.CloseBox();
    });
    Run();
}

// Number 3 selects the Traditional Chinese section. Numbers 1 and 7 find no section of their own
// and end with the same texts as English, 0.
INSTANTIATE_TEST_SUITE_P(Languages, ExtractDialogTexts,
                         ::testing::Values(LanguageTexts{3, L"解壓縮檔案", L"正在解壓縮檔案，請稍候..."},
                                           LanguageTexts{0, L"Extract file", L"Extracting file,please wait..."},
                                           LanguageTexts{1, L"Extract file",
                                                         L"Extracting file,please wait..."} /* section missing */,
                                           LanguageTexts{7, L"Extract file", L"Extracting file,please wait..."}));

} // namespace
