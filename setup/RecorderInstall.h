#pragma once
// The recorder's installation: its pages, then folder tree, copies,
// configuration file and shortcuts, and the finish page.

#include "setup/InstallDepth.h"
#include "setup/InstallPages.h"

#include <string>
#include <string_view>
#include <vector>

// Everything the recorder's install makes below its folder: its sub-folders,
// the listed files (`count` of `files`), the browser control's files, the
// configuration, the help file of the chosen language and the registration
// command of the finish page.
InstallDepth RecorderDepth(const std::vector<std::wstring>& files, int count);

// Creates the sub-folders of the held destination folder (InstallFolder.h), one
// level each, in the order the recorder expects them: protected like the folder,
// but "picture", "alarm picture" and "backup", the recorder's data, open to
// Users.
void CreateRecorderFolders();

// Copies the rest of the recorder's file list (from g_nFileIndex) out of the
// payload's "dvr" folder, then the browser control's files of the chosen
// language. Returns the targets that could not be installed.
std::vector<std::wstring> CopyRecorderFiles(const std::vector<std::wstring>& files, int count);

// The files CopyRecorderFiles would replace or write, in the order it does.
std::vector<std::wstring> RecorderTargets(const std::vector<std::wstring>& files, int count);

// The recorder's configuration file in its folder, which Users may change.
inline constexpr std::wstring_view kRecorderConfigFile = L"config";

// Writes the five entries of the recorder's configuration file "config" in the
// held destination folder; other keys of an existing file stay. The new text
// is a new file (Users may change it, as the recorder does) put in the place of
// the old one by its handle. False when it is not in place.
bool WriteRecorderConfig();

// Desktop shortcut to the recorder; Start-menu folder "DVR\DVR" with the help
// file of the chosen language, the recorder and the uninstaller.
void CreateRecorderShortcuts();

// The whole sequence over the recorder's file list (`count` of `files`):
// destination, record drive and copy pages, the check for files in use, the
// work, and the finish page when every file and the configuration were
// installed.
SequenceEnd InstallRecorder(const std::vector<std::wstring>& files, int count, const InstallPages& pages);
