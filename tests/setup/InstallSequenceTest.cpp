// The three install sequences as state tables: what the user does on each page
// (Back, Cancel, the close box, leaving or staying on the copy page), how the
// menu ends, which pages showed, and whether the product was installed.

#include "setup/Products.h"
#include "support/InstallWorld.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
using ui::headless::kMessageBox;

// What the user does on one page.
enum class Act {
    Next,
    Back,     // the page's own "< Back"
    Cancel,   // leave setup
    CloseBox, // the destination page's close box
    CopyCompletes,
    CopyLeaves,             // the close box, then OK in the question
    CopyStaysThenCompletes, // the close box, then Cancel in the question
    Finish,
};

struct Click {
    int page;
    Act act;
};

struct SequenceCase {
    const char* name;
    int product;
    std::vector<Click> clicks;
    // kIdCancel: the menu showed again and the user closed it; kIdOk: the
    // user left setup on a page and the menu ended with it.
    int menuResult;
    std::vector<int> pagesShown;
    bool installed;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

// What a completed install of each product leaves, checked when its finish
// page shows and after the menu ended.
struct ProductMarks {
    const wchar_t* folder;
    const wchar_t* copied;          // a file in place before the finish page shows
    std::string origin;             // its payload file
    const wchar_t* desktopShortcut; // made before the finish page; null: none
    // What "Finish" has the shell run, in order: the registration command and
    // the program.
    std::vector<std::wstring> started;
};

ProductMarks MarksOf(int product)
{
    switch (product) {
    case kProductRecorder:
        return {L"c:\\dvr", L"C:\\dvr\\dvr.exe", "dvr/dvr.exe", L"\\dvr.lnk", {L"\\run.cmd", L"\\dvr.exe"}};
    case kProductClient:
        return {L"c:\\lumaris", L"C:\\lumaris\\readme.txt", "lumaris/readme.txt", L"\\lumaris.lnk", {L"\\Lumaris.exe"}};
    default:
        return {L"c:\\orvanta", L"C:\\orvanta\\orvanta.ocx", "orvanta/English/orvanta.ocx", nullptr, {L"\\run.cmd"}};
    }
}

class InstallSequence : public InstallWorld, public ::testing::WithParamInterface<SequenceCase> {
protected:
    InstallSequence()
    {
        AddRecorderPayload(); // brings the browser control's files of every language
        AddClientPayload();
    }

    void Queue(const Click& click)
    {
        const int back = click.page == IDD_DIR ? IDC_DIR_BACK : IDC_PAGE_BACK;
        switch (click.act) {
        case Act::Next:
            OnPage(click.page, ui::kIdOk);
            break;
        case Act::Back:
            OnPage(click.page, back);
            break;
        case Act::Cancel:
            OnPage(click.page, ui::kIdCancel);
            break;
        case Act::CloseBox:
            ui.Then(click.page, [](Screen& s) { s.CloseBox(); });
            break;
        case Act::CopyCompletes:
            CopyPageCompletes();
            break;
        case Act::CopyLeaves:
            CopyPageLeaves();
            break;
        case Act::CopyStaysThenCompletes:
            ui.Then(IDD_COPY, [](Screen& s) {
                s.Advance(Ticks(20));
                s.CloseBox();
            });
            ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdCancel); });
            ui.Then(IDD_COPY, [](Screen& s) {
                s.Advance(Ticks(200));
                EXPECT_TRUE(s.Ended());
            });
            break;
        case Act::Finish:
            FinishOnceInstalled();
            break;
        }
    }

    // Everything is in place before the finish page shows, and nothing is
    // registered or started before "Finish".
    void FinishOnceInstalled()
    {
        const ProductMarks marks = MarksOf(GetParam().product);
        ui.Then(IDD_FINISH, [this, marks](Screen& s) {
            EXPECT_FALSE(menu.IsWindowVisible()) << "the menu is hidden during a sequence";
            EXPECT_EQ(ContentsOf(marks.copied), Origin(marks.origin));
            if (marks.desktopShortcut != nullptr) {
                EXPECT_NE(machine.shell.LinkAt(kDesktop + marks.desktopShortcut), nullptr);
            }
            EXPECT_TRUE(machine.shell.executed.empty()) << "nothing registered or started before Finish";
            s.Click(ui::kIdCancel);
        });
    }
};

TEST_P(InstallSequence, EndsTheMenuAsThePagesWereLeft)
{
    const SequenceCase& c = GetParam();
    const ProductMarks marks = MarksOf(c.product);
    StartOnMenu(ProductOf(c.product).menuButton);
    for (const Click& click : c.clicks) {
        Queue(click);
    }
    if (c.menuResult == ui::kIdCancel) {
        MenuShownAgainAndClosed();
    }

    EXPECT_EQ(RunMenu(), c.menuResult);
    EXPECT_EQ(PagesShown(), c.pagesShown);
    EXPECT_FALSE(machine.files.Exists(WorkFolder())) << "the menu's end removes the work folder";
    if (c.installed) {
        EXPECT_EQ(ContentsOf(marks.copied), Origin(marks.origin));
        ASSERT_EQ(machine.shell.executed.size(), marks.started.size());
        for (std::size_t i = 0; i < marks.started.size(); ++i) {
            EXPECT_TRUE(machine.shell.executed[i].file.ends_with(marks.started[i]))
                << Narrow(machine.shell.executed[i].file);
        }
    } else {
        ExpectNothingInstalledIn(marks.folder);
        EXPECT_TRUE(machine.system.runs.empty());
    }
}

// The pages, shown in the order of each sequence.
constexpr int kDir = IDD_DIR;
constexpr int kRecord = IDD_RECORD;
constexpr int kCopy = IDD_COPY;
constexpr int kFinish = IDD_FINISH;
constexpr int kMenuAgain = ui::kIdCancel;
constexpr int kMenuEnded = ui::kIdOk;

INSTANTIATE_TEST_SUITE_P(
    Pages, InstallSequence,
    ::testing::Values(
        // The recorder: destination, record drive, copy and finish pages.
        SequenceCase{"recorder_back_on_destination", kProductRecorder, {{kDir, Act::Back}}, kMenuAgain, {kDir}, false},
        SequenceCase{
            "recorder_cancel_on_destination", kProductRecorder, {{kDir, Act::Cancel}}, kMenuEnded, {kDir}, false},
        SequenceCase{
            "recorder_close_box_on_destination", kProductRecorder, {{kDir, Act::CloseBox}}, kMenuEnded, {kDir}, false},
        SequenceCase{"recorder_back_on_record_returns_to_destination",
                     kProductRecorder,
                     {{kDir, Act::Next}, {kRecord, Act::Back}, {kDir, Act::Back}},
                     kMenuAgain,
                     {kDir, kRecord, kDir},
                     false},
        SequenceCase{"recorder_back_on_record_then_forward_installs",
                     kProductRecorder,
                     {{kDir, Act::Next},
                      {kRecord, Act::Back},
                      {kDir, Act::Next},
                      {kRecord, Act::Next},
                      {kCopy, Act::CopyCompletes},
                      {kFinish, Act::Finish}},
                     kMenuAgain,
                     {kDir, kRecord, kDir, kRecord, kCopy, kFinish},
                     true},
        SequenceCase{"recorder_cancel_on_record",
                     kProductRecorder,
                     {{kDir, Act::Next}, {kRecord, Act::Cancel}},
                     kMenuEnded,
                     {kDir, kRecord},
                     false},
        SequenceCase{"recorder_leave_on_copy",
                     kProductRecorder,
                     {{kDir, Act::Next}, {kRecord, Act::Next}, {kCopy, Act::CopyLeaves}},
                     kMenuEnded,
                     {kDir, kRecord, kCopy},
                     false},
        SequenceCase{
            "recorder_stay_on_copy_installs",
            kProductRecorder,
            {{kDir, Act::Next}, {kRecord, Act::Next}, {kCopy, Act::CopyStaysThenCompletes}, {kFinish, Act::Finish}},
            kMenuAgain,
            {kDir, kRecord, kCopy, kFinish},
            true},
        SequenceCase{"recorder_completed_copy_installs",
                     kProductRecorder,
                     {{kDir, Act::Next}, {kRecord, Act::Next}, {kCopy, Act::CopyCompletes}, {kFinish, Act::Finish}},
                     kMenuAgain,
                     {kDir, kRecord, kCopy, kFinish},
                     true},
        // The client: no record drive page.
        SequenceCase{"client_back_on_destination", kProductClient, {{kDir, Act::Back}}, kMenuAgain, {kDir}, false},
        SequenceCase{"client_cancel_on_destination", kProductClient, {{kDir, Act::Cancel}}, kMenuEnded, {kDir}, false},
        SequenceCase{"client_leave_on_copy",
                     kProductClient,
                     {{kDir, Act::Next}, {kCopy, Act::CopyLeaves}},
                     kMenuEnded,
                     {kDir, kCopy},
                     false},
        SequenceCase{"client_next_goes_straight_to_copy_and_installs",
                     kProductClient,
                     {{kDir, Act::Next}, {kCopy, Act::CopyCompletes}, {kFinish, Act::Finish}},
                     kMenuAgain,
                     {kDir, kCopy, kFinish},
                     true},
        // The browser control: no record drive page, no file list.
        SequenceCase{
            "control_back_on_destination", kProductBrowserControl, {{kDir, Act::Back}}, kMenuAgain, {kDir}, false},
        SequenceCase{
            "control_cancel_on_destination", kProductBrowserControl, {{kDir, Act::Cancel}}, kMenuEnded, {kDir}, false},
        SequenceCase{"control_leave_on_copy",
                     kProductBrowserControl,
                     {{kDir, Act::Next}, {kCopy, Act::CopyLeaves}},
                     kMenuEnded,
                     {kDir, kCopy},
                     false},
        SequenceCase{"control_completed_copy_installs_and_registers",
                     kProductBrowserControl,
                     {{kDir, Act::Next}, {kCopy, Act::CopyCompletes}, {kFinish, Act::Finish}},
                     kMenuAgain,
                     {kDir, kCopy, kFinish},
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
