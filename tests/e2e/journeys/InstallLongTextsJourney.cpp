// A recorder installation in English from a distribution whose catalog has
// over-long page texts (made by DistVariant.cmake with LONG_TEXTS): each
// is its key, a blank and 300 digits. Every page must show each text cut to
// its buffer, capacity - 1 characters, never more and never dropped for the
// English default; the install then completes as usual.
#include <string>

#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/FolderBrowser.h"
#include "robot/ListView.h"

namespace journeys {

using namespace install;

namespace {

constexpr int kEnglish = 0;
constexpr robot::Duration kDialogTimeout = 20s;

// The planted text of `key` as the program reads it into `capacity`
// characters (the variant writes the same rule).
std::wstring LongText(const std::wstring& key, size_t capacity)
{
    std::wstring text = key + L" ";
    for (int i = 0; i < 30; ++i)
        text += L"0123456789";
    return text.substr(0, capacity - 1);
}

void ExpectCut(const std::string& what, const std::wstring& key, size_t capacity, const std::wstring& found)
{
    ExpectEq(what + " (" + robot::Utf8(key) + " cut to " + std::to_string(capacity - 1) + " characters)",
             LongText(key, capacity), found);
}

} // namespace

void InstallLongTextsJourney(Context& context)
{
    SetupOnMenu running = StartToMainMenu(context, kEnglish);
    const robot::Process& setup = *running.setup;
    PressInstall(running, Product::Recorder);

    Window dir = WaitForDirPage(setup);
    ExpectCut("destination page caption", L"DVR_install_directory", 256, dir.Text());
    ExpectCut("destination folder group", L"Destination_folder", 256, dir.RequireItem(kDirFolderGroup, "page").Text());
    context.Shots().Take(dir, "destination-page");
    Press(dir, kDirBrowse, "Browse");
    Window browser = robot::WaitForFolderBrowser(setup, kDialogTimeout);
    robot::CheckFolderBrowser(browser, LongText(L"Choose_folder", 64));
    context.Shots().Take(browser, "folder-browser");
    Press(browser, IDCANCEL, "Cancel");
    robot::WaitUntil(kDialogTimeout, "the folder browser to close", [&] { return !browser.Visible(); });
    ExpectEq("destination after a cancelled Browse", DefaultFolder(Product::Recorder),
             dir.RequireItem(kDirFolder, "destination page").Text());
    Press(dir, IDOK, "Next");

    Window record = WaitForRecordPage(setup);
    ExpectCut("record drive page caption", L"Record_driver", 128, record.Text());
    ExpectCut("drive column heading", L"Driver_for_record", 32,
              robot::ListViewColumnHeading(record.RequireItem(kRecordList, "record drive page"), 0));
    context.Shots().Take(record, "record-page");
    Press(record, IDOK, "Next");

    Window copy = WaitForCopyPage(setup);
    ExpectCut("copy page caption", L"COPY_FILE", 64, copy.Text());
    Window bar = copy.RequireItem(kCopyProgress, "copy page");
    std::wstring shown;
    robot::WaitUntil(5s, "the bar to count", [&] {
        shown = bar.Text();
        return !shown.empty() || !copy.Visible();
    });
    const std::wstring done = LongText(L"Processing_completed", 64) + L" ";
    ExpectTrue(shown.starts_with(done) && shown.ends_with(L"%"),
               "the bar text the cut " + robot::Quote(done) + " and a percentage", robot::Quote(shown));
    context.Shots().Take(copy, "copy-page");
    WaitForCopyPageToClose(copy);

    Window finish = WaitForFinishPage(setup);
    ExpectCut("finish page caption", L"Setup_finish", 128, finish.Text());
    ExpectCut("Run box", L"Run_DVR", 128, finish.RequireItem(kFinishRun, "finish page").Text());
    context.Shots().Take(finish, "finish-page");
    Window menu = PressFinish(setup, finish);
    CheckRecorderInstall(DefaultFolder(Product::Recorder), kEnglish, L"CD", true);
    setup::CloseMainMenu(setup, menu);
}

} // namespace journeys
