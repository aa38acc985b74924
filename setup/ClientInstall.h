#pragma once
// The client's installation after its pages: copies and shortcuts. The page
// loop is CSetupDlg::InstallClient.

#include "setup/InstallDepth.h"

#include <string>
#include <vector>

class CSetupDlg;

// Everything the client's install puts below its folder: the listed files
// (`count` of `files`), the client program and the uninstaller.
InstallDepth ClientDepth(const std::vector<std::wstring>& files, int count);

// Copies the rest of the client's file list (from g_nFileIndex) out of the
// payload's "lumaris" folder, then the client program of the chosen language,
// which replaces a copy the list brought. Returns true.
bool CopyClientFiles(CSetupDlg& menu);

// Desktop shortcut to the client; Start-menu folder "DVR\Lumaris" with the
// client and the uninstaller.
void CreateClientShortcuts();
