#pragma once
// What an install tells the user about the files it puts in place: before
// anything is replaced, the installed files a running program holds (a file
// in use must never become half of an installation); after copying, the files
// that could not be installed (no success is claimed for work not done).

#include <string>
#include <vector>

// Asks until no file of `targets` is in use: a message names those that are
// (with the programs that hold them, where the system knows them) with the
// buttons Retry, which looks again, and Cancel. True when none is in use any
// more; false when the user cancelled, and nothing has been changed.
bool ConfirmTargetsFree(const std::vector<std::wstring>& targets);

// When `failed` names files, a message lists them (OK) and returns true: the
// sequence then ends without its finish page. False, and no message, when
// nothing failed.
bool ReportFilesNotInstalled(const std::vector<std::wstring>& failed);
