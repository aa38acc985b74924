// The steps of the install sequences as a user takes them in setup.exe: the
// main menu's install buttons, the destination, record drive, copy and finish
// pages, and what each page must show in the chosen language. Expected texts
// come from the payload catalog "info" as the build staged it (read by the
// robot itself), never from the copy setup.exe unpacked.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "journeys/Journey.h"
#include "robot/Catalog.h"
#include "robot/Process.h"
#include "robot/Window.h"

namespace journeys::install {

// Destination page (template 129).
inline constexpr int kDirVideoGroup = 1025;
inline constexpr int kDirPal = 1024;
inline constexpr int kDirNtsc = 1023;
inline constexpr int kDirFolderGroup = 1049;
inline constexpr int kDirFolder = 1010;
inline constexpr int kDirBrowse = 1012;
inline constexpr int kDirBack = 1008;
// Record drive page (template 137).
inline constexpr int kRecordGroup = 1019;
inline constexpr int kRecordList = 1038;
inline constexpr int kRecordNote = 1046;
inline constexpr int kRecordBack = 1014;
// Copy page (template 130).
inline constexpr int kCopyProgress = 1013;
inline constexpr int kCopyBack = 1068;
inline constexpr int kCopyNext = 1011;
inline constexpr int kCopyCancel = 1014;
// Finish page (template 131).
inline constexpr int kFinishGroup = 1019;
inline constexpr int kFinishRun = 1051;
inline constexpr int kFinishRegister = 1052;
inline constexpr int kFinishBack = 1014;

enum class Product { Recorder, Client, BrowserControl };

// setup.exe on its main menu, after the language dialog and the unpacking.
struct SetupOnMenu {
    robot::Process* setup = nullptr;
    robot::Window languageDialog;
    robot::Window menu;
};

// Starts setup.exe, chooses `language` (0 English ... 3 Traditional Chinese)
// and waits for the main menu; checks the unpacked payload against the staged one.
SetupOnMenu StartToMainMenu(Context& context, int language);

// The staged catalog texts of one language, cut to the program's buffer; a
// key missing from the staged catalog fails the check.
class PageTexts {
public:
    explicit PageTexts(int language);
    std::wstring Text(const wchar_t* key, size_t capacity) const;
    int Language() const { return language_; }

private:
    robot::Catalog info_;
    std::wstring section_;
    int language_;
};

// Presses an install button of the main menu; the menu hides itself.
void PressInstall(const SetupOnMenu& running, Product product);

// --- destination page --------------------------------------------------------

robot::Window WaitForDirPage(const robot::Process& setup);
// Caption and labels in the language; the default folder; for the recorder the
// video controls shown with PAL or NTSC ticked (`pal`), for the others hidden
// and neither ticked. The main menu is hidden meanwhile.
void CheckDirPage(const robot::Window& page, const PageTexts& texts, Product product, bool pal,
                  const robot::Window& menu);
std::wstring DefaultFolder(Product product);
void ChooseVideoFormat(const robot::Window& page, bool pal);

// --- record drive page -------------------------------------------------------

robot::Window WaitForRecordPage(const robot::Process& setup);
// Labels and headings in the language; one row per fixed drive in `letters`,
// in order, each ticked, with the total space by the page's rule and a free
// space that is a number no greater than it.
void CheckRecordPage(const robot::Window& page, const PageTexts& texts, const std::wstring& letters);
void SetDriveTicked(const robot::Window& page, wchar_t letter, bool ticked);

// --- copy page -------------------------------------------------------------------

robot::Window WaitForCopyPage(const robot::Process& setup);
// Caption, the three disabled buttons, and a bar that counts in the language:
// several percentages, each higher than the one before.
void CheckCopyPage(const robot::Window& page, const PageTexts& texts);
// The page closes by itself once its 200 ticks have run.
void WaitForCopyPageToClose(const robot::Window& page);
// The close box asks the fixed English question; OK leaves setup.
void LeaveOnCopyPage(Context& context, const robot::Process& setup, const robot::Window& page,
                     const std::string& shotName);

// --- finish page -------------------------------------------------------------------

robot::Window WaitForFinishPage(const robot::Process& setup);
// Caption, success title and check boxes in the language and in the states of
// the product.
void CheckFinishPage(const robot::Window& page, const PageTexts& texts, Product product);
// "Finish": the page closes and the main menu comes back, with no message box
// or other window of setup.exe beside it.
robot::Window PressFinish(const robot::Process& setup, const robot::Window& page);

// --- a whole install ---------------------------------------------------------

// What the user does and sees on the way through an install.
struct InstallChoices {
    bool pal = true;             // the video standard the destination page preselects (recorder)
    std::wstring listedDrives;   // the record drive page's rows, e.g. L"CD" (recorder)
    std::wstring untickedDrives; // rows the user unticks (recorder)
};

// Presses the product's install button and takes every page with its checks
// and a screenshot, up to the main menu shown again, which it returns.
robot::Window RunInstall(Context& context, const SetupOnMenu& running, const PageTexts& texts, Product product,
                         const InstallChoices& choices);

// Presses a button whose click may open or close windows.
void Press(const robot::Window& page, int id, const std::string& name);

// Presses "Install DVR" and takes the recorder's pages with Next up to the end
// of the copy page, where setup puts the files in place.
void RecorderPagesToTheCopy(const SetupOnMenu& running, const PageTexts& texts, bool pal);

// The message of files that could not be installed, in the language: its
// first line, the files (at most ten named), its last line.
std::wstring NotInstalledText(const PageTexts& texts, const std::vector<std::wstring>& files);

} // namespace journeys::install
