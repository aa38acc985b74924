#pragma once
// The simulated machine's shell: special folders a test can move or take away,
// shell links that are written down (with a small marker file at the link path,
// so that file checks see the shortcut), a folder browser that answers what the
// test queued, and the programs it was asked to start (as this process or through
// the signed-in user's desktop shell), which are written down instead of run.

#include "platform/Shell.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimSystem.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform::sim {

// A shortcut as it was saved.
struct SimLink {
    std::wstring target;
    std::wstring workingDirectory;
    std::wstring description;
    bool operator==(const SimLink&) const = default;
};

class SimShell : public IShell {
public:
    // COM objects come only while `system` has COM started, as on Windows.
    SimShell(SimFileSystem& files, const SimSystem& system) : m_files(files), m_system(system) {}

    std::optional<std::wstring> SpecialFolderPath(SpecialFolder folder) override;
    HResult CreateShellLink(std::unique_ptr<IShellLinkObject>& link) override;
    std::optional<std::wstring> BrowseForFolder(const std::wstring& title, BrowseItems items) override;
    bool Execute(const ExecuteRequest& request) override;
    bool ExecuteAsDesktopUser(const ExecuteRequest& request) override;
    WindowHandle FindConsoleWindow() override { return consoleWindow; }
    std::optional<std::wstring> ShortPathName(const std::wstring& path) override;

    // The link saved at `path` (the same file as Windows reads both paths), or null.
    const SimLink* LinkAt(const std::wstring& path) const;

    std::map<SpecialFolder, std::wstring> specialFolders{
        {SpecialFolder::DesktopDirectory, L"C:\\Users\\user\\Desktop"},
        {SpecialFolder::Programs, L"C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
    };

    // Shell link objects: results a test can turn into failures. A failing
    // SetPath leaves the target unset; Save fails by itself when the file
    // cannot be written (a missing folder gives kPathNotFound).
    HResult createResult = kSOk;
    HResult persistFileResult = kSOk;
    HResult setPathResult = kSOk;
    HResult setDescriptionResult = kSOk;
    HResult setWorkingDirectoryResult = kSOk;
    HResult saveResult = kSOk;
    std::map<std::wstring, SimLink> links; // by the path as it was saved

    // The folder browser: each showing takes the front answer, the item the
    // user ends on (nothing is a cancel, kItemOutsideFileSystem an item such as
    // Computer, Libraries or Network, which has no file-system path); with no
    // answer left the user cancels. As on Windows, such an item is handed back
    // (with its empty path) only to a caller that let the browser offer every
    // item: asked for file-system folders, the browser's OK is disabled on it
    // and the user can only cancel.
    static inline const std::wstring kItemOutsideFileSystem;
    std::deque<std::optional<std::wstring>> browseAnswers;
    std::vector<std::wstring> browseTitles;    // one per showing
    std::vector<BrowseItems> browseItemsAsked; // one per showing

    bool executeSucceeds = true;
    // Every request, through either route, in order.
    std::vector<ExecuteRequest> executed;
    // The signed-in user's desktop shell: whether one answers, and what it was
    // asked to start (these are in `executed` too).
    bool desktopShellAnswers = true;
    std::vector<ExecuteRequest> executedAsDesktopUser;
    WindowHandle consoleWindow = 0;

    // Short forms the system would give (looked up without regard to letter
    // case); an existing path not named here is its own short form.
    std::map<std::wstring, std::wstring> shortNames;
    // Volumes ("D:") made without 8.3 names, as new data volumes often are:
    // there the system gives every existing path back unchanged, whatever
    // shortNames says.
    std::set<std::wstring> volumesWithoutShortNames;

private:
    SimFileSystem& m_files;
    const SimSystem& m_system;
};

} // namespace platform::sim
