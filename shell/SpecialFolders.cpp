/*
 * Turns the shell's optional folder answer into a bool and an out parameter, through one helper
 * shared by both lookups.
 */
#include "shell/SpecialFolders.h"

#include "platform/Machine.h"
#include "platform/Shell.h"

namespace {

bool GetSpecialFolder(platform::SpecialFolder folder, std::wstring& path)
{
    const std::optional<std::wstring> found = platform::Shell().SpecialFolderPath(folder);
    if (!found) {
        return false;
    }
    // Assigned after the check, so a failed lookup cannot clear it.
    path = *found;
    return true;
}

} // namespace

bool GetDesktopFolder(std::wstring& path) { return GetSpecialFolder(platform::SpecialFolder::DesktopDirectory, path); }

bool GetProgramsFolder(std::wstring& path) { return GetSpecialFolder(platform::SpecialFolder::Programs, path); }
