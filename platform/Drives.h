#pragma once
// The drives of the computer, as the record drive page lists them.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The drive types, with the Windows values (DRIVE_...).
enum class DriveType : unsigned {
    Unknown = 0,
    NoRootDir = 1, // no such drive
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

struct DiskSpace {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0; // free on the whole volume, not only the user's share
};

class IDrives {
public:
    virtual ~IDrives() = default;
    // `root` as the system takes it: "C:" or "C:\".
    virtual DriveType TypeOf(const std::wstring& root) = 0;
    // Nothing when the system cannot say (no medium, no access, a failing disk).
    virtual std::optional<DiskSpace> SpaceOf(const std::wstring& root) = 0;
};

} // namespace platform
