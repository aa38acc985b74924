// Entry of the real setup.exe.

#include "setup/SetupApp.h"
#include "ui/win32/ProgramMain.h"

#include <windows.h>

namespace {

CSetupApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return ui::win32::RunProgram([] { theApp.InitInstance(); });
}
