#pragma once
// Folder creation shared by the install sequences and the payload preparation.

#include <string>

// Creates the last level of `path` when nothing of that name exists; the parent
// must exist already. Failures are not reported: the caller finds out when it
// uses the folder.
void EnsureFolder(const std::wstring& path);

// Creates every missing level of `path`, outermost first, and gives each new
// folder normal attributes; levels that exist keep theirs. Failures are not
// reported.
void CreateFolderPath(const std::wstring& path);
