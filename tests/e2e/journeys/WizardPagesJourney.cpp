// The four wizard pages as a user meets them, in English and then in
// Traditional Chinese, on a Chinese (Taiwan) system with a card and the fixed
// disks C and D: the recorder's destination page (NTSC preselected), its
// folder browser (cancelled, then a folder too deep for the recorder refused
// with its message), its record drive page with the error for no drive ticked,
// back twice to the menu; then the browser control's destination, copy and
// finish pages. A screenshot of each, per language.
#include <windows.h>

#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"

namespace journeys {

using namespace install;

namespace {

constexpr robot::Duration kWindowTimeout = 20s;

// The shell's folder browser: a dialog of setup.exe other than the page.
Window WaitForFolderBrowser(const robot::Process& setup, const Window& page)
{
    Window browser;
    robot::WaitUntil(kWindowTimeout, "the folder browser", [&] {
        for (const Window& window : robot::VisibleTopLevelWindows(setup.Id())) {
            if (window.Handle() != page.Handle() && window.ClassName() == robot::kDialogClass &&
                !robot::IsMessageBox(window)) {
                browser = window;
                return true;
            }
        }
        return false;
    });
    return browser;
}

// Browse opens the folder browser over the page; cancelling it leaves the
// folder as it was.
void BrowseAndCancel(Context& context, const robot::Process& setup, const Window& page, const std::string& suffix)
{
    const std::wstring before = page.RequireItem(kDirFolder, "destination page").Text();
    Press(page, kDirBrowse, "Browse");
    Window browser = WaitForFolderBrowser(setup, page);
    context.Shots().Take(browser, "folder-browser" + suffix);
    log::Step("cancel the folder browser");
    robot::ClickPosted(browser, IDCANCEL);
    robot::WaitUntil(kWindowTimeout, "the folder browser to close", [&] { return !browser.Visible(); });
    ExpectEq("folder after a cancelled browser", before, page.RequireItem(kDirFolder, "destination page").Text());
}

// A folder of 230 characters: with "\dvr" the recorder's folder would have 234,
// and its "alarm picture" folder 248, one more than Windows makes. Made in
// levels, each a name the host's file system takes.
const std::wstring kDeepFolder =
    L"C:\\deep\\" + std::wstring(70, L'a') + L"\\" + std::wstring(70, L'b') + L"\\" + std::wstring(80, L'c');

void MakeDeepFolder()
{
    for (size_t end = kDeepFolder.find(L'\\', 3);; end = kDeepFolder.find(L'\\', end + 1)) {
        const std::wstring level = kDeepFolder.substr(0, end);
        if (!robot::FolderExists(level) && !CreateDirectoryW((L"\\\\?\\" + level).c_str(), nullptr))
            Fail("cannot make " + robot::Utf8(level) + ": error " + std::to_string(GetLastError()));
        if (end == std::wstring::npos)
            break;
    }
}

// The folder browser opens on the desktop and hands it back when the user
// presses OK straight away; a desktop that lies deep (a redirected one) is
// such a folder. Wine's browser takes no selection sent from outside, so the
// journey moves the user's desktop there instead of clicking through the tree.
void MoveDesktopTo(const std::wstring& folder)
{
    const std::wstring value = folder;
    const LSTATUS status = RegSetKeyValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders", L"Desktop",
        REG_EXPAND_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        Fail("cannot move the desktop: error " + std::to_string(status));
}

// The browser's choice of a folder too deep for the install is refused with
// the page's message; the page keeps its folder and nothing is made there.
void BrowseTooDeep(Context& context, const robot::Process& setup, const Window& page, const PageTexts& texts,
                   const std::string& suffix)
{
    const std::wstring before = page.RequireItem(kDirFolder, "destination page").Text();
    Press(page, kDirBrowse, "Browse");
    Window browser = WaitForFolderBrowser(setup, page);
    log::Step("choose the desktop, a folder of " + std::to_string(kDeepFolder.size()) + " characters");
    robot::ClickPosted(browser, IDOK);
    Window box = robot::WaitForMessageBox(setup, kWindowTimeout);
    ExpectEq("message for a folder too deep", texts.Text(L"Folder_too_long", 256), robot::MessageBoxText(box));
    context.Shots().Take(box, "folder-too-deep" + suffix);
    robot::AnswerMessageBox(box, IDOK);
    robot::WaitUntil(kWindowTimeout, "the message to close", [&] { return !box.Exists(); });
    ExpectEq("folder after a refused choice", before, page.RequireItem(kDirFolder, "destination page").Text());
    ExpectTrue(!robot::PathExists(kDeepFolder + L"\\dvr"), "nothing is made in the refused folder",
               robot::Utf8(kDeepFolder));
}

// Next with no drive ticked shows the error and keeps the page.
void NextWithoutDrive(Context& context, const robot::Process& setup, const Window& page, const PageTexts& texts,
                      const std::string& suffix)
{
    SetDriveTicked(page, L'C', false);
    SetDriveTicked(page, L'D', false);
    Press(page, IDOK, "Next");
    Window box = robot::WaitForMessageBox(setup, kWindowTimeout);
    ExpectEq("error without a drive", texts.Text(L"Driver_error", 128), robot::MessageBoxText(box));
    context.Shots().Take(box, "record-error" + suffix);
    robot::AnswerMessageBox(box, IDOK);
    robot::WaitUntil(kWindowTimeout, "the error to close", [&] { return !box.Exists(); });
    ExpectTrue(page.Visible(), "the record drive page stays open", page.Describe());
}

void RecorderPages(Context& context, const SetupOnMenu& running, const PageTexts& texts, const std::string& suffix)
{
    PressInstall(running, Product::Recorder);
    Window dir = WaitForDirPage(*running.setup);
    CheckDirPage(dir, texts, Product::Recorder, /*pal=*/false, running.menu);
    context.Shots().Take(dir, "recorder-destination" + suffix);
    BrowseAndCancel(context, *running.setup, dir, suffix);
    BrowseTooDeep(context, *running.setup, dir, texts, suffix);
    Press(dir, IDOK, "Next");

    Window record = WaitForRecordPage(*running.setup);
    CheckRecordPage(record, texts, L"CD");
    context.Shots().Take(record, "record-page" + suffix);
    NextWithoutDrive(context, *running.setup, record, texts, suffix);
    Press(record, kRecordBack, "Back");

    dir = WaitForDirPage(*running.setup);
    CheckDirPage(dir, texts, Product::Recorder, /*pal=*/false, running.menu);
    Press(dir, kDirBack, "Back");
    robot::WaitUntil(kWindowTimeout, "the main menu again", [&] { return running.menu.Visible(); });
}

Window BrowserControlPages(Context& context, const SetupOnMenu& running, const PageTexts& texts,
                           const std::string& suffix)
{
    PressInstall(running, Product::BrowserControl);
    Window dir = WaitForDirPage(*running.setup);
    CheckDirPage(dir, texts, Product::BrowserControl, /*pal=*/false, running.menu);
    context.Shots().Take(dir, "control-destination" + suffix);
    Press(dir, IDOK, "Next");

    Window copy = WaitForCopyPage(*running.setup);
    CheckCopyPage(copy, texts);
    context.Shots().Take(copy, "copy-page" + suffix);
    WaitForCopyPageToClose(copy);

    Window finish = WaitForFinishPage(*running.setup);
    CheckFinishPage(finish, texts, Product::BrowserControl);
    context.Shots().Take(finish, "finish-page" + suffix);
    return PressFinish(*running.setup, finish);
}

} // namespace

void WizardPagesJourney(Context& context)
{
    setup::RequireSystemLanguage(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL),
                                 "the recorder's destination page preselects NTSC on it");
    MakeDeepFolder();
    MoveDesktopTo(kDeepFolder);
    for (int language : {0, 3}) {
        std::string suffix = "-";
        suffix += setup::LanguageSlug(language);
        log::Step("the wizard pages in " + robot::Utf8(setup::LanguageName(language)));
        SetupOnMenu running = StartToMainMenu(context, language);
        const PageTexts texts(language);
        RecorderPages(context, running, texts, suffix);
        Window menu = BrowserControlPages(context, running, texts, suffix);
        setup::CloseMainMenu(*running.setup, menu);
    }
}

} // namespace journeys
