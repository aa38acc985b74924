// Files as the journeys check them after an installation.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace robot {

bool PathExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
// The attributes, or nothing when there is no such file or folder.
std::optional<DWORD> FileAttributes(const std::wstring& path);
// The whole file; throws Failure when it cannot be read.
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
void SetFileAttributesOrFail(const std::wstring& path, DWORD attributes);
// Creates every missing level of a folder path.
void CreateFolderPath(const std::wstring& path);
// The lines of an 8-bit text file (line ends removed), as the file lists hold them.
std::vector<std::wstring> ReadLines(const std::wstring& path);
// The unpacked payload of a running setup.exe: %TEMP%\SETUP\data\ (trailing backslash).
std::wstring PayloadFolder();
// The folders of this run, set once from the command line (each read throws
// Failure before that), with a trailing backslash: the distribution folder,
// where setup.exe lies and runs (its working folder), and the folder the
// build packed into its payload archive, the journeys' oracle for texts,
// file lists and bytes.
void SetRunFolders(std::wstring distribution, std::wstring stagedPayload);
std::wstring DistributionFolder();
std::wstring StagedPayloadFolder();
// The system folder (System32), without trailing backslash.
std::wstring SystemFolder();
// The system folder of 32-bit programs on 64-bit Windows (SysWOW64), without
// trailing backslash; throws Failure on a Windows that has none.
std::wstring Wow64SystemFolder();
// The default value (a string) of a key below HKEY_LOCAL_MACHINE, read in
// one registry view (KEY_WOW64_32KEY, KEY_WOW64_64KEY); none when the key or
// its value is missing.
std::optional<std::wstring> MachineKeyText(const std::wstring& key, REGSAM view);
// What the system renames or deletes when it next starts (the session
// manager's PendingFileRenameOperations), in order: pairs of a source and its
// destination, empty for a deletion. None when nothing is pending.
std::vector<std::pair<std::wstring, std::wstring>> PendingFileRenames();
// "00000021 (archive)" and the like, for logs.
std::string DescribeAttributes(DWORD attributes);

} // namespace robot
