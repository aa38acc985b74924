// The shell's folder browser (SHBrowseForFolder) that a program under test
// opens: found by its tree control, its title read, a folder chosen in it.
#pragma once

#include <string>

#include "Process.h"
#include "Window.h"

namespace robot {

// The browser's controls, the same ids under Windows and Wine.
inline constexpr int kFolderBrowserTree = 14145;
inline constexpr int kFolderBrowserTitle = 14146;

Window WaitForFolderBrowser(const Process& process, Duration timeout);

// The title the program asked for above the tree, and a tree control to pick
// the folder in.
void CheckFolderBrowser(const Window& browser, const std::wstring& title);

// Selects `folder` (an existing folder) in the tree as the program itself
// could with BFFM_SETSELECTION, and checks the tree's selection then names it.
void SelectFolder(const Window& browser, const std::wstring& folder);

}  // namespace robot
