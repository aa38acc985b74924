// A tour of setup.exe in whatever language the session's locale preselects,
// with a screenshot of every dialog on the way. Used to look at the program
// where there is no display.
#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"

namespace journeys {

using namespace setup;

void WalkthroughJourney(Context& context) {
  int preselected = PreselectedLanguage(SystemLanguage());

  robot::Process& setup = StartSetup(context);
  robot::Window dialog = WaitForLanguageDialog(setup);
  CheckLanguageDialog(context, dialog, preselected);
  context.Shots().Take(dialog, "language-" + LanguageSlug(preselected));

  for (int language = 0; language < kLanguageCount; ++language) {
    if (language == preselected) continue;
    SelectLanguage(context, dialog, language);
    context.Shots().Take(dialog, "language-" + LanguageSlug(language));
  }
  SelectLanguage(context, dialog, preselected);
  CheckEnterAndEscapeIgnored(setup, dialog);

  PressNext(dialog);
  if (DistHasPayload(context)) {
    robot::Window extract = WaitForExtractDialog(setup);
    CheckExtractDialog(context, extract, preselected);
    context.Shots().Take(extract, "extract");
  }
  robot::Window menu = WaitForMainMenu(setup, dialog);
  CheckMainMenu(menu, ExpectedMainMenu(context, preselected));
  context.Shots().Take(menu, "main-menu");

  CloseMainMenu(setup, menu);
}

}  // namespace journeys
