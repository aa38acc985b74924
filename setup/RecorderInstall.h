#pragma once
// The recorder's installation after its pages: folder tree, copies,
// configuration file and shortcuts. The page loop is CSetupDlg::InstallRecorder.

class CSetupDlg;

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
