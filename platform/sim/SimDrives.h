#pragma once
// The simulated machine's drives: letters a test gives a type and a size, or
// a space query that fails. Their free space is the disk's own (SimFileSystem
// freeSpace): what the program or another user writes the space query no
// longer reports. Every type query is written down.

#include "platform/Drives.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/WindowsPath.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::sim {

struct SimDrive {
    DriveType type = DriveType::Fixed;
    std::uint64_t totalBytes = 0;
    bool spaceQueryFails = false;
};

class SimDrives : public IDrives {
public:
    // The machine starts with one fixed disk C.
    explicit SimDrives(SimFileSystem& files) : m_files(files)
    {
        Add(L'C', DriveType::Fixed, 120ull << 30, 80ull << 30);
    }

    // A drive by upper-case letter, with `freeBytes` free on the disk.
    void Add(wchar_t letter, DriveType type, std::uint64_t totalBytes, std::uint64_t freeBytes)
    {
        drives[letter] = {type, totalBytes};
        m_files.freeSpace[letter] = freeBytes;
    }

    DriveType TypeOf(const std::wstring& root) override
    {
        typeQueries.push_back(root);
        const auto it = drives.find(LetterOf(root));
        return it != drives.end() ? it->second.type : DriveType::NoRootDir;
    }

    std::optional<DiskSpace> SpaceOf(const std::wstring& root) override
    {
        const wchar_t letter = LetterOf(root);
        const auto it = drives.find(letter);
        if (it == drives.end() || it->second.spaceQueryFails) {
            return std::nullopt;
        }
        return DiskSpace{it->second.totalBytes, m_files.FreeSpaceOn(letter).value_or(it->second.totalBytes)};
    }

    // By upper-case letter.
    std::map<wchar_t, SimDrive> drives;
    std::vector<std::wstring> typeQueries;

private:
    // The upper-case letter of "C:" or "C:\" in either case; none otherwise.
    static wchar_t LetterOf(const std::wstring& root)
    {
        if (root.size() < 2 || root.size() > 3 || root[1] != L':' || (root.size() == 3 && root[2] != L'\\')) {
            return L'\0';
        }
        return AsciiUpper(root[0]);
    }

    SimFileSystem& m_files;
};

} // namespace platform::sim
