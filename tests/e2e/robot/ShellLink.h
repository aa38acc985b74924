// Shortcut (.lnk) files read back through the shell link object, as the
// shell itself reads them.
#pragma once

#include <string>

namespace robot {

struct Shortcut {
    std::wstring target; // as stored (SLGP_RAWPATH)
    std::wstring workingFolder;
    std::wstring description;
};

// Throws Failure when the file is missing or the shell cannot load it.
Shortcut ReadShortcut(const std::wstring& path);

// The current user's desktop and Start-menu programs folders (CSIDL_DESKTOPDIRECTORY,
// CSIDL_PROGRAMS), as the program under test finds them.
std::wstring DesktopFolder();
std::wstring ProgramsFolder();

} // namespace robot
