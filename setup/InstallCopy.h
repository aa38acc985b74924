#pragma once
// How the install sequences put files from the payload into the destination
// folder: paths built in buffers of 260 characters, file-list entries that stay
// inside their folders, copies that replace whatever is there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The destination folder (g_szInstallDir) followed by a backslash and `name`,
// when that fits a buffer of 260 wide characters (terminator included); nothing
// otherwise: a path cut short would name another file.
std::optional<std::wstring> InstallPath(std::wstring_view name);

// Puts a copy of `source` at `target`, a file below the destination folder,
// through the held install folder (InstallFolder.h): whatever was there goes
// first, a read-only (or hidden) file too, and the file is created new with
// normal attributes and the folder's protected access list, never rewritten in
// place. A target that is a link, or lies below a folder that is one, is left
// out like a file that cannot be copied. False when the target was not written
// whole: in use, a full disk, no access, a folder in its place, a missing
// source.
bool CopyInstallFile(const std::wstring& source, const std::wstring& target);

// Copies the entries of a product's file list, from g_nFileIndex to the end, out
// of the payload sub-folder `payloadFolder` ("dvr", "lumaris") into the
// destination folder, advancing g_nFileIndex past each entry. The folders an
// entry lies in below the destination are made first. An entry that is no
// plain relative path inside both folders (absolute, a drive, UNC, ':', a level
// of dots such as "..", a device name) or whose source or target path would not
// fit 260 characters is skipped: nothing is read from outside the payload and
// nothing is written outside the destination. Returns the targets whose copy
// failed, in list order; the walk goes on past each.
std::vector<std::wstring> CopyListedFiles(const std::vector<std::wstring>& entries, int count,
                                          std::wstring_view payloadFolder);

// The targets CopyListedFiles would write for the same entries (from
// g_nFileIndex), in list order, without copying anything.
std::vector<std::wstring> ListedTargets(const std::vector<std::wstring>& entries, int count,
                                        std::wstring_view payloadFolder);

// The payload's "%s%s\%s\%s": payload folder, `productFolder`, the language
// display name (g_szLanguageName), `name`; nothing when it does not fit.
std::optional<std::wstring> LanguagePayloadPath(std::wstring_view productFolder, std::wstring_view name);
