#pragma once
// The simulated machine's shell: special folders a test can move or take away,
// shell links that are written down (with a small marker file at the link path,
// so that file checks see the shortcut), a folder browser that answers what the
// test queued, and the programs and exports it was asked to start, which are
// written down instead of run.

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

struct SimDllCall {
    std::wstring path;
    std::string name;
    bool operator==(const SimDllCall&) const = default;
};

class SimShell : public IShell {
public:
    // COM objects come only while `system` has COM started, as on Windows.
    SimShell(SimFileSystem& files, const SimSystem& system) : m_files(files), m_system(system) {}

    std::optional<std::wstring> SpecialFolderPath(SpecialFolder folder) override;
    HResult CreateShellLink(std::unique_ptr<IShellLinkObject>& link) override;
    std::optional<std::wstring> BrowseForFolder(const std::wstring& title) override;
    bool Execute(const ExecuteRequest& request) override;
    WindowHandle FindConsoleWindow() override { return consoleWindow; }
    std::optional<std::wstring> ShortPathName(const std::wstring& path) override;
    std::optional<HResult> CallDllExport(const std::wstring& path, const std::string& name) override;

    // The link saved at `path` (compared without regard to letter case), or null.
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

    // The folder browser: each showing takes the front answer (nothing is a
    // cancel, an empty text an item without a file-system path); with no answer
    // left the user cancels.
    std::deque<std::optional<std::wstring>> browseAnswers;
    std::vector<std::wstring> browseTitles; // one per showing

    bool executeSucceeds = true;
    std::vector<ExecuteRequest> executed;
    WindowHandle consoleWindow = 0;

    // Short forms the system would give (looked up without regard to letter
    // case); an existing path not named here is its own short form.
    std::map<std::wstring, std::wstring> shortNames;
    // Volumes ("D:") made without 8.3 names, as new data volumes often are:
    // there the system gives every existing path back unchanged, whatever
    // shortNames says.
    std::set<std::wstring> volumesWithoutShortNames;

    // Every existing file exports these, with these results.
    std::map<std::string, HResult> dllExports{{"DllRegisterServer", kSOk}, {"DllUnregisterServer", kSOk}};
    std::vector<SimDllCall> dllCalls;

private:
    SimFileSystem& m_files;
    const SimSystem& m_system;
};

} // namespace platform::sim
