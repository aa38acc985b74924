// Browser-control installs into folders whose names the command interpreter
// would act on if they reached run.cmd unchanged: look-alikes of the quote
// and the ampersand (which best fit would turn into real ones) with a hidden
// command, and a real ampersand and percent sign. Wine gives every folder an
// 8.3 name, so each registers through its short form with the system's
// regsvr32 and the hidden command never runs (it would make a folder
// "injected"). A run.cmd that cannot be written shows "Create run.cmd
// failed!" and nothing is registered; folders without short names, where a
// look-alike is refused the same way, exist only in the native world.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"

namespace journeys {

using namespace install;

namespace {

constexpr robot::Duration kPageTimeout = 30s;
constexpr int kEnglish = 0;

// A folder as the browser fills it in: the control's folder "orvanta" below
// the one the user picked (made beforehand here).
std::wstring ControlFolder(const std::wstring& picked) { return picked + L"\\orvanta"; }

void ChooseFolder(const Window& page, const std::wstring& folder)
{
    log::Step("choose the folder " + robot::Quote(folder));
    Window box = page.RequireItem(kDirFolder, "destination page");
    box.Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    ExpectEq("folder box", folder, box.Text());
}

// Destination (with `folder`), copy and finish pages, up to "Finish".
Window PagesUpToFinish(Context& context, const SetupOnMenu& running, const PageTexts& texts, const std::wstring& folder,
                       const std::string& shotName)
{
    PressInstall(running, Product::BrowserControl);
    Window dir = WaitForDirPage(*running.setup);
    ChooseFolder(dir, folder);
    context.Shots().Take(dir, shotName + "-destination");
    Press(dir, IDOK, "Next");
    WaitForCopyPageToClose(WaitForCopyPage(*running.setup));
    Window finish = WaitForFinishPage(*running.setup);
    CheckFinishPage(finish, texts, Product::BrowserControl);
    return finish;
}

Window InstallAndRegister(Context& context, const SetupOnMenu& running, const PageTexts& texts,
                          const std::wstring& picked, const std::string& shotName)
{
    robot::CreateFolderPath(picked);
    const std::wstring folder = ControlFolder(picked);
    Window finish = PagesUpToFinish(context, running, texts, folder, shotName);
    Window menu = PressFinish(*running.setup, finish);
    CheckBrowserControlInstall(folder, kEnglish);
    // The registration marker is written by regsvr32 from the one line of
    // run.cmd: a command hidden in the folder name would have run by now.
    for (const std::wstring& place : {folder, picked, std::wstring(L"c:")}) {
        ExpectTrue(!robot::PathExists(place + L"\\injected"), "no folder \"injected\" in " + robot::Quote(place));
    }
    return menu;
}

// A folder named run.cmd stands where the batch file would go (under Wine,
// run here as root, a read-only run.cmd would simply be replaced).
Window InstallWithRunCmdInTheWay(Context& context, const SetupOnMenu& running, const PageTexts& texts)
{
    const std::wstring folder = ControlFolder(L"c:\\kept");
    log::Step("leave a folder named run.cmd in " + robot::Quote(folder));
    robot::CreateFolderPath(folder + L"\\run.cmd");

    Window finish = PagesUpToFinish(context, running, texts, folder, "run-cmd-in-the-way");
    Press(finish, IDCANCEL, "Finish");
    Window box = robot::WaitForMessageBox(*running.setup, kPageTimeout);
    ExpectEq("message after Finish", L"Create run.cmd failed!", robot::MessageBoxText(box));
    context.Shots().Take(box, "run-cmd-in-the-way-refused");
    robot::AnswerMessageBox(box, IDOK);
    robot::WaitUntil(kPageTimeout, "the finish page to close", [&] { return !finish.Visible(); });
    Window menu = robot::WaitForDialog(*running.setup, setup::kInstallRecorder, kPageTimeout, "main menu");

    CheckInstalledCopy(folder + L"\\orvanta.ocx", robot::StagedPayloadFolder() + L"orvanta\\English\\orvanta.ocx");
    ExpectTrue(robot::FolderExists(folder + L"\\run.cmd"), "the folder run.cmd left as it was");
    return menu;
}

} // namespace

void BrowserControlLookalikeFolderJourney(Context& context)
{
    SetupOnMenu running = StartToMainMenu(context, kEnglish);
    const PageTexts texts(kEnglish);
    Window menu =
        InstallAndRegister(context, running, texts, L"c:\\x\xFF02 & mkdir injected & \xFF02", "full-width-quote");
    menu = InstallAndRegister(context, running, texts, L"c:\\y\x201D & mkdir injected & \x201C", "curly-quote");
    menu = InstallAndRegister(context, running, texts, L"c:\\R&D 100%", "ampersand-and-percent");
    menu = InstallWithRunCmdInTheWay(context, running, texts);
    setup::CloseMainMenu(*running.setup, menu);
}

} // namespace journeys
