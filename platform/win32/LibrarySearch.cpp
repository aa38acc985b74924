/*
 * Looks the call up in kernel32 at run time, so the program still starts where it is missing, and
 * falls back when it is missing or fails.
 */
#include "platform/win32/LibrarySearch.h"

#include <windows.h>

namespace platform::win32 {

void RestrictLibrarySearch()
{
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault == nullptr || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetDllDirectoryW(L"");
    }
}

} // namespace platform::win32
