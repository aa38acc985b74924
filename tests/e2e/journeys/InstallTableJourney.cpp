// Install paths nobody else walks, one setup.exe run per row on an English
// system with a capture card and the disks C and D: a page's Cancel button,
// Cancel on the copy page's leave question (the page counts on and the
// install completes), NTSC and a drive unticked in Traditional Chinese with
// the config that results, a folder chosen through Browse and the Run box
// unticked. Rows in Chinese also check that captions and labels are drawn in
// glyphs, not in the boxes of a missing font. After "Finish" the main menu
// must come back alone, with no message box beside it.
#include <algorithm>
#include <string>
#include <vector>

#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"
#include "robot/FolderBrowser.h"
#include "robot/Glyphs.h"
#include "robot/ShellLink.h"

namespace journeys {

using namespace install;

namespace {

constexpr int kEnglish = 0;
constexpr int kPortuguese = 1;
constexpr int kSimplifiedChinese = 2;
constexpr int kTraditionalChinese = 3;

constexpr robot::Duration kDialogTimeout = 20s;
// The finish page starts the program without waiting; a started fixture
// writes its marker well within this.
constexpr robot::Duration kNotStartedWait = 4s;
constexpr size_t kBrowseTitleCapacity = 64;
// Tall enough for one line of the dialogs' 9-point text.
constexpr int kTextLineHeight = 16;

enum class Leave {
    Finish,                   // every page with Next, then Finish
    ResumeAfterLeaveQuestion, // close box on the copy page, Cancel on its question, then Finish
    CancelOnDestinationPage,  // the destination page's Cancel button
    CancelOnRecordPage,       // the record drive page's Cancel button
};

struct Row {
    const char* name;
    int language;
    Product product;
    bool pal;                    // the standard the user leaves chosen (recorder)
    std::wstring untickedDrives; // rows of the record drive page the user unticks (recorder)
    bool run;                    // the finish page's Run box left ticked
    std::wstring browseTo;       // a folder chosen through Browse; empty for the default folder
    Leave leave;
};

// Rows that leave nothing installed come first: later rows install into the
// default folders they check are absent.
const std::vector<Row> kRows = {
    {"cancel-on-destination-page", kEnglish, Product::Recorder, true, L"", true, L"", Leave::CancelOnDestinationPage},
    {"cancel-on-record-page", kPortuguese, Product::Recorder, true, L"", true, L"", Leave::CancelOnRecordPage},
    {"traditional-chinese-ntsc-resumed", kTraditionalChinese, Product::Recorder, false, L"C", true, L"",
     Leave::ResumeAfterLeaveQuestion},
    {"simplified-chinese-client-browsed-not-run", kSimplifiedChinese, Product::Client, true, L"", false, L"C:\\apps",
     Leave::Finish},
};

bool Chinese(int language) { return language == kSimplifiedChinese || language == kTraditionalChinese; }

std::wstring FolderName(Product product)
{
    const std::wstring folder = DefaultFolder(product);
    return folder.substr(folder.find_last_of(L'\\') + 1);
}

// Where a control draws its text, in screen coordinates; false for controls
// that draw a picture or a box of their own (check boxes) beside it.
bool TextArea(const Window& control, RECT& area)
{
    const RECT r = control.Rect();
    const LONG style = GetWindowLongW(control.Handle(), GWL_STYLE);
    if (control.ClassName() == L"Static") {
        const LONG type = style & SS_TYPEMASK;
        if (type == SS_BITMAP || type == SS_ICON || type == SS_ENHMETAFILE || type == SS_OWNERDRAW)
            return false;
        area = r;
        return true;
    }
    if (control.ClassName() != L"Button")
        return false;
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        // The title sits on the frame's top line: the band of one text line.
        area = {r.left + 2, r.top, r.right - 2, std::min(r.bottom, r.top + kTextLineHeight)};
        return true;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        // Inside the button's raised edges.
        area = {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
        return area.right > area.left && area.bottom > area.top;
    default:
        return false;
    }
}

// The caption strip (between the frame and the client area) and the text of
// every visible label, group box and push button are drawn in glyphs.
void CheckTextDrawn(Context& context, const Window& dialog, const std::string& name)
{
    log::Step("check the glyphs of the " + name);
    const RECT frame = dialog.Rect();
    const robot::ScreenImage image = robot::ScreenImage::Capture(frame);
    context.Shots().Save(image, name + "-glyphs");
    RECT client{};
    POINT origin{0, 0};
    if (!GetClientRect(dialog.Handle(), &client) || !ClientToScreen(dialog.Handle(), &origin))
        Fail("no client area for " + dialog.Describe());
    const int border = origin.x - frame.left;
    const RECT caption = {border, border, origin.x - frame.left + client.right, origin.y - frame.top};
    robot::ExpectGlyphs(image, caption, "caption of the " + name);
    int labels = 0;
    for (const Window& child : robot::ChildWindows(dialog)) {
        RECT r{};
        if (!child.Visible() || child.Text().empty() || !TextArea(child, r))
            continue;
        const RECT area = {r.left - frame.left, r.top - frame.top, r.right - frame.left, r.bottom - frame.top};
        robot::ExpectGlyphs(image, area, "text of control " + std::to_string(child.ControlId()) + " of the " + name);
        ++labels;
    }
    log::Info(std::to_string(labels) + " control text(s) checked");
}

void ChooseFolderThroughBrowse(Context& context, const robot::Process& setup, const Window& dir, const PageTexts& texts,
                               const std::wstring& parent, Product product)
{
    robot::CreateFolderPath(parent);
    Press(dir, kDirBrowse, "Browse");
    Window browser = robot::WaitForFolderBrowser(setup, kDialogTimeout);
    robot::CheckFolderBrowser(browser, texts.Text(L"Choose_folder", kBrowseTitleCapacity));
    context.Shots().Take(browser, "folder-browser");
    // Computer has no file-system path: the browser's OK is disabled there, so
    // it can never become a destination (the root of setup's drive) as a
    // folder.
    robot::SelectComputer(browser);
    ExpectTrue(!robot::FolderBrowserOkEnabled(browser), "OK disabled with Computer selected");
    context.Shots().Take(browser, "folder-browser-computer");
    robot::SelectFolder(browser, parent);
    ExpectTrue(robot::FolderBrowserOkEnabled(browser), "OK enabled with a folder selected");
    Press(browser, IDOK, "OK");
    robot::WaitUntil(kDialogTimeout, "the folder browser to close", [&] { return !browser.Visible(); });
    ExpectEq("destination after Browse", parent + L"\\" + FolderName(product),
             dir.RequireItem(kDirFolder, "destination page").Text());
}

// Close box on the copy page, Cancel on the question: the page stays and its
// bar goes on counting.
void ResumeAfterLeaveQuestion(Context& context, const robot::Process& setup, const Window& copy)
{
    log::Step("press the copy page's close box, then Cancel on its question");
    robot::PostCloseCommand(copy);
    Window box = robot::WaitForMessageBox(setup, kDialogTimeout);
    ExpectEq("question", L"Setup isn't complete,are you sure exit setup program?", robot::MessageBoxText(box));
    context.Shots().Take(box, "leave-question");
    Window bar = copy.RequireItem(kCopyProgress, "copy page");
    const std::wstring stopped = bar.Text();
    robot::AnswerMessageBox(box, IDCANCEL);
    robot::WaitUntil(kDialogTimeout, "the question to close", [&] { return !box.Visible(); });
    ExpectTrue(copy.Visible(), "the copy page still shown", copy.Describe());
    std::wstring now;
    robot::WaitUntil(5s, "the bar to count on from " + robot::Quote(stopped), [&] {
        if (!copy.Visible())
            return true; // it ran its last ticks meanwhile
        now = bar.Text();
        return now != stopped;
    });
    log::Ok("the bar went on from " + robot::Quote(stopped) + " to " + robot::Quote(now));
}

void ExpectNothingInstalled(const robot::Process& setup, Product product)
{
    log::Step("setup.exe ends, with nothing installed");
    ExpectEq("exit code of setup.exe", 0, static_cast<long>(setup.WaitForExit(kEndTimeout)));
    const std::wstring folder = DefaultFolder(product);
    ExpectTrue(!robot::PathExists(folder), "no " + robot::Utf8(folder));
    ExpectTrue(!robot::PathExists(robot::DesktopFolder() + L"\\" + FolderName(product) + L".lnk"),
               "no desktop shortcut");
    ExpectTrue(!robot::PathExists(robot::PayloadFolder()), "the unpacked payload removed");
}

// The client's files in `folder`, and the client not started.
void CheckClientNotRun(const std::wstring& folder, int language)
{
    log::Step("check the client installed in " + robot::Quote(folder) + " and not started");
    CheckFolder(folder);
    CheckListedFiles(folder, L"lumaris", L"Lumaris.exe");
    CheckInstalledCopy(folder + L"\\Lumaris.exe",
                       robot::PayloadFolder() + L"lumaris\\" + setup::LanguageName(language) + L"\\Lumaris.exe");
    robot::Sleep(kNotStartedWait);
    ExpectTrue(!robot::PathExists(folder + L"\\Lumaris.exe.started"), "Lumaris.exe not started");
    ExpectTrue(!robot::PathExists(DefaultFolder(Product::Client)), "nothing in the default folder");
}

void RunRow(Context& context, const Row& row)
{
    log::Step(std::string("row ") + row.name);
    SetupOnMenu running = StartToMainMenu(context, row.language);
    const robot::Process& setup = *running.setup;
    const PageTexts texts(row.language);
    PressInstall(running, row.product);

    Window dir = WaitForDirPage(setup);
    CheckDirPage(dir, texts, row.product, true, running.menu);
    if (Chinese(row.language))
        CheckTextDrawn(context, dir, "destination-page");
    if (row.leave == Leave::CancelOnDestinationPage) {
        Press(dir, IDCANCEL, "Cancel");
        return ExpectNothingInstalled(setup, row.product);
    }
    if (row.product == Product::Recorder && !row.pal)
        ChooseVideoFormat(dir, false);
    std::wstring folder = DefaultFolder(row.product);
    if (!row.browseTo.empty()) {
        ChooseFolderThroughBrowse(context, setup, dir, texts, row.browseTo, row.product);
        folder = row.browseTo + L"\\" + FolderName(row.product);
    }
    context.Shots().Take(dir, "destination-page");
    Press(dir, IDOK, "Next");

    std::wstring drives = L"CD";
    if (row.product == Product::Recorder) {
        Window record = WaitForRecordPage(setup);
        CheckRecordPage(record, texts, L"CD");
        if (Chinese(row.language))
            CheckTextDrawn(context, record, "record-page");
        if (row.leave == Leave::CancelOnRecordPage) {
            Press(record, IDCANCEL, "Cancel");
            return ExpectNothingInstalled(setup, row.product);
        }
        for (wchar_t letter : row.untickedDrives) {
            SetDriveTicked(record, letter, false);
            drives.erase(drives.find(letter), 1);
        }
        context.Shots().Take(record, "record-page");
        Press(record, IDOK, "Next");
    }

    Window copy = WaitForCopyPage(setup);
    CheckCopyPage(copy, texts);
    if (row.leave == Leave::ResumeAfterLeaveQuestion)
        ResumeAfterLeaveQuestion(context, setup, copy);
    WaitForCopyPageToClose(copy);

    Window finish = WaitForFinishPage(setup);
    CheckFinishPage(finish, texts, row.product);
    if (Chinese(row.language))
        CheckTextDrawn(context, finish, "finish-page");
    if (!row.run) {
        log::Step("untick the Run box");
        robot::ClickSent(finish, kFinishRun);
        ExpectTrue(finish.RequireItem(kFinishRun, "finish page").Send(BM_GETCHECK) == BST_UNCHECKED,
                   "the Run box unticked");
    }
    context.Shots().Take(finish, "finish-page");
    Window menu = PressFinish(setup, finish);

    if (row.product == Product::Recorder)
        CheckRecorderInstall(folder, row.language, drives, row.pal);
    else if (row.run)
        CheckClientInstall(folder, row.language);
    else
        CheckClientNotRun(folder, row.language);
    setup::CloseMainMenu(setup, menu);
}

} // namespace

void InstallTableJourney(Context& context)
{
    constexpr LANGID kUnitedStates = 1033;
    setup::RequireSystemLanguage(kUnitedStates, "a system whose default language preselects PAL");
    for (const Row& row : kRows)
        RunRow(context, row);
}

} // namespace journeys
