// Entry of the real uninstall.exe.

#include "platform/win32/Win32Machine.h"
#include "ui/win32/Win32Ui.h"
#include "uninstall/UninstallApp.h"

#include <windows.h>

namespace {

uninstall::CUninstallApp theApp;

// Libraries are loaded from System32 only, never from the installation folder
// the program runs from, where a planted DLL could wait. Windows 7 without its
// loader update lacks the call; there the current folder at least leaves the
// search.
void RestrictLibrarySearch()
{
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault == nullptr || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetDllDirectoryW(L"");
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    RestrictLibrarySearch();

    platform::win32::Win32Machine machine;
    ui::win32::Win32Ui ui;
    platform::SetCurrentMachine(&machine);
    ui::SetBackend(&ui);

    theApp.InitInstance();
    return 0;
}
