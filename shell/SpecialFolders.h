#pragma once
// The current user's desktop and Start-menu programs folders, where the
// installations put their shortcuts and the uninstaller looks for them.

#include <string>

// True and the folder (no trailing backslash) when the shell names one; false
// and `path` untouched otherwise.
bool GetDesktopFolder(std::wstring& path);
bool GetProgramsFolder(std::wstring& path);
