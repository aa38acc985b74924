#include "setup/InstallFolder.h"

#include "setup/InstallState.h"
#include "setup/RecorderInstall.h"
#include "shell/InstalledLayout.h"

#include <functional>
#include <string>

namespace {

platform::IInstallFolder* g_heldFolder = nullptr;

// g_szInstallDir held, and taken over with everything in it where it was there
// before, but for what the recorder writes as the signed-in user: its data
// folders and config, from which setup never loads anything.
std::unique_ptr<platform::IInstallFolder> HoldAndTakeOver(bool mayCreate)
{
    auto folder = platform::Files().HoldInstallFolder(g_szInstallDir.Str(), mayCreate);
    if (folder != nullptr) {
        std::vector<std::wstring> usersEntries{std::wstring(kRecorderConfigFile)};
        for (const RecorderFolder& sub : kRecorderFolders) {
            if (sub.recorderData) {
                usersEntries.emplace_back(sub.name);
            }
        }
        folder->TakeOverEntries(usersEntries);
    }
    return folder;
}

} // namespace

InstallFolderHold::InstallFolderHold() : m_folder(HoldAndTakeOver(true)), m_previous(g_heldFolder)
{
    g_heldFolder = m_folder.get();
}

InstallFolderHold::~InstallFolderHold() { g_heldFolder = m_previous; }

bool InInstallFolder(const std::function<bool(platform::IInstallFolder&)>& act, bool mayCreate)
{
    if (g_heldFolder != nullptr) {
        return act(*g_heldFolder);
    }
    // Outside a sequence's hold (a step on its own) the folder is held, and
    // taken over where others may change it, in the same way for this act.
    const auto folder = HoldAndTakeOver(mayCreate);
    return folder != nullptr && act(*folder);
}

bool CreateInstallSubFolder(std::wstring_view relative, bool usersMayWrite)
{
    return InInstallFolder(
        [&](platform::IInstallFolder& folder) { return folder.CreateSubFolder(std::wstring(relative), usersMayWrite); },
        true);
}
