// Entry of the real uninstall.exe.

#include "ui/win32/ProgramMain.h"
#include "uninstall/UninstallApp.h"

#include <windows.h>

namespace {

uninstall::CUninstallApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return ui::win32::RunProgram([] { theApp.InitInstance(); });
}
