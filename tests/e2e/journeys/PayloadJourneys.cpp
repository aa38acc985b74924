// The payload of setup.exe: unpacked under the extraction dialog and removed
// again when the main menu closes; and the two ways a payload archive cannot
// be opened, each on a distribution folder that differs from the normal one
// in data\data.rar only (made by tests/e2e/DistVariant.cmake).
#include "journeys/Journey.h"
#include "journeys/PayloadSteps.h"
#include "journeys/SetupSteps.h"

namespace journeys {

using namespace setup;

// A Traditional Chinese system: the extraction dialog speaks the language
// preselected and chosen, runs at least one full cycle of its bar, and the
// main menu labels itself from the catalog; the unpacked payload is the
// staged one, file by file. Closing the menu removes
// the whole work folder, a read-only file in it included.
void PayloadUnpackAndRemoveJourney(Context& context)
{
    constexpr LANGID kTaiwan = 1028;
    constexpr int kTraditionalChinese = 3;
    RequireSystemLanguage(kTaiwan, "Traditional Chinese must be preselected");
    payload::CheckWorkFolderAbsent("before setup.exe starts (a fresh machine)");

    robot::Process& setup = StartSetup(context);
    robot::Window languageDialog = WaitForLanguageDialog(setup);
    CheckLanguageDialog(context, languageDialog, kTraditionalChinese);
    PressNext(languageDialog);

    robot::Window extract = WaitForExtractDialog(setup);
    payload::CheckExtractDialogStaysUp(context, extract, kTraditionalChinese);
    payload::ExtractionWatch watch = payload::WatchExtraction(context, setup, extract);

    robot::Window menu = WaitForMainMenu(setup, languageDialog);
    payload::CheckClosedAtCycleEnd(watch, payload::UnpackedInfoSize());
    CheckMainMenu(menu, ExpectedMainMenu(context, kTraditionalChinese));
    context.Shots().Take(menu, "main-menu");
    payload::CheckUnpackedAsStaged(kTraditionalChinese);

    payload::MakeWorkFileReadOnly(L"data\\dvr\\help\\tra_chinese.htm");
    CloseMainMenu(setup, menu);
    payload::CheckWorkFolderAbsent("after the main menu closed");
}

// No data\data.rar beside setup.exe.
void PayloadMissingArchiveJourney(Context& context)
{
    payload::RunToUnpackFailure(context, L"Cannot open " + context.DistFile(L"data\\data.rar") + L".", "cannot-open");
}

// A text file as data\data.rar.
void PayloadNotRarJourney(Context& context)
{
    payload::RunToUnpackFailure(context, context.DistFile(L"data\\data.rar") + L" is not RAR archive.", "not-rar");
}

} // namespace journeys
