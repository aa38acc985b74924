#pragma once
// The simulated machine's shell: special folders a test can move or take away.

#include "platform/Shell.h"

#include <map>

namespace platform::sim {

class SimShell : public IShell {
public:
    std::optional<std::wstring> SpecialFolderPath(SpecialFolder folder) override
    {
        const auto it = specialFolders.find(folder);
        if (it == specialFolders.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    std::map<SpecialFolder, std::wstring> specialFolders{
        {SpecialFolder::DesktopDirectory, L"C:\\Users\\user\\Desktop"},
        {SpecialFolder::Programs, L"C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
    };
};

} // namespace platform::sim
