#include "platform/win32/Win32Machine.h"

#include <windows.h>

namespace platform::win32 {

DriveType Win32Drives::TypeOf(const std::wstring& root) { return static_cast<DriveType>(GetDriveTypeW(root.c_str())); }

std::optional<DiskSpace> Win32Drives::SpaceOf(const std::wstring& root)
{
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    // No box for a drive without a medium: the caller shows its own answer.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const BOOL ok = GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free);
    SetErrorMode(oldMode);
    if (!ok) {
        return std::nullopt;
    }
    return DiskSpace{total.QuadPart, free.QuadPart};
}

} // namespace platform::win32
