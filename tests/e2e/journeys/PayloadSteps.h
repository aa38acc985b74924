// The steps around the payload of setup.exe: the work folder it unpacks into
// (%TEMP%\SETUP\ of the Wine session), the extraction dialog watched through
// the pixels of its bar, and the messages of a payload that cannot be
// unpacked. A check that fails throws robot::Failure.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "journeys/Journey.h"
#include "robot/Process.h"
#include "robot/Window.h"

namespace journeys::payload {

// %TEMP%\SETUP\ as setup.exe computes it (GetTempPathW of this session).
std::wstring WorkFolder();
void CheckWorkFolderAbsent(const std::string& when);
void CheckWorkFolderPresent(const std::string& when);
// The work folder holds no file or folder.
void CheckWorkFolderEmpty(const std::string& when);

// --- the extraction dialog, watched -----------------------------------------

// The extraction dialog's texts in `language` (as setup::CheckExtractDialog
// checks them); a dialog that closes meanwhile fails as having closed long
// before the end of its first cycle.
void CheckExtractDialogStaysUp(Context& context, const robot::Window& dialog, int language);

// One look at the bar: how many of its columns were filled, and how far the
// payload's catalog "info" had been written by then (its size, nothing while
// it did not exist).
struct BarSample {
    int cycle = 0; // 0 for the first 200-tick cycle
    int filled = 0;
    std::optional<ULONGLONG> infoSize;
};

struct ExtractionWatch {
    int barWidth = 0;
    std::vector<BarSample> samples; // the last one is the last look before the dialog closed
    // Looked at once the dialog was gone: the size of "info" and its language
    // stamp (nothing while there is no such file or key).
    std::optional<ULONGLONG> infoSizeAtClose;
    std::optional<int> stampAtClose;
};

// Looks at the extraction dialog's bar until the dialog closes. Every look
// checks the painting: a top and a bottom row of the bar in the bar colour up
// to one edge and white after it. Once, while the bar is partly filled and
// the edge runs through the text, that look is checked closely (text over the
// filled part light, over the empty part green) and saved as a screenshot.
// Fails when the bar goes back within a cycle or the dialog stays longer
// than a minute.
ExtractionWatch WatchExtraction(Context& context, const robot::Process& setup, const robot::Window& dialog);

// The dialog closed at the end of the first cycle that ended after the
// worker had finished: its last write is the language stamp in "info", which
// brings that file to `finalInfoSize` (its size once the main menu is up).
// The stamp must be in "info" once the dialog is gone, and when no look
// while the dialog was up saw it, "info" must have had its final size then:
// a dialog that closes before the worker has finished fails.
void CheckClosedAtCycleEnd(const ExtractionWatch& watch, ULONGLONG finalInfoSize);

// The size of the unpacked "info" now; fails when it is missing.
ULONGLONG UnpackedInfoSize();

// --- the work folder on the main menu ----------------------------------------

// The unpacked payload (%TEMP%\SETUP\data\) holds exactly the files and
// folders of the staged one, each file with the staged bytes; "info" holds
// the staged catalog's keys and values plus the language stamp
// [version] language=`language`.
void CheckUnpackedAsStaged(int language);

// Gives a file of the work folder the read-only attribute (as an archive entry
// with it would have) and checks that the platform now refuses to delete it,
// so that the removal of the work folder has to clear the attribute first.
void MakeWorkFileReadOnly(const std::wstring& relativePath);

// --- a payload that cannot be unpacked ---------------------------------------

// From the start of setup.exe (in the language the session preselects) to its
// end: `archiveMessage` from the unpacking while the extraction dialog runs,
// then "Extract setup files Failed!" once the dialog has closed, no main menu,
// exit status -1, and the work folder left behind. `shotPrefix` names the
// screenshots; `whileLanguageDialogUp` runs once the language dialog is shown,
// before Next is pressed.
void RunToUnpackFailure(Context& context, const std::wstring& archiveMessage, const std::string& shotPrefix,
                        const std::function<void()>& whileLanguageDialogUp = {});

} // namespace journeys::payload
