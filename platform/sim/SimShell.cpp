/*
 * Plays the shell from result fields and queues that a test sets, and records what it was asked to
 * do. A link object gathers its properties privately; only a successful Save puts them in the
 * shell's map, beside a marker file in the simulated file system. Link objects refer back to the
 * shell and file system, so both must outlive them, and they read the result fields at each call.
 */
#include "platform/sim/SimShell.h"

#include "platform/PathRules.h"
#include "platform/TextEncoding.h"
#include "platform/sim/WindowsPath.h"

#include <algorithm>

namespace platform::sim {

namespace {

class SimShellLink : public IShellLinkObject {
public:
    SimShellLink(SimShell& shell, SimFileSystem& files) : m_shell(shell), m_files(files) {}

    HResult SetPath(const std::wstring& target) override
    {
        if (Succeeded(m_shell.setPathResult)) {
            m_link.target = target;
        }
        return m_shell.setPathResult;
    }
    HResult SetDescription(const std::wstring& text) override
    {
        if (Succeeded(m_shell.setDescriptionResult)) {
            m_link.description = text;
        }
        return m_shell.setDescriptionResult;
    }
    HResult SetWorkingDirectory(const std::wstring& folder) override
    {
        if (Succeeded(m_shell.setWorkingDirectoryResult)) {
            m_link.workingDirectory = folder;
        }
        return m_shell.setWorkingDirectoryResult;
    }
    HResult Save(const std::wstring& path) override
    {
        if (!Succeeded(m_shell.saveResult)) {
            return m_shell.saveResult;
        }
        // The marker goes first, so a failed write leaves the recorded links as they were. A
        // folder sitting at the path itself gives kAccessDenied.
        if (!m_files.WriteFile(path, "shell link to " + WideToUtf8(m_link.target))) {
            return m_files.FolderExists(path) ? kAccessDenied : kPathNotFound;
        }
        // A replaced shortcut is forgotten under whatever name reached it.
        std::erase_if(m_shell.links, [&path](const auto& entry) { return SamePath(entry.first, path); });
        // The map compares keys exactly, so without the erase above two spellings of one path
        // would both stay. A copy is stored: later setters change nothing here until the next
        // Save.
        m_shell.links[path] = m_link;
        return kSOk;
    }

private:
    SimShell& m_shell;
    SimFileSystem& m_files;
    SimLink m_link;
};

} // namespace

std::optional<std::wstring> SimShell::SpecialFolderPath(SpecialFolder folder)
{
    const auto it = specialFolders.find(folder);
    if (it == specialFolders.end()) {
        return std::nullopt;
    }
    return it->second;
}

HResult SimShell::CreateShellLink(std::unique_ptr<IShellLinkObject>& link)
{
    // Each early return leaves the caller's pointer untouched.
    if (m_system.comUsers <= 0) {
        return kComNotInitialized; // the thread never started COM
    }
    if (!Succeeded(createResult)) {
        return createResult;
    }
    if (!Succeeded(persistFileResult)) {
        return persistFileResult;
    }
    link = std::make_unique<SimShellLink>(*this, m_files);
    return kSOk;
}

std::optional<std::wstring> SimShell::BrowseForFolder(const std::wstring& title, BrowseItems items)
{
    // Noted before an answer is sought, so cancelled showings count too.
    browseTitles.push_back(title);
    browseItemsAsked.push_back(items);
    if (browseAnswers.empty()) {
        return std::nullopt;
    }
    // The answer is used up even if it turns into a cancel below.
    std::optional<std::wstring> answer = std::move(browseAnswers.front());
    browseAnswers.pop_front();
    if (answer && answer->empty() && items == BrowseItems::FileSystemFolders) {
        // OK is disabled on the item: the user can only leave with Cancel.
        return std::nullopt;
    }
    return answer;
}

bool SimShell::Execute(const ExecuteRequest& request)
{
    executed.push_back(request);
    return executeSucceeds;
}

bool SimShell::ExecuteAsDesktopUser(const ExecuteRequest& request)
{
    // A request that no desktop shell answers enters neither list.
    if (!desktopShellAnswers) {
        return false;
    }
    executed.push_back(request);
    executedAsDesktopUser.push_back(request);
    return executeSucceeds;
}

std::optional<std::wstring> SimShell::ShortPathName(const std::wstring& path)
{
    if (!m_files.Exists(path)) {
        return std::nullopt;
    }
    // Compares only as many leading characters as the volume has: "D:" matches "d:\data".
    const bool volumeHasShortNames = std::none_of(
        volumesWithoutShortNames.begin(), volumesWithoutShortNames.end(), [&path](const std::wstring& volume) {
            return EqualIgnoringAsciiCase(std::wstring_view(path).substr(0, volume.size()), volume);
        });
    const auto it = std::find_if(shortNames.begin(), shortNames.end(),
                                 [&path](const auto& entry) { return EqualIgnoringAsciiCase(entry.first, path); });
    const std::wstring& shortPath = volumeHasShortNames && it != shortNames.end() ? it->second : path;
    // The limit applies to the form handed back, so a long path with a short enough entry passes.
    // The longest accepted is kPathCapacity - 1 characters.
    if (shortPath.size() >= kPathCapacity) {
        return std::nullopt;
    }
    return shortPath;
}

// The pointer goes into the map and dies when a Save to the same path replaces the entry.
const SimLink* SimShell::LinkAt(const std::wstring& path) const
{
    for (const auto& [saved, link] : links) {
        if (SamePath(saved, path)) {
            return &link;
        }
    }
    return nullptr;
}

} // namespace platform::sim
