#pragma once
// Shortcut files (.lnk). Every shortcut gets the folder the caller names (the
// install folder) as its description and working folder. COM must be started
// on the calling thread. Nothing here shows anything: the caller learns which
// steps of the link object refused and decides what the user sees.

#include "platform/Shell.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The steps of the link object, in the order they are taken.
enum class ShortcutStep {
    SetPath,
    SetDescription,
    SetWorkingDirectory,
    Save,
};

// What became of one shortcut.
struct ShortcutReport {
    // The result of the save, or of the first COM step that failed before the
    // link object's steps (then no step was tried).
    platform::HResult result = platform::kSOk;
    // The steps the link object refused, in order. A refused target,
    // description or working folder is left out and the shortcut still saved.
    std::vector<ShortcutStep> failedSteps;

    bool Saved() const { return platform::Succeeded(result); }
};

// Saves a shortcut to `target` as the file `linkFile`, replacing one there.
ShortcutReport CreateShortcut(const std::wstring& target, const std::wstring& linkFile,
                              const std::wstring& workingFolder);

// `name` carries its own leading backslash ("\dvr.lnk"). Nothing when the
// desktop folder is unknown: then no shortcut was tried.
std::optional<ShortcutReport> CreateDesktopShortcut(std::wstring_view name, std::wstring_view target,
                                                    const std::wstring& workingFolder);

// The shortcut goes into `subFolder` ("DVR\DVR") of the Start-menu programs
// folder, which the caller has created (CreateFolderPath). Nothing when the
// programs folder is unknown: then no shortcut was tried.
std::optional<ShortcutReport> CreateProgramsShortcut(std::wstring_view subFolder, std::wstring_view name,
                                                     std::wstring_view target, const std::wstring& workingFolder);
