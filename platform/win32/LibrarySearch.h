#pragma once
// Libraries are loaded from System32 only, never from the folder a program runs
// from, where a planted DLL could wait. Windows 7 without its loader update
// lacks the call; there the current folder at least leaves the search.

namespace platform::win32 {

void RestrictLibrarySearch();

} // namespace platform::win32
