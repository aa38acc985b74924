// The steps a user takes through setup.exe, as small functions that journeys
// put together. Each step does one thing, checks what the user would see and
// logs it; a check that fails throws robot::Failure.
#pragma once

#include <windows.h>

#include <string>

#include "robot/Catalog.h"
#include "robot/Process.h"
#include "robot/Window.h"
#include "journeys/Journey.h"

namespace journeys::setup {

// Control ids of the language dialog.
inline constexpr int kLanguageGroup = 1056;
inline constexpr int kLanguageNext = 1055;
inline constexpr int kLanguageList = 1026;

// Control ids of the extraction dialog.
inline constexpr int kExtractProgress = 1013;
inline constexpr int kExtractBack = 1068;
inline constexpr int kExtractNext = 1011;
inline constexpr int kExtractCancel = 1014;

// Control ids of the main menu.
inline constexpr int kInstallDriver = 1066;
inline constexpr int kInstallRecorder = 1017;
inline constexpr int kInstallClient = 1011;
inline constexpr int kInstallBrowserControl = 1053;
inline constexpr int kMenuExit = 1016;
inline constexpr int kMenuOk = IDOK;
inline constexpr int kMenuCancel = IDCANCEL;
inline constexpr int kChoiceRecorder = 1001;
inline constexpr int kChoiceClient = 1002;

inline constexpr int kLanguageCount = 4;

// Display names in list order; they also name the sections of "version".
std::wstring LanguageName(int index);
// "english", "traditional-chinese": for screenshot names.
std::string LanguageSlug(int index);

// The list position the program preselects for a system default language id.
int PreselectedLanguage(LANGID systemLanguage);

// The default language id of this Wine session (LC_ALL of the `wine`
// command); the program under test runs in the same session.
LANGID SystemLanguage();
// Fails unless the session's default language is `expected`.
void RequireSystemLanguage(LANGID expected, const std::string& why);

// --- language dialog ---------------------------------------------------------

robot::Process& StartSetup(Context& context);
robot::Window WaitForLanguageDialog(const robot::Process& setup);

// Four entries, `expectedIndex` selected, and caption, group box, Next button
// and the four entries in the language of the selection, as in "version".
void CheckLanguageDialog(Context& context, const robot::Window& dialog, int expectedIndex);

// Chooses a language as the user does and checks the dialog re-labelled itself.
void SelectLanguage(Context& context, const robot::Window& dialog, int index);

// Enter and Escape typed into the dialog change nothing.
void CheckEnterAndEscapeIgnored(const robot::Process& setup, const robot::Window& dialog);

// Presses Next on the language dialog.
void PressNext(const robot::Window& languageDialog);

// --- payload -------------------------------------------------------------------

// The extraction dialog that runs while the payload is unpacked.
robot::Window WaitForExtractDialog(const robot::Process& setup);
// Caption and bar text in the chosen language (from "version"), the three
// buttons disabled.
void CheckExtractDialog(Context& context, const robot::Window& dialog, int language);

// --- main menu ---------------------------------------------------------------

struct MainMenuTexts {
    std::wstring caption;
    std::wstring installDriver;
    std::wstring installRecorder;
    std::wstring installClient;
    std::wstring installBrowserControl;
};

// The section of the payload catalog "info" that holds `language`'s texts.
std::wstring InfoSection(int language);
// The payload catalog "info" as the build staged it: the oracle of every
// text shown after the unpacking. A missing key fails the check.
robot::Catalog StagedInfo();

// What the menu must show after the user chose `language`: the texts of the
// staged catalog "info". Also checks that the program stamped the language
// into the unpacked copy (read while the menu is open).
MainMenuTexts ExpectedMainMenu(Context& context, int language);

// The main menu comes up; the language dialog stays behind it, hidden but
// not destroyed.
robot::Window WaitForMainMenu(const robot::Process& setup, const robot::Window& languageDialog);

void CheckMainMenu(const robot::Window& menu, const MainMenuTexts& texts);

// The title-bar close button ends the main menu and with it the program,
// with exit code 0.
void CloseMainMenu(const robot::Process& setup, const robot::Window& menu);

// Presses Next on the language dialog, checks the extraction dialog, then
// the main menu in `language`, a screenshot of each, and the unpacked payload
// against the staged one. Returns the main menu.
robot::Window NextToMainMenu(Context& context, const robot::Process& setup, const robot::Window& languageDialog,
                             int language);

} // namespace journeys::setup
