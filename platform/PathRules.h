#pragma once
// Which relative paths from outside (archive entry names, file-list lines) may
// be used below a folder, and which paths fit the system's limits. The
// programs are not long-path aware, and every byte of an archive or a list is
// somebody else's: a path that could leave its folder or name a device is
// refused, and one that does not fit is refused too, never cut into another.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A path buffer of the system's calls, terminator included.
inline constexpr std::size_t kPathCapacity = 260;

// Windows makes no file path that does not fit such a buffer with its
// terminator, and CreateDirectoryW no folder path of 248 characters or more (it
// keeps room for an 8.3 name below).
inline constexpr std::size_t kLongestFilePath = kPathCapacity - 1;
inline constexpr std::size_t kLongestFolderPath = 247;

// The levels of a relative path, "\\" and "/" both separating them and empty
// levels left out: "a//b/" is "a", "b".
std::vector<std::wstring_view> PathLevels(std::wstring_view entry);

// Whether `path` fits a path buffer of 260 characters with its terminator.
bool FitsFilePath(std::wstring_view path);

// True when `path` names a folder by its whole path, as the shell gives one: a
// drive and its root ("D:\", "D:\Video") or a share ("\\nas\rec"). Not an
// empty path, a relative one ("Video", "\Video", "D:Video", "D:"), a server
// without a share, nor a device or long-path form ("\\.\D:", "\\?\D:\Video").
bool IsFullFolderPath(std::wstring_view path);

// True when `entry` is a path relative to its folder that stays inside it as
// Windows reads it: not empty, not rooted ("\x", "/x", "\\server\share"), no
// drive or stream (no ":" anywhere), no NUL (the system's calls end the path
// there, so "..", NUL and anything after is ".."), and no level made only of
// dots and blanks ("..", ".", "... "), which the system reads as a step upwards
// or trims into one. Nothing more: this is the rule for acting on names that
// already exist (the uninstaller deletes what its list names; a name Windows
// would never make simply fails to delete).
bool EntryStaysInside(std::wstring_view entry);

// The full path of every level of `entry` below `folder`, the entry itself
// last, with backslashes between levels ("/" is a separator too; doubled and
// trailing separators name no level). This is the rule for making files and
// folders: nothing when `folder` is empty, when the entry does not stay inside
// (EntryStaysInside), when a level holds a character Windows does not allow in
// names or is a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9 and their kin,
// with any extension, any case), or when a level's path does not fit
// (FitsFilePath).
std::optional<std::vector<std::wstring>> SafeEntryLevels(std::wstring_view folder, std::wstring_view entry);

// The last of SafeEntryLevels: the full path of `entry` below `folder`.
std::optional<std::wstring> SafeEntryPath(std::wstring_view folder, std::wstring_view entry);

} // namespace platform
