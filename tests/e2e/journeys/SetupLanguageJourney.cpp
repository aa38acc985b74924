// The language dialog on a Portuguese system: preselection, re-labelling in
// all four languages, keys that must do nothing, the single-instance rule,
// then Next to the main menu and the close button to the end.
#include "journeys/Journey.h"
#include "journeys/ProgramSteps.h"
#include "journeys/SetupSteps.h"

namespace journeys {

using namespace setup;

void SetupLanguageJourney(Context& context)
{
    constexpr LANGID kPortugal = 2070;
    constexpr int kPortuguese = 1;
    constexpr int kTraditionalChinese = 3;
    RequireSystemLanguage(kPortugal, "Portuguese must be preselected");

    robot::Process& setup = StartSetup(context);
    robot::Window dialog = WaitForLanguageDialog(setup);
    CheckLanguageDialog(context, dialog, kPortuguese);
    context.Shots().Take(dialog, "language-" + LanguageSlug(kPortuguese));

    for (int language : {kTraditionalChinese, 2, 0}) {
        SelectLanguage(context, dialog, language);
        context.Shots().Take(dialog, "language-" + LanguageSlug(language));
    }
    SelectLanguage(context, dialog, kTraditionalChinese);

    CheckEnterAndEscapeIgnored(setup, dialog);
    CheckSecondCopyEndsSilently(context, context.DistFile(L"setup.exe"), setup, dialog);

    robot::Window menu = NextToMainMenu(context, setup, dialog, kTraditionalChinese);
    CloseMainMenu(setup, menu);
}

} // namespace journeys
