#pragma once
// The recorder's installation after its pages: folder tree, copies,
// configuration file and shortcuts. The page loop is CSetupDlg::InstallRecorder.

#include "setup/InstallDepth.h"

#include <string>
#include <vector>

class CSetupDlg;

// Everything the recorder's install makes below its folder: its sub-folders,
// the listed files (`count` of `files`), the browser control's files, the
// configuration, the help file of the chosen language and the registration
// command of the finish page.
InstallDepth RecorderDepth(const std::vector<std::wstring>& files, int count);

// Creates the destination folder and its sub-folders, one level each, in the
// order the recorder expects them.
void CreateRecorderFolders();

// Copies the rest of the recorder's file list (from g_nFileIndex) out of the
// payload's "dvr" folder, then the browser control's files of the chosen
// language. Returns true; the outcome of single copies is not examined.
bool CopyRecorderFiles(CSetupDlg& menu);

// Writes the five entries of the recorder's configuration file "config" in the
// destination folder; other keys of an existing file stay.
void WriteRecorderConfig();

// Desktop shortcut to the recorder; Start-menu folder "DVR\DVR" with the help
// file of the chosen language, the recorder and the uninstaller.
void CreateRecorderShortcuts();
