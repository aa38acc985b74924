// The distribution as distbuild made it, changed by someone else: setup.exe
// checks the files beside it against the record in its signed self and uses
// none that does not match (distribution folders made by
// tests/e2e/DistVariant.cmake).
#include <string>

#include "journeys/Journey.h"
#include "journeys/PayloadSteps.h"
#include "journeys/SetupSteps.h"

namespace journeys {

using namespace setup;

// While the language dialog is up, another process puts its own payload
// archive in place of data\data.rar: nothing of it is unpacked, the message
// says why, and setup.exe ends with -1.
void PayloadSwappedArchiveJourney(Context& context)
{
    const std::wstring archive = context.DistFile(L"data\\data.rar");
    std::wstring foreign = context.DistFile(L"");
    foreign.pop_back(); // the distribution folder's own name
    foreign += L".swap\\data.rar";
    payload::RunToUnpackFailure(context, archive + L" is not the archive this setup program was made with.", "swapped",
                                [&] {
                                    log::Step("another process copies its archive over data\\data.rar");
                                    // A copy: someone else's archive stays where it is, for the next run.
                                    const bool copied = CopyFileW(foreign.c_str(), archive.c_str(), FALSE) != FALSE;
                                    const DWORD error = GetLastError();
                                    ExpectTrue(copied, "someone else's archive in place of data\\data.rar",
                                               "CopyFileW failed with " + std::to_string(error));
                                });
    payload::CheckWorkFolderEmpty("after the failed run: nothing of the other archive unpacked");
}

// A "version" catalog of someone else's in place of the distribution's, on a
// Portuguese system: read as absent, so the language dialog shows its English
// texts (in Portuguese as in every other language), not the other ones.
void SetupForeignVersionJourney(Context& context)
{
    constexpr LANGID kPortugal = 2070;
    constexpr int kPortuguese = 1;
    RequireSystemLanguage(kPortugal, "Portuguese must be preselected");

    robot::Process& setup = StartSetup(context);
    robot::Window dialog = WaitForLanguageDialog(setup);
    log::Step("check the language dialog's English texts");
    robot::Window combo = dialog.RequireItem(kLanguageList, "language dialog");
    ExpectEq("language list selection", kPortuguese, robot::ComboSelection(combo));
    ExpectEq("caption", std::wstring(L"Setup"), dialog.Text());
    ExpectEq("group box 1056", std::wstring(L"Please select the language of setup wizard"),
             dialog.RequireItem(kLanguageGroup, "language dialog").Text());
    ExpectEq("button 1055", std::wstring(L"Next >"), dialog.RequireItem(kLanguageNext, "language dialog").Text());
    for (int i = 0; i < kLanguageCount; ++i)
        ExpectEq("list entry " + std::to_string(i), LanguageName(i), robot::ComboItemText(combo, i));
    context.Shots().Take(dialog, "language-foreign-version");

    log::Step("close the language dialog by its close box");
    robot::PostCloseCommand(dialog);
    DWORD code = setup.WaitForExit(kEndTimeout);
    ExpectEq("exit code of setup.exe", 0LL, static_cast<long long>(code));
}

} // namespace journeys
