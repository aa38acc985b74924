#pragma once
// A whole simulated Windows machine for the native world. A test creates one,
// shapes it, and makes it current for the code under test. The program sees
// the disk through the recorder, which writes down every file act it asks for;
// the test shapes and inspects the disk itself (`files`).

#include "platform/Machine.h"
#include "platform/archive/LibArchiveFacility.h"
#include "platform/sim/FileRecorder.h"
#include "platform/sim/SimDeviceInstaller.h"
#include "platform/sim/SimDeviceIo.h"
#include "platform/sim/SimDrives.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimShell.h"
#include "platform/sim/SimSystem.h"

namespace platform::sim {

class SimulatedMachine : public Machine {
public:
    SimulatedMachine()
    {
        files.AddFolder(L"C:\\");
        files.AddFolder(system.tempPath);
        files.AddFolder(system.systemDirectory);
        files.AddFile(system.systemDirectory + L"\\regsvr32.exe", "the system's registration program");
        files.ProtectAsSystemFolder(L"C:\\Windows", SimOwner::TrustedInstaller);
        for (const auto& [id, path] : shell.specialFolders) {
            files.AddFolder(path);
        }
    }

    IFiles& Files() override { return recorder; }
    ISystem& System() override { return system; }
    IArchiveFacility& Archives() override { return *archives; }
    IShell& Shell() override { return shell; }
    IDeviceInstaller& DeviceInstaller() override { return deviceInstaller; }
    IDeviceIo& DeviceIo() override { return deviceIo; }
    IDrives& Drives() override { return drives; }

    SimFileSystem files;
    FileRecorder recorder{files};
    SimSystem system{files};
    SimShell shell{files, system};
    SimDeviceInstaller deviceInstaller{files};
    SimDeviceIo deviceIo;
    SimDrives drives{files};
    LibArchiveFacility realArchives;
    IArchiveFacility* archives = &realArchives; // a test may put a scripted facility here
};

} // namespace platform::sim
