// Every dialog of both programs in the language the session's system
// preselects, pictured in the order a user meets them: the pictures of
// docs/screenshots/ (scripts/make-screenshots.sh). On a machine without a
// card: the language dialog, the extraction dialog, the main menu and its
// about box, "Install DVR" meeting no card, "Install driver" succeeding (the
// card appears), the recorder's destination page with its video format, the
// folder browser, the record drive page and its error for no drive ticked,
// the copy page with its leave question (answered Cancel), the recorder's
// finish page; the installed uninstaller's main, about, progress and finish
// dialogs (it removes the recorder while setup waits on its menu); then the
// client's and the browser control's destination and finish pages. Each
// dialog is checked against the staged catalog of that language (the
// uninstaller's fixed English texts against themselves), and the text of
// every control of setup's and the uninstaller's own dialogs must be drawn in
// glyphs and fit its control, and every picture must lie clear of the other
// controls, at whatever display scaling the session has.
#include <windows.h>

#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/PayloadSteps.h"
#include "journeys/ProgramSteps.h"
#include "journeys/SetupSteps.h"
#include "journeys/UninstallSteps.h"
#include "robot/FolderBrowser.h"
#include "robot/TextLayout.h"

namespace journeys {

using namespace install;

namespace {

constexpr robot::Duration kBoxTimeout = 20s;
// Installing the driver in a fresh prefix starts Wine's device services first.
constexpr robot::Duration kDriverTimeout = 90s;
constexpr robot::Duration kWindowTimeout = 20s;
// The catalog capacities of the menu's messages and of the folder browser's title.
constexpr size_t kNoCardCapacity = 128;
constexpr size_t kDriverInstalledCapacity = 48;
constexpr size_t kRecordErrorCapacity = 128;
constexpr size_t kBrowseTitleCapacity = 64;

// A dialog of our own, pictured and checked: its texts drawn and fitting. The
// picture first: taking it waits until the dialog has finished painting, which
// the glyph check needs too (at 150% painting takes longer).
void Picture(Context& context, const Window& dialog, const std::string& name)
{
    context.Shots().Take(dialog, name);
    robot::ExpectTextsLaidOut(dialog, name);
}

// Waits for the message box that `press` brings up, checks its text and
// caption, pictures it and answers `answer`.
template <typename Press>
void MessageBoxStep(Context& context, const robot::Process& program, Press press, const std::wstring& text,
                    const std::wstring& caption, robot::Duration timeout, const std::string& name, int answer)
{
    press();
    Window box = robot::WaitForMessageBox(program, timeout);
    ExpectEq(name + " text", text, robot::MessageBoxText(box));
    ExpectEq(name + " caption", caption, box.Text());
    context.Shots().Take(box, name);
    robot::AnswerMessageBox(box, answer);
    robot::WaitUntil(kBoxTimeout, "the message box to close", [&] { return !box.Exists(); });
}

// setup.exe on its main menu in `language`, with the language, extraction
// and main menu dialogs and the about box pictured.
SetupOnMenu OpenMainMenu(Context& context, int language)
{
    SetupOnMenu running;
    running.setup = &setup::StartSetup(context);
    running.languageDialog = setup::WaitForLanguageDialog(*running.setup);
    setup::CheckLanguageDialog(context, running.languageDialog, language);
    Picture(context, running.languageDialog, "language");

    setup::PressNext(running.languageDialog);
    Window extract = setup::WaitForExtractDialog(*running.setup);
    setup::CheckExtractDialog(context, extract, language);
    Picture(context, extract, "extract");

    running.menu = setup::WaitForMainMenu(*running.setup, running.languageDialog);
    setup::CheckMainMenu(running.menu, setup::ExpectedMainMenu(context, language));
    Picture(context, running.menu, "main-menu");
    payload::CheckUnpackedAsStaged(language);
    CheckAboutBox(context, *running.setup, running.menu, L"About Setup", L"Setup Version 1.0");
    return running;
}

// No card yet: "Install DVR" shows the hardware prompt; "Install driver"
// installs the payload's driver, after which the card answers.
void InstallDriver(Context& context, const SetupOnMenu& running, const PageTexts& texts)
{
    const robot::Process& setup = *running.setup;
    log::Step("press Install DVR with no card");
    MessageBoxStep(
        context, setup, [&] { robot::ClickPosted(running.menu, setup::kInstallRecorder); },
        texts.Text(L"INSTALL_DRIVER_PROMPT", kNoCardCapacity), L"setup", kBoxTimeout, "no-card", IDOK);
    log::Step("press Install driver");
    MessageBoxStep(
        context, setup, [&] { robot::ClickPosted(running.menu, setup::kInstallDriver); },
        texts.Text(L"DRIVER_INSTALL_SUCCESS", kDriverInstalledCapacity), L"setup", kDriverTimeout, "driver-installed",
        IDOK);
    ExpectTrue(running.menu.Visible(), "the main menu shown after the driver", running.menu.Describe());
}

// The recorder's pages with the dialogs they open on the way; returns the
// main menu shown again after Finish.
Window RecorderPages(Context& context, const SetupOnMenu& running, const PageTexts& texts, bool pal,
                     const std::wstring& drives)
{
    const robot::Process& setup = *running.setup;
    PressInstall(running, Product::Recorder);
    Window dir = WaitForDirPage(setup);
    CheckDirPage(dir, texts, Product::Recorder, pal, running.menu);
    Picture(context, dir, "recorder-destination");

    Press(dir, kDirBrowse, "Browse");
    Window browser = robot::WaitForFolderBrowser(setup, kWindowTimeout);
    robot::CheckFolderBrowser(browser, texts.Text(L"Choose_folder", kBrowseTitleCapacity));
    context.Shots().Take(browser, "folder-browser");
    robot::ClickPosted(browser, IDCANCEL);
    robot::WaitUntil(kWindowTimeout, "the folder browser to close", [&] { return !browser.Visible(); });
    ExpectEq("folder after a cancelled browser", DefaultFolder(Product::Recorder),
             dir.RequireItem(kDirFolder, "destination page").Text());
    Press(dir, IDOK, "Next");

    Window record = WaitForRecordPage(setup);
    CheckRecordPage(record, texts, drives);
    Picture(context, record, "record-page");
    for (wchar_t letter : drives)
        SetDriveTicked(record, letter, false);
    MessageBoxStep(
        context, setup, [&] { Press(record, IDOK, "Next"); }, texts.Text(L"Driver_error", kRecordErrorCapacity),
        L"setup", kBoxTimeout, "no-drive-error", IDOK);
    ExpectTrue(record.Visible(), "the record drive page stays open", record.Describe());
    for (wchar_t letter : drives)
        SetDriveTicked(record, letter, true);
    Press(record, IDOK, "Next");

    Window copy = WaitForCopyPage(setup);
    CheckCopyPage(copy, texts);
    Picture(context, copy, "copy-page");
    log::Step("press the copy page's close box, then Cancel on its question");
    MessageBoxStep(
        context, setup, [&] { robot::PostCloseCommand(copy); },
        L"Setup isn't complete,are you sure exit setup program?", L"Warning", kBoxTimeout, "leave-question", IDCANCEL);
    WaitForCopyPageToClose(copy);

    Window finish = WaitForFinishPage(setup);
    CheckFinishPage(finish, texts, Product::Recorder);
    Picture(context, finish, "recorder-finish");
    return PressFinish(setup, finish);
}

// The client's or the browser control's pages, the copy page unpictured
// (the recorder's shows it); returns the main menu shown again.
Window ProductPages(Context& context, const SetupOnMenu& running, const PageTexts& texts, Product product,
                    const std::string& name)
{
    const robot::Process& setup = *running.setup;
    PressInstall(running, product);
    Window dir = WaitForDirPage(setup);
    CheckDirPage(dir, texts, product, true, running.menu);
    Picture(context, dir, name + "-destination");
    Press(dir, IDOK, "Next");
    Window copy = WaitForCopyPage(setup);
    CheckCopyPage(copy, texts);
    WaitForCopyPageToClose(copy);
    Window finish = WaitForFinishPage(setup);
    CheckFinishPage(finish, texts, product);
    Picture(context, finish, name + "-finish");
    return PressFinish(setup, finish);
}

// The installed uninstaller's dialogs, its about box among them.
void UninstallerDialogs(Context& context, const uninstall::Installation& installation)
{
    log::Step("start the installed uninstall.exe");
    robot::Process& uninstaller = context.Start(installation.folder + L"uninstall.exe");
    Window main = uninstall::WaitForMainDialog(uninstaller);
    uninstall::CheckMainDialog(main);
    Picture(context, main, "uninstall");
    CheckAboutBox(context, uninstaller, main, L"About uninstall", L"uninstall Version 1.0");
    uninstall::RunProgress(context, uninstaller, main, installation);
    Window finish = uninstall::WaitForFinishDialog(uninstaller, main);
    uninstall::CheckFinishDialog(finish);
    Picture(context, finish, "uninstall-finish");
    uninstall::PressFinish(uninstaller, finish);
    uninstall::CheckRemoved(installation);
}

} // namespace

void GalleryJourney(Context& context)
{
    // Coordinates and pictures in the screen's own pixels at every scaling.
    SetProcessDPIAware();
    const int language = setup::PreselectedLanguage(setup::SystemLanguage());
    log::Step("the gallery in " + robot::Utf8(setup::LanguageName(language)) + " at " +
              std::to_string(robot::ScreenDpi()) + " DPI");
    constexpr LANGID kTaiwan = 1028;
    const bool pal = setup::SystemLanguage() != kTaiwan;
    // C is the machine's one fixed disk the page offers (Z, Wine's view of the
    // host, is never examined).
    const std::wstring drives = L"C";
    const PageTexts texts(language);

    SetupOnMenu running = OpenMainMenu(context, language);
    InstallDriver(context, running, texts);
    running.menu = RecorderPages(context, running, texts, pal, drives);
    const std::wstring folder = DefaultFolder(Product::Recorder);
    CheckRecorderInstall(folder, language, drives, pal);
    // The recorder goes again before the client comes: the client's Start-menu
    // folder would keep the "DVR" folder that the removal takes.
    UninstallerDialogs(context, uninstall::RecorderInstallation(folder));
    running.menu = ProductPages(context, running, texts, Product::Client, "client");
    running.menu = ProductPages(context, running, texts, Product::BrowserControl, "control");
    setup::CloseMainMenu(*running.setup, running.menu);
}

} // namespace journeys
