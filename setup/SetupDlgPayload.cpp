// The main menu's payload preparation: a worker unpacks "data\data.rar" from
// beside the program into the work folder under the temporary folder while the
// extraction dialog runs; the work folder goes again when the menu closes.

#include "setup/SetupDlg.h"

#include "platform/Machine.h"
#include "setup/Catalog.h"
#include "setup/ExtractArchive.h"
#include "setup/ExtractDlg.h"
#include "setup/InstallState.h"
#include "setup/Profile.h"
#include "shell/Folders.h"

#include <string>

namespace {

constexpr std::size_t kPathCapacity = 260;

unsigned UnpackThreadProc(void* dialog)
{
    static_cast<CSetupDlg*>(dialog)->UnpackWorker();
    return 0;
}

bool EndsWithSeparator(const std::wstring& path)
{
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// The logo beside the program goes to a folder of the work folder that the
// archive may bring; the copy creates no folder and reports nothing.
void CopyLogo(const std::wstring& logo, const std::wstring& target)
{
    platform::IFiles& files = platform::Files();
    files.Copy(logo, target, false);
    files.SetAttributes(target, platform::kAttributeNormal);
}

} // namespace

std::wstring GetSetupFolder()
{
    const std::wstring path = platform::System().ModulePath();
    const auto slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        return {};
    }
    g_strExeDir = path.substr(0, slash + 1);
    return g_strExeDir;
}

int CSetupDlg::PrepareSetupFiles()
{
    m_worker = std::thread(UnpackThreadProc, this);
    {
        CExtractDlg dlg;
        dlg.DoModal();
    }
    if (m_bExtractOK.load(std::memory_order_acquire) == 0) {
        ui::AppMessageBox(L"Extract setup files Failed!");
        return 0;
    }
    SelectPayloadCatalog();
    LoadMenuTexts();
    return 1;
}

int CSetupDlg::UnpackWorker()
{
    m_bExtractOK.store(UnpackPayload(), std::memory_order_release);

    const std::wstring program = platform::System().ModulePath();
    const auto slash = program.find_last_of(L'\\');
    // Without a work folder (no temporary folder) the copies' paths would be
    // relative and land in whatever folder is current.
    if (slash == std::wstring::npos || m_strWorkDir.empty()) {
        g_bPayloadReady.store(1, std::memory_order_release);
        return 0;
    }
    const std::wstring logo = program.substr(0, slash + 1) + L"logo\\logo.bmp";
    CopyLogo(logo, m_strWorkDir + L"Setup\\dvr\\bmp\\logo.bmp");
    CopyLogo(logo, m_strWorkDir + L"Setup\\lumaris\\logo.bmp");

    g_bPayloadReady.store(1, std::memory_order_release);
    return 1;
}

int CSetupDlg::UnpackPayload()
{
    platform::IFiles& files = platform::Files();
    const std::wstring temp = platform::System().TempPath();
    if (temp.empty()) {
        return 0; // without a temporary folder the work folder would land wherever the program runs
    }
    m_strWorkDir = temp + L"SETUP\\";

    // A work folder that is a link would send the extraction (and later the
    // deletion) somewhere else: remove the link and extract into a real folder.
    const auto attributes = files.GetAttributes(m_strWorkDir);
    if (attributes && (*attributes & platform::kAttributeReparsePoint) != 0) {
        files.RemoveFolder(m_strWorkDir);
    }
    EnsureFolder(m_strWorkDir);

    const std::wstring archive = GetSetupFolder() + L"data\\data.rar";
    const int result = ExtractArchive(archive.c_str(), m_strWorkDir.c_str());

    g_szPayloadDir.Clear();
    if (!g_szPayloadDir.AssignWhole(m_strWorkDir + L"data\\")) {
        return 0; // a payload folder cut short would name another folder
    }
    const std::wstring info = g_szPayloadDir.Str() + L"info";
    if (info.size() < kPathCapacity) {
        files.SetAttributes(info, platform::kAttributeNormal);
        WriteProfileString(info, L"version", L"language", std::to_wstring(g_nLanguage));
    }
    return result;
}

void CSetupDlg::DeleteFolderTree(std::wstring path)
{
    if (path.empty()) {
        return;
    }
    platform::IFiles& files = platform::Files();
    const auto self = files.GetAttributes(path);
    if (self && (*self & platform::kAttributeReparsePoint) != 0) {
        files.RemoveFolder(path); // the link goes; what it points to stays
        return;
    }
    const std::wstring prefix = EndsWithSeparator(path) ? path : path + L"\\";
    std::vector<platform::FolderEntry> entries;
    if (files.ListFolder(path, entries)) {
        for (const platform::FolderEntry& entry : entries) {
            const std::wstring full = prefix + entry.name;
            const bool folder = (entry.attributes & platform::kAttributeDirectory) != 0;
            if ((entry.attributes & platform::kAttributeReparsePoint) != 0) {
                // Never followed: a folder link is removed as a folder, a file
                // link as a file, and their targets stay untouched.
                if (folder) {
                    files.RemoveFolder(full);
                } else {
                    files.Delete(full);
                }
                continue;
            }
            files.SetAttributes(full, platform::kAttributeNormal);
            if (folder) {
                DeleteFolderTree(full);
            } else {
                files.Delete(full);
            }
        }
    }
    files.RemoveFolder(path);
}

void CSetupDlg::OnDestroy()
{
    if (m_worker.joinable()) {
        m_worker.join();
    }
    DeleteFolderTree(m_strWorkDir);
    ui::CMainDialog::OnDestroy();
}
