// The removal of a recorder installation: the desktop and Start-menu shortcuts
// the recorder setup made, every file its list names, and the four sub-folders
// that the list empties. Every failure is passed over in silence; the finish
// dialog follows in every case.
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

#include "platform/Machine.h"
#include "platform/TextLines.h"
#include "shell/SpecialFolders.h"
#include "platform/PathRules.h"
#include "uninstall/UninstallState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

namespace {

// Shortcuts and folders the recorder setup creates.
constexpr std::wstring_view kRecorderShortcut = L"\\dvr.lnk";
constexpr std::wstring_view kStartMenuShortcuts[] = {L"\\dvr.lnk", L"\\help.lnk", L"\\uninstall.lnk"};
constexpr std::wstring_view kStartMenuParent = L"\\DVR";
constexpr std::wstring_view kStartMenuFolder = L"DVR\\DVR";
constexpr std::wstring_view kEmptiedFolders[] = {L"bmp", L"driver", L"help", L"language"};

bool IsLink(const std::wstring& path)
{
    const auto attributes = platform::Files().GetAttributes(path);
    return attributes && (*attributes & platform::kAttributeReparsePoint) != 0;
}

// Whether one of the folder levels of `entry` below `folder` is a link.
bool LeadsThroughLink(const std::wstring& folder, std::wstring_view entry)
{
    for (std::size_t separator = entry.find_first_of(L"\\/"); separator != std::wstring_view::npos;
         separator = entry.find_first_of(L"\\/", separator + 1)) {
        if (IsLink(folder + std::wstring(entry.substr(0, separator)))) {
            return true;
        }
    }
    return false;
}

// The Start-menu folder "DVR\DVR" with its three shortcuts, then "DVR"; each
// folder goes only when it is empty. A level that is a link is left with
// everything behind it.
void RemoveStartMenuFolder(const std::wstring& programs)
{
    const std::wstring parent = programs + std::wstring(kStartMenuParent);
    const std::wstring folder = programs + L"\\" + std::wstring(kStartMenuFolder);
    if (IsLink(parent) || IsLink(folder)) {
        return;
    }
    platform::IFiles& files = platform::Files();
    for (const std::wstring_view name : kStartMenuShortcuts) {
        files.Delete(folder + std::wstring(name));
    }
    files.RemoveFolder(folder);
    files.RemoveFolder(parent);
}

} // namespace

bool CUninstallDlg::LoadFileList()
{
    m_szFileListPath.Clear();
    m_folder.reset();
    if (!m_szFileListPath.AssignWhole(g_szAppRunPath.Str() + L"file")) {
        return false;
    }
    std::wstring folder = g_szAppRunPath.Str();
    if (folder.size() > 3 && folder.back() == L'\\') { // a drive root keeps its backslash
        folder.pop_back();
    }
    m_folder = platform::Files().HoldInstallFolder(folder, false);
    std::string bytes;
    if (m_folder == nullptr || m_folder->Read(L"file", bytes) != platform::ReadOutcome::Read) {
        m_folder.reset();
        return false;
    }
    m_arrFiles = platform::DecodeTextLines(bytes);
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
        platform::Files().Delete(desktop + std::wstring(kRecorderShortcut));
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
        if (!platform::EntryStaysInside(entry) || LeadsThroughLink(folder, entry)) {
            continue;
        }
        const auto attributes = files.GetAttributes(folder + entry);
        if (!attributes || (*attributes & platform::kAttributeDirectory) != 0) {
            continue; // missing, or a folder: the list names files
        }
        // The checks above are by name; the deletion checks again on the
        // handle it deletes through, below the held folder, so it never goes
        // through a link, and a link at the last level goes itself.
        m_folder->Delete(entry); // read-only files go too
    }
    // Removing a link would succeed however full its target is; it stays.
    for (const std::wstring_view name : kEmptiedFolders) {
        m_folder->RemoveSubFolder(std::wstring(name));
    }
}

} // namespace uninstall
