#pragma once
// The machine the checks run on: the setup program's own readers (its profile
// reader for the catalogs, its reader of the file lists) reach files through
// platform::Files(), and here those are the real files of the build host,
// named by their host paths in UTF-16. The checks only read: every call that
// would change a file fails. 8-bit text is read as Latin-1, one character per
// byte: which code page the user's Windows has is not known here, so the
// checks warn about 8-bit text that is not ASCII instead of guessing.

#include "platform/Machine.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace distbuild {

class HostMachine final : public platform::Machine {
public:
    HostMachine();
    ~HostMachine() override;

    platform::IFiles& Files() override;
    platform::ISystem& System() override;
    // The checks use files and text conversions only.
    platform::IArchiveFacility& Archives() override;
    platform::IShell& Shell() override;
    platform::IDeviceInstaller& DeviceInstaller() override;
    platform::IDeviceIo& DeviceIo() override;
    platform::IDrives& Drives() override;

private:
    struct Services;
    std::unique_ptr<Services> m_services;
};

// Makes a HostMachine the current machine while it lives; the tool has no
// other machine, so afterwards there is none.
class HostMachineScope {
public:
    HostMachineScope();
    ~HostMachineScope();
    HostMachineScope(const HostMachineScope&) = delete;
    HostMachineScope& operator=(const HostMachineScope&) = delete;

private:
    HostMachine m_machine;
};

// How the machine names the host file at `path`: its UTF-8 bytes as UTF-16.
std::wstring HostWide(const std::filesystem::path& path);

// The bytes of the regular file at `path`; nothing when it is no regular file
// or cannot be read.
std::optional<std::string> ReadHostFile(const std::filesystem::path& path);

} // namespace distbuild
