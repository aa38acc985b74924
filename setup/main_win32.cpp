// Entry of the real setup.exe.

#include "platform/archive/LibArchiveFacility.h"
#include "platform/win32/Win32Devices.h"
#include "platform/win32/Win32Machine.h"
#include "setup/SetupApp.h"
#include "ui/win32/ProgramMain.h"

#include <windows.h>

namespace {

// The setup program uses every service of the machine: it unpacks the payload,
// installs the card driver, finds the card and checks the drives' free space,
// and its install folder takes over what someone else left in it.
class SetupMachine final : public platform::win32::Win32Machine {
public:
    platform::IFiles& Files() override { return m_files; }
    platform::IArchiveFacility& Archives() override { return m_archives; }
    platform::IDeviceInstaller& DeviceInstaller() override { return m_deviceInstaller; }
    platform::IDeviceIo& DeviceIo() override { return m_deviceIo; }
    platform::IDrives& Drives() override { return m_drives; }

private:
    platform::win32::Win32SetupFiles m_files;
    platform::LibArchiveFacility m_archives;
    platform::win32::Win32DeviceInstaller m_deviceInstaller;
    platform::win32::Win32DeviceIo m_deviceIo;
    platform::win32::Win32Drives m_drives;
};

CSetupApp theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    SetupMachine machine;
    return ui::win32::RunProgram(machine, [] { theApp.InitInstance(); });
}
