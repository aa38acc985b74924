#pragma once
// Which lines of an installation's file list the uninstaller may act on.

#include <string_view>

namespace uninstall {

// True when `entry` is a path relative to the installation folder that stays
// inside it: not empty, not rooted ("\x", "/x", "\\server\share"), no drive
// or stream (no ":" anywhere), no NUL (the system would end the path there),
// and no level made only of dots and blanks
// ("..", ".", "... "), which the system would read as a step upwards or trim
// into one. Such a line cannot make the uninstaller delete anything outside
// its own folder.
bool EntryStaysInside(std::wstring_view entry);

} // namespace uninstall
