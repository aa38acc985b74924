// A tour of setup.exe in whatever language the session's locale preselects,
// with a screenshot of every dialog on the way, ending with a recorder
// installation (on the machine scripts/wine/machines/recorder.sh shapes: a
// capture card and the disks C and D) that the installed uninstall.exe then
// removes. Used to look at the programs where there is no display.
#include "journeys/InstallChecks.h"
#include "journeys/InstallSteps.h"
#include "journeys/Journey.h"
#include "journeys/ProgramSteps.h"
#include "journeys/SetupSteps.h"
#include "journeys/UninstallSteps.h"

namespace journeys {

using namespace setup;

void WalkthroughJourney(Context& context)
{
    int preselected = PreselectedLanguage(SystemLanguage());

    robot::Process& setup = StartSetup(context);
    robot::Window dialog = WaitForLanguageDialog(setup);
    CheckLanguageDialog(context, dialog, preselected);
    context.Shots().Take(dialog, "language-" + LanguageSlug(preselected));

    for (int language = 0; language < kLanguageCount; ++language) {
        if (language == preselected)
            continue;
        SelectLanguage(context, dialog, language);
        context.Shots().Take(dialog, "language-" + LanguageSlug(language));
    }
    SelectLanguage(context, dialog, preselected);
    CheckEnterAndEscapeIgnored(setup, dialog);

    robot::Window menu = NextToMainMenu(context, setup, dialog, preselected);
    CheckAboutBox(context, setup, menu, L"About Setup", L"Setup Version 1.0");

    constexpr LANGID kTaiwan = 1028;
    const bool pal = SystemLanguage() != kTaiwan;
    const install::PageTexts texts(preselected);
    menu = install::RunInstall(context, {&setup, dialog, menu}, texts, install::Product::Recorder,
                               {.pal = pal, .listedDrives = L"CD", .untickedDrives = L""});
    const std::wstring folder = install::DefaultFolder(install::Product::Recorder);
    install::CheckRecorderInstall(folder, preselected, L"CD", pal);
    context.Shots().Take(menu, "main-menu-again");
    CloseMainMenu(setup, menu);
    uninstall::Uninstall(context, uninstall::RecorderInstallation(folder));
}

} // namespace journeys
