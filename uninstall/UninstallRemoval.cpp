// The removal of a recorder installation: the desktop and Start-menu shortcuts
// the recorder setup made, every file its list names, and the four sub-folders
// that the list empties. A listed file that cannot be deleted now (a running
// program holds it, the uninstaller's own file among them) is deleted when
// Windows next starts, and so is a sub-folder that only such files keep; the
// user is told of them before the finish dialog.
//
// Safe forms beyond the plain sequence: the installation folder is held once,
// refused when it is a link and taken over when another account may change it,
// and the list is read and every deletion made relative to that held folder;
// a list line that could reach outside it is skipped, nothing is deleted
// through a folder link (a junction or symbolic link leads somewhere that is
// not ours), and no path is built from a special folder the shell could not
// name. Paths are built
// whole, never cut to a buffer: one too long for the system simply fails.

#include "uninstall/UninstallDialog.h"

#include "platform/FileList.h"
#include "platform/FolderTree.h"
#include "platform/Machine.h"
#include "shell/InstalledLayout.h"
#include "shell/SpecialFolders.h"
#include "platform/PathRules.h"
#include "uninstall/UninstallState.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

namespace {

// The recorder's Start-menu folder "DVR\DVR" with its three shortcuts, then
// "DVR"; each folder goes only when it is empty. A level that is a link is
// left with everything behind it.
void RemoveStartMenuFolder(const std::wstring& programs)
{
    const std::wstring_view relative = kRecorderShortcuts.startMenuFolder;
    const std::wstring parent = programs + L"\\" + std::wstring(relative.substr(0, relative.find(L'\\')));
    const std::wstring folder = programs + L"\\" + std::wstring(relative);
    if (platform::IsLink(parent) || platform::IsLink(folder)) {
        return;
    }
    platform::IFiles& files = platform::Files();
    // The program's shortcut first, as on the desktop, then the others in the
    // order setup made them.
    for (const bool program : {true, false}) {
        for (const ShortcutEntry& shortcut : kRecorderShortcuts.startMenu) {
            if (!shortcut.name.empty() && (shortcut.target == ShortcutTarget::Program) == program) {
                files.Delete(folder + std::wstring(shortcut.name));
            }
        }
    }
    files.RemoveFolder(folder);
    files.RemoveFolder(parent);
}

// The key a path is compared by.
std::wstring Folded(std::wstring_view path)
{
    std::wstring folded(path);
    for (wchar_t& c : folded) {
        if (c == L'/') {
            c = L'\\';
        } else if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return folded;
}

} // namespace

bool SameFile(std::wstring_view a, std::wstring_view b) { return Folded(a) == Folded(b); }

bool CUninstallDlg::LoadFileList()
{
    m_folder.reset();
    std::optional<std::vector<std::wstring>> lines = platform::LoadFileList(
        m_szFileListPath, g_szAppRunPath.Str() + std::wstring(platform::kFileListName), [this](std::string& bytes) {
            std::wstring folder = g_szAppRunPath.Str();
            if (folder.size() > 3 && folder.back() == L'\\') { // a drive root keeps its backslash
                folder.pop_back();
            }
            m_folder = platform::Files().HoldInstallFolder(folder, false);
            return m_folder != nullptr &&
                   m_folder->Read(std::wstring(platform::kFileListName), bytes) == platform::ReadOutcome::Read;
        });
    if (!lines) {
        m_folder.reset();
        return false;
    }
    m_arrFiles = std::move(*lines);
    m_nFileCount = static_cast<int>(m_arrFiles.size());
    return true;
}

void CUninstallDlg::RemoveInstallation()
{
    if (!LoadFileList()) {
        return; // not an installation we know: touch nothing
    }
    // A folder the shell cannot name leaves out only the steps that need it: an
    // empty folder text would put the shortcut paths below the current drive's
    // root folder.
    std::wstring desktop;
    if (GetDesktopFolder(desktop) && !desktop.empty()) {
        platform::Files().Delete(desktop + std::wstring(kRecorderShortcuts.desktop));
    }
    std::wstring programs;
    if (GetProgramsFolder(programs) && !programs.empty()) {
        RemoveStartMenuFolder(programs);
    }
    DeleteListedFiles();
    m_folder.reset();
}

void CUninstallDlg::DeleteListedFiles()
{
    if (m_folder == nullptr) {
        return; // no folder held: nothing is deleted by name
    }
    platform::IFiles& files = platform::Files();
    const std::wstring folder = g_szAppRunPath.Str();
    while (g_nFileIndex < m_nFileCount) {
        const std::wstring& entry = m_arrFiles[static_cast<std::size_t>(g_nFileIndex)];
        ++g_nFileIndex;
        const std::wstring path = folder + entry;
        if (!platform::EntryStaysInside(entry) || platform::LeadsThroughLink(folder, entry)) {
            continue;
        }
        const auto attributes = files.GetAttributes(path);
        if (!attributes || (*attributes & platform::kAttributeDirectory) != 0) {
            continue; // missing, or a folder: the list names files
        }
        // The checks above are by name; the deletion checks again on the
        // handle it deletes through, below the held folder, so it never goes
        // through a link, and a link at the last level goes itself.
        if (m_folder->Delete(entry)) { // read-only files go too
            continue;
        }
        const auto left = files.GetAttributes(path);
        if (!left || (*left & (platform::kAttributeDirectory | platform::kAttributeReparsePoint)) != 0 ||
            platform::LeadsThroughLink(folder, entry)) {
            continue;
        }
        // Still there, reached through no link. Held by a running program, it
        // goes when Windows next starts, before any program can hold it again.
        // Refused for what it is (a link the system shows as a plain file), it
        // is not deleted later by its name either: it is named as left.
        if (files.FilesInUse({path}).empty() || !files.DeleteAtRestart(path)) {
            m_arrFilesNotRemoved.push_back(path);
            continue;
        }
        m_arrScheduled.push_back(path);
        if (!SameFile(path, platform::System().ModulePath())) {
            m_arrFilesAtRestart.push_back(path);
        }
    }
    // The recorder's data folders stay with what they hold. Removing a link
    // would succeed however full its target is; it stays.
    for (const RecorderFolder& emptied : kRecorderFolders) {
        const std::wstring name(emptied.name);
        const std::wstring path = folder + name;
        if (emptied.recorderData || platform::IsLink(path) || m_folder->RemoveSubFolder(name) ||
            !files.FolderExists(path)) {
            continue;
        }
        if (LeftOnlyForRestart(path)) {
            files.DeleteAtRestart(path); // after the files in it, which were scheduled first
        }
    }
}

bool CUninstallDlg::LeftOnlyForRestart(const std::wstring& folder)
{
    platform::IFiles& files = platform::Files();
    std::vector<platform::FolderEntry> entries;
    // An empty folder that stays is not one the scheduled files keep.
    if (!files.ListFolder(folder, entries) || entries.empty()) {
        return false;
    }
    bool only = true;
    for (const platform::FolderEntry& entry : entries) {
        const std::wstring path = folder + L"\\" + entry.name;
        if ((entry.attributes & platform::kAttributeReparsePoint) != 0) {
            only = false; // a link is nobody's to schedule
        } else if ((entry.attributes & platform::kAttributeDirectory) != 0) {
            // Deepest first: a folder below goes before the folder above it.
            only = LeftOnlyForRestart(path) && files.DeleteAtRestart(path) && only;
        } else {
            only = std::any_of(m_arrScheduled.begin(), m_arrScheduled.end(),
                               [&path](const std::wstring& scheduled) { return SameFile(scheduled, path); }) &&
                   only;
        }
    }
    return only;
}

} // namespace uninstall
