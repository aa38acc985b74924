#pragma once
// The client's installation after its pages: copies and shortcuts. The page
// loop is CSetupDlg::InstallClient.

class CSetupDlg;

// Copies the rest of the client's file list (from g_nFileIndex) out of the
// payload's "lumaris" folder, then the client program of the chosen language,
// which replaces a copy the list brought. Returns true.
bool CopyClientFiles(CSetupDlg& menu);

// Desktop shortcut to the client; Start-menu folder "DVR\Lumaris" with the
// client and the uninstaller.
void CreateClientShortcuts();
