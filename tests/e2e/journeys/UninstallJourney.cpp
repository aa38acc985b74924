// The uninstaller on the recorder installation that setup.exe has just made,
// on a Simplified Chinese system with the recorder installed in Simplified
// Chinese: "Cancel" first (nothing goes), then the whole way: main dialog,
// about box, the keys it ignores, a second copy that ends by itself, the
// progress dialog, the finish dialog, and the disk afterwards.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/ProgramSteps.h"
#include "journeys/SetupSteps.h"
#include "journeys/UninstallSteps.h"
#include "robot/Files.h"

namespace journeys {

using namespace uninstall;

void UninstallJourney(Context& context)
{
    constexpr int kSimplifiedChinese = 2;
    const std::wstring folder = install::DefaultFolder(install::Product::Recorder);
    install::SetupOnMenu running = install::StartToMainMenu(context, kSimplifiedChinese);
    robot::Window menu =
        install::RunInstall(context, running, install::PageTexts(kSimplifiedChinese), install::Product::Recorder,
                            {.pal = true, .listedDrives = L"CD", .untickedDrives = L""});
    install::CheckRecorderInstall(folder, kSimplifiedChinese, L"CD", true);
    setup::CloseMainMenu(*running.setup, menu);

    const Installation installation = RecorderInstallation(folder);
    const std::wstring exe = installation.folder + L"uninstall.exe";

    log::Step("start the installed uninstall.exe and press Cancel");
    robot::Process& cancelled = context.Start(exe);
    robot::Window first = WaitForMainDialog(cancelled);
    robot::ClickPosted(first, kMainCancel);
    robot::ExpectEq("exit code after Cancel", 0, static_cast<long long>(cancelled.WaitForExit(kEndTimeout)));
    for (const std::wstring& entry : installation.listed)
        robot::ExpectTrue(robot::PathExists(installation.folder + entry),
                          "still there after Cancel: " + robot::Utf8(entry));

    log::Step("start it again");
    robot::Process& uninstaller = context.Start(exe);
    robot::Window main = WaitForMainDialog(uninstaller);
    CheckMainDialog(main);
    context.Shots().Take(main, "uninstall");
    CheckAboutBox(context, uninstaller, main, L"About uninstall", L"uninstall Version 1.0");
    CheckEnterAndEscapeIgnored(uninstaller, main, kUninstallButton);
    robot::ExpectTrue(robot::PathExists(installation.desktopShortcut),
                      "Enter did not start the removal: the desktop shortcut still there");
    CheckSecondCopyEndsSilently(context, exe, uninstaller, main);

    RunProgress(context, uninstaller, main, installation);
    robot::Window finish = WaitForFinishDialog(uninstaller, main);
    CheckFinishDialog(finish);
    context.Shots().Take(finish, "uninstall-finish");
    CheckEnterAndEscapeIgnored(uninstaller, finish, kFinishButton);
    PressFinish(uninstaller, finish);
    CheckRemoved(installation);
}

} // namespace journeys
