// The steps of the uninstaller's journeys: what a recorder installation holds,
// the uninstaller's three dialogs as the user meets them, and what the disk
// looks like afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "journeys/Journey.h"
#include "robot/Process.h"
#include "robot/Window.h"

namespace journeys::uninstall {

// Control ids of the uninstaller's dialogs.
inline constexpr int kMainTitle = 1001;
inline constexpr int kUninstallButton = 1003;
inline constexpr int kMainCancel = IDOK; // "Cancel" carries the OK command
inline constexpr int kProgressBar = 1004;
inline constexpr int kProgressLine = 1005;
inline constexpr int kFinishButton = IDOK;
inline constexpr int kFinishFrame = 1006;
inline constexpr int kDeleteFolderBox = 1007;
inline constexpr int kResultText = 1008;

// A recorder installation: where it lies and what it holds.
struct Installation {
    std::wstring folder;              // with its trailing backslash
    std::vector<std::wstring> listed; // the entries of the staged list "dvr\file"
    std::wstring desktopShortcut;
    std::wstring startMenuFolder; // ...\Programs\DVR\DVR
    std::wstring startMenuParent; // ...\Programs\DVR
    std::vector<std::wstring> startMenuShortcuts;
    std::vector<std::wstring> kept; // files and folders the removal must leave
};

// What the recorder setup left in `folder` (no trailing backslash): the
// entries of the staged list "dvr\file" and its shortcuts; plus a
// recording the recorder makes in "picture". `kept` holds what the removal
// must leave: the folder, "config", run.cmd, the browser control's files and
// the recordings' folders.
// An install that named files it could not install ends without its finish
// page (`finished` false): no run.cmd was written then, and none may be.
Installation RecorderInstallation(const std::wstring& folder, bool finished = true);

robot::Window WaitForMainDialog(const robot::Process& uninstaller);
void CheckMainDialog(const robot::Window& main);

// Enter and Escape typed into `dialog` change nothing: it stays, nothing else
// comes up, the program runs on. `marker` is a button of the dialog used to
// know that the keys have been taken off the program's queue.
void CheckEnterAndEscapeIgnored(const robot::Process& uninstaller, const robot::Window& dialog, int marker);

// Presses "Uninstall" and follows the progress dialog until it closes: the
// main dialog hidden, the bar counting up, none of the listed files on disk
// at the press removed meanwhile.
void RunProgress(Context& context, const robot::Process& uninstaller, const robot::Window& main,
                 const Installation& installation);

robot::Window WaitForFinishDialog(const robot::Process& uninstaller, const robot::Window& main);
void CheckFinishDialog(const robot::Window& finish);
void PressFinish(const robot::Process& uninstaller, const robot::Window& finish);

// Shortcuts, listed files and the four emptied folders gone; everything else
// of the installation still there.
void CheckRemoved(const Installation& installation);

// The plain way through: start the installed uninstall.exe, press
// "Uninstall", follow the progress, press "Finish", check the disk; a
// screenshot of every dialog.
void Uninstall(Context& context, const Installation& installation);

} // namespace journeys::uninstall
