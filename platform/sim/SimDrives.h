#pragma once
// The simulated machine's drives: letters a test gives a type, a size and a
// free space, or a space query that fails. Every type query is written down.

#include "platform/Drives.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::sim {

struct SimDrive {
    DriveType type = DriveType::Fixed;
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
    bool spaceQueryFails = false;
};

class SimDrives : public IDrives {
public:
    DriveType TypeOf(const std::wstring& root) override
    {
        typeQueries.push_back(root);
        const SimDrive* drive = Find(root);
        return drive != nullptr ? drive->type : DriveType::NoRootDir;
    }

    std::optional<DiskSpace> SpaceOf(const std::wstring& root) override
    {
        const SimDrive* drive = Find(root);
        if (drive == nullptr || drive->spaceQueryFails) {
            return std::nullopt;
        }
        return DiskSpace{drive->totalBytes, drive->freeBytes};
    }

    // By upper-case letter. The machine starts with one fixed disk C.
    std::map<wchar_t, SimDrive> drives{{L'C', {DriveType::Fixed, 120ull << 30, 80ull << 30}}};
    std::vector<std::wstring> typeQueries;

private:
    // "C:" or "C:\", letter in either case.
    const SimDrive* Find(const std::wstring& root) const
    {
        if (root.size() < 2 || root.size() > 3 || root[1] != L':' || (root.size() == 3 && root[2] != L'\\')) {
            return nullptr;
        }
        wchar_t letter = root[0];
        if (letter >= L'a' && letter <= L'z') {
            letter = static_cast<wchar_t>(letter - L'a' + L'A');
        }
        const auto it = drives.find(letter);
        return it != drives.end() ? &it->second : nullptr;
    }
};

} // namespace platform::sim
