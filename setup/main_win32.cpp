// Entry of the real setup.exe.

#include "platform/win32/LibrarySearch.h"
#include "platform/win32/Win32Machine.h"
#include "setup/SetupApp.h"
#include "ui/win32/Win32Ui.h"

#include <windows.h>

namespace {

CSetupApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    platform::win32::RestrictLibrarySearch();

    platform::win32::Win32Machine machine;
    ui::win32::Win32Ui ui;
    platform::SetCurrentMachine(&machine);
    ui::SetBackend(&ui);

    theApp.InitInstance();
    return 0;
}
