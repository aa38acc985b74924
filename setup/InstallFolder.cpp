#include "setup/InstallFolder.h"

#include "setup/InstallState.h"

#include <functional>
#include <string>

namespace {

platform::IInstallFolder* g_heldFolder = nullptr;

} // namespace

InstallFolderHold::InstallFolderHold()
    : m_folder(platform::Files().HoldInstallFolder(g_szInstallDir.Str(), true)), m_previous(g_heldFolder)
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
    const auto folder = platform::Files().HoldInstallFolder(g_szInstallDir.Str(), mayCreate);
    return folder != nullptr && act(*folder);
}

bool CreateInstallSubFolder(std::wstring_view relative, bool usersMayWrite)
{
    return InInstallFolder(
        [&](platform::IInstallFolder& folder) { return folder.CreateSubFolder(std::wstring(relative), usersMayWrite); },
        true);
}
