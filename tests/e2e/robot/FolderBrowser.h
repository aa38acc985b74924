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

// Selects Computer, the item above the drives, which has no file-system path,
// as the program itself could with BFFM_SETSELECTION and its item list.
void SelectComputer(const Window& browser);

// Whether the browser's OK button may be pressed on the current selection.
bool FolderBrowserOkEnabled(const Window& browser);

} // namespace robot
