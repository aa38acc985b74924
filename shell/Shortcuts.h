#pragma once
// Shortcut files (.lnk) of the setup program. Every shortcut gets the folder
// the caller names (the install folder) as its description and working folder.
// COM must be started on the calling thread.

#include "platform/Shell.h"

#include <string>
#include <string_view>

// Saves a shortcut to `target` as the file `linkFile`, replacing one there.
// Returns the result of the save, or of the first COM step that failed before
// it (then nothing is shown). A rejected target, description or working folder
// shows a message naming the step and the shortcut is saved without it; a
// failed save shows "Save failed!".
platform::HResult CreateShortcut(const std::wstring& target, const std::wstring& linkFile,
                                 const std::wstring& workingFolder);

// `name` carries its own leading backslash ("\dvr.lnk"). False when the desktop
// folder is unknown or the shortcut was not saved.
bool CreateDesktopShortcut(std::wstring_view name, std::wstring_view target, const std::wstring& workingFolder);

// The shortcut goes into `subFolder` ("DVR\DVR") of the Start-menu programs
// folder, which the caller has created (CreateFolderPath). False when the
// programs folder is unknown or the shortcut was not saved.
bool CreateProgramsShortcut(std::wstring_view subFolder, std::wstring_view name, std::wstring_view target,
                            const std::wstring& workingFolder);
