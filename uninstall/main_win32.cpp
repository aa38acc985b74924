// Entry of the real uninstall.exe.

#include "platform/win32/Win32Machine.h"
#include "ui/win32/ProgramMain.h"
#include "uninstall/UninstallApp.h"

#include <cstdlib>
#include <windows.h>

namespace {

// The uninstaller removes files, folders and shortcuts: of the machine it
// uses the files, the system and the shell. It carries no archive reader
// (libarchive) and no device calls (SetupAPI); none of its steps asks for them.
class UninstallMachine final : public platform::win32::Win32Machine {
public:
    platform::IArchiveFacility& Archives() override { std::abort(); }
    platform::IDeviceInstaller& DeviceInstaller() override { std::abort(); }
    platform::IDeviceIo& DeviceIo() override { std::abort(); }
    platform::IDrives& Drives() override { std::abort(); }
};

uninstall::CUninstallApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    UninstallMachine machine;
    return ui::win32::RunProgram(machine, [] { theApp.InitInstance(); });
}
