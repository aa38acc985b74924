#pragma once
// The client's installation: its pages, then copies and shortcuts, and the
// finish page.

#include "setup/InstallDepth.h"
#include "setup/InstallPages.h"

#include <string>
#include <vector>

// Everything the client's install puts below its folder: the listed files
// (`count` of `files`), the client program and the uninstaller.
InstallDepth ClientDepth(const std::vector<std::wstring>& files, int count);

// Copies the rest of the client's file list (from g_nFileIndex) out of the
// payload's "lumaris" folder, then the client program of the chosen language,
// which replaces a copy the list brought. Returns the targets that could not
// be installed.
std::vector<std::wstring> CopyClientFiles(const std::vector<std::wstring>& files, int count);

// The files CopyClientFiles would replace or write, in the order it does.
std::vector<std::wstring> ClientTargets(const std::vector<std::wstring>& files, int count);

// Desktop shortcut to the client; Start-menu folder "DVR\Lumaris" with the
// client and the uninstaller.
void CreateClientShortcuts();

// The whole sequence over the client's file list (`count` of `files`):
// destination and copy pages, the work, the finish page.
SequenceEnd InstallClient(const std::vector<std::wstring>& files, int count, const InstallPages& pages);
