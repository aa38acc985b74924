// The client's installation sequence: destination page, the paced copy page,
// then the destination folder, files and shortcuts, and the finish page.

#include "setup/ClientInstall.h"

#include "setup/InstallCopy.h"
#include "setup/InstallState.h"
#include "setup/SetupDlg.h"
#include "setup/ShortcutMessages.h"
#include "shell/Folders.h"
#include "shell/Shortcuts.h"
#include "shell/SpecialFolders.h"

#include <string_view>

namespace {

constexpr std::wstring_view kClientProgram = L"Lumaris.exe";
constexpr std::wstring_view kStartMenuFolder = L"DVR\\Lumaris";

constexpr std::wstring_view kUninstaller = L"uninstall.exe";

} // namespace

InstallDepth ClientDepth(const std::vector<std::wstring>& files, int count)
{
    InstallDepth depth;
    depth.AddFile(kClientProgram);
    depth.AddFile(kUninstaller);
    depth.AddListedFiles(files, count);
    return depth;
}

bool CopyClientFiles(CSetupDlg& menu)
{
    CopyListedFiles(menu.Files(), menu.FileCount(), L"lumaris");
    const auto source = LanguagePayloadPath(L"lumaris", kClientProgram);
    const auto target = InstallPath(kClientProgram);
    if (source && target) {
        CopyInstallFile(*source, *target);
    }
    return true;
}

void CreateClientShortcuts()
{
    const auto client = InstallPath(kClientProgram);
    if (client) {
        ShowShortcutFailures(CreateDesktopShortcut(L"\\lumaris.lnk", *client, g_szInstallDir.Str()));
    }
    // Without a Programs folder there is no place for the Start-menu folder; a
    // bare "\DVR\Lumaris" would land in the root of the current drive.
    std::wstring programs;
    if (!GetProgramsFolder(programs)) {
        return;
    }
    CreateFolderPath(programs + L"\\" + std::wstring(kStartMenuFolder));
    if (client) {
        ShowShortcutFailures(CreateProgramsShortcut(kStartMenuFolder, L"\\lumaris.lnk", *client, g_szInstallDir.Str()));
    }
    if (const auto uninstaller = InstallPath(kUninstaller)) {
        ShowShortcutFailures(
            CreateProgramsShortcut(kStartMenuFolder, L"\\uninstall.lnk", *uninstaller, g_szInstallDir.Str()));
    }
}

void CSetupDlg::InstallClient()
{
    m_dlgDir.SetInstallDepth(ClientDepth(Files(), FileCount()));
    if (!RunInstallPages(false)) {
        return;
    }
    EnsureFolder(g_szInstallDir.Str());
    CopyClientFiles(*this);
    CreateClientShortcuts();
    m_dlgFinish.DoModal();
    ShowWindow(true);
}
