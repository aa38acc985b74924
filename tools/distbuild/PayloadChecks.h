#pragma once
// The checks of the payload folder's names, the products' file lists and the
// per-language folders, each reporting where it found a problem.

#include "tools/distbuild/Diagnostics.h"
#include "tools/distbuild/PayloadTree.h"

#include <cstddef>
#include <string>

namespace distbuild {

// The path budget the name checks assume. Windows makes no file path of 260
// characters or more for these programs (they are not long-path aware).
// - The work folder the payload is unpacked into is the user's temporary
//   folder + "SETUP\": assumed "C:\Users\" + a user name of 20 characters +
//   "\AppData\Local\Temp\SETUP\", 55 characters. A payload path that does not
//   fit below it stops the unpacking: an error.
// - The install folder the user chooses is assumed to be at most 64
//   characters. A listed file that does not fit below such a folder makes the
//   destination page refuse it: a warning, with the longest folder that fits.
std::wstring AssumedWorkFolder();
inline constexpr std::size_t kAssumedInstallFolderLength = 64;

// Every folder and file name: one the unpacking would refuse (device names,
// characters Windows forbids, too long) is an error; one Windows would rename
// (trailing dots or blanks) a warning.
void CheckEntryNames(const PayloadTree& tree, Report& report);

// The recorder's and the client's file lists: present, and each line a file of
// the payload (found as Windows finds it), a name the setup program copies,
// and short enough, its sub-folders ones setup can make; the lists name what
// the shortcuts and the uninstaller need. A list without a byte-order mark is
// read in `codePage`.
void CheckFileLists(const PayloadTree& tree, unsigned codePage, Report& report);

// What the install sequences take from the folder of the chosen language, for
// each of the four languages: the client program and the browser control.
void CheckLanguageFolders(const PayloadTree& tree, Report& report);

} // namespace distbuild
