// The main menu's payload preparation: a worker unpacks "data\data.rar" from
// beside the program into the work folder under the temporary folder while the
// extraction dialog runs; the work folder goes again when the menu closes.

#include "setup/MainMenuDialog.h"

#include "platform/FolderTree.h"
#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "setup/Catalog.h"
#include "setup/DistributionFiles.h"
#include "setup/ExtractDialog.h"
#include "setup/InstallState.h"
#include "setup/IniFile.h"
#include "setup/ProgramFolder.h"

#include <string>

namespace {

unsigned UnpackThreadProc(void* dialog)
{
    static_cast<CSetupDlg*>(dialog)->UnpackWorker();
    return 0;
}

// The logo beside the program, read and checked once, goes to a folder of the
// work folder that the archive may bring; the copy creates no folder and
// reports nothing.
void CopyLogo(const std::string& logo, const std::wstring& target)
{
    platform::IFiles& files = platform::Files();
    if (files.WriteFile(target, logo)) {
        files.SetAttributes(target, platform::kAttributeNormal);
    }
}

} // namespace

std::wstring GetSetupFolder()
{
    const std::wstring folder = ProgramFolder();
    if (!folder.empty()) {
        g_strExeDir = folder;
    }
    return folder;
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

    const std::wstring folder = ProgramFolder();
    // Without a work folder (no temporary folder) the copies' paths would be
    // relative and land in whatever folder is current.
    if (folder.empty() || m_strWorkDir.empty()) {
        g_bPayloadReady.store(1, std::memory_order_release);
        return 0;
    }
    // A logo that is not the distribution's is not copied at all.
    if (const auto logo = ReadDistributionFile(folder + L"logo\\logo.bmp", DistributionFile::Logo)) {
        CopyLogo(*logo, m_strWorkDir + L"Setup\\dvr\\bmp\\logo.bmp");
        CopyLogo(*logo, m_strWorkDir + L"Setup\\lumaris\\logo.bmp");
    }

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

    // The work folder lies in the user's temporary folder, and what is unpacked
    // there is later installed and started with administrator rights. Whatever
    // has that name already goes (a link as a link, a folder with everything in
    // it), and the folder is made afresh: closed to the user's other processes
    // and held in place before anything is written into it. Where it cannot be
    // made so, nothing is unpacked.
    platform::DeleteFolderTree(m_strWorkDir);
    m_workFolderHold = files.CreatePrivateFolder(m_strWorkDir);
    if (m_workFolderHold == nullptr) {
        return 0;
    }

    const std::wstring archive = GetSetupFolder() + L"data\\data.rar";
    const int result = UnpackDistributionArchive(archive, m_strWorkDir);

    g_szPayloadDir.Clear();
    if (!g_szPayloadDir.AssignWhole(m_strWorkDir + L"data\\")) {
        return 0; // a payload folder cut short would name another folder
    }
    const std::wstring info = g_szPayloadDir.Str() + L"info";
    if (info.size() < platform::kPathCapacity) {
        files.SetAttributes(info, platform::kAttributeNormal);
        WriteProfileString(info, L"version", L"language", std::to_wstring(g_nLanguage));
    }
    return result;
}

void CSetupDlg::OnDestroy()
{
    if (m_worker.joinable()) {
        m_worker.join();
    }
    m_workFolderHold.reset();
    platform::DeleteFolderTree(m_strWorkDir);
    ui::CMainDialog::OnDestroy();
}
