#include "setup/MainMenuDialog.h"

#include "platform/Machine.h"
#include "platform/FileList.h"
#include "setup/AboutDialog.h"
#include "setup/BrowserControlInstall.h"
#include "setup/CardDriver.h"
#include "setup/Catalog.h"
#include "setup/ClientInstall.h"
#include "setup/CardDetection.h"
#include "setup/InstallState.h"
#include "setup/Products.h"
#include "setup/RecorderInstall.h"
#include "setup/Templates.h"
#include "setup/resource.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kLabelCapacity = 64;

// "%s %s" in a label buffer of 64 characters.
std::wstring ProductLabel(std::wstring_view text, std::wstring_view version)
{
    platform::FixedWString<kLabelCapacity> label;
    label.Assign(std::wstring(text) + L" " + std::wstring(version));
    return label.Str();
}

} // namespace

CSetupDlg::CSetupDlg(ui::CDialog* parent)
    : ui::CMainDialog(kSetupTemplate, parent, IDR_MAINFRAME, LoadStringResource(IDS_ABOUTBOX))
{
}

CSetupDlg::~CSetupDlg()
{
    // Destroying a std::thread that is still joinable ends the program, so a worker not yet joined
    // when the window was destroyed is waited for here.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool CSetupDlg::OnInitDialog()
{
    ui::CMainDialog::OnInitDialog();

    // Returns only after the extraction dialog has closed; a zero result ends the whole process,
    // so the menu is not used without its payload.
    if (!PrepareSetupFiles()) {
        platform::System().ExitProcess(-1);
    }
    return true;
}

bool CSetupDlg::OnCommand(int id, int code)
{
    if (code != ui::kBnClicked) {
        return ui::CMainDialog::OnCommand(id, code);
    }
    switch (id) {
    case IDC_INSTALL_DVR:
        OnBnClickedInstallDvr();
        return true;
    case IDC_INSTALL_CLIENT:
        OnBnClickedInstallClient();
        return true;
    case IDC_EXIT:
        OnBnClickedExit();
        return true;
    case IDC_INSTALL_IE_CONTROL:
        OnBnClickedInstallIeControl();
        return true;
    case IDC_INSTALL_DRIVER:
        OnBnClickedInstallDriver();
        return true;
    default:
        return ui::CMainDialog::OnCommand(id, code);
    }
}

void CSetupDlg::OnAboutBox()
{
    CAboutDlg about(this);
    about.DoModal();
}

void CSetupDlg::LoadMenuTexts()
{
    SetWindowText(GetCatalogText(catalog_keys::kMenuTitle));
    for (const Product& product : kProducts) {
        const std::wstring version = GetCatalogText(product.version);
        SetDlgItemText(product.menuButton, ProductLabel(GetCatalogText(product.menuLabel), version));
    }
    SetDlgItemText(IDC_EXIT, GetCatalogText(catalog_keys::kMenuExit));
    SetDlgItemText(IDC_INSTALL_DRIVER, GetCatalogText(catalog_keys::kMenuInstallDriver));
}

int CSetupDlg::LoadFileList()
{
    g_nFileIndex = 0;
    m_arrFiles.clear();

    const std::wstring path = g_szPayloadDir.Str() + std::wstring(CurrentProduct().payloadFolder) + L"\\" +
                              std::wstring(platform::kFileListName);
    std::optional<std::vector<std::wstring>> lines = platform::LoadFileList(
        m_szFileListPath, path, [&path](std::string& bytes) { return platform::Files().ReadFile(path, bytes); });
    if (!lines) {
        return 0;
    }
    m_arrFiles = std::move(*lines);
    m_nFileCount = static_cast<int>(m_arrFiles.size());
    return 1;
}

void CSetupDlg::OnBnClickedInstallDvr()
{
    // The recorder needs a capture card with its driver loaded; without one the
    // menu stays as it is.
    if (!DetectCaptureCard()) {
        MessageBox(GetCatalogText(catalog_keys::kMenuNoCard));
        return;
    }
    RunListedSequence(kProductRecorder, InstallRecorder);
}

void CSetupDlg::OnBnClickedInstallClient() { RunListedSequence(kProductClient, InstallClient); }

void CSetupDlg::RunListedSequence(int productKind, ListedSequence sequence)
{
    g_nProductKind = productKind;
    if (LoadFileList() == 0) {
        MessageBox(L"setup files init failed!");
        return;
    }
    ShowWindow(false);
    ReturnFromSequence(sequence(Files(), FileCount(), Pages()));
}

void CSetupDlg::OnBnClickedInstallIeControl()
{
    // No file list is loaded here: this sequence is handed only the pages.
    g_nProductKind = kProductBrowserControl;
    ShowWindow(false);
    ReturnFromSequence(InstallBrowserControl(Pages()));
}

void CSetupDlg::ReturnFromSequence(SequenceEnd end)
{
    // The other two endings, back to the menu and finished, bring the hidden menu back.
    if (end == SequenceEnd::LeftSetup) {
        EndDialog(ui::kIdOk);
        return;
    }
    ShowWindow(true);
}

void CSetupDlg::OnBnClickedExit() { EndDialog(ui::kIdOk); }

void CSetupDlg::OnBnClickedInstallDriver()
{
    // No card check and no file list: the driver is what makes the card appear.
    std::unique_ptr<CCardDriverProc> proc(g_pfnNewCardDriverProc());
    if (!proc) {
        ui::AppMessageBox(L"New driver proc failed!");
        return;
    }
    const bool installed = proc->InstallCardDriver();
    proc.reset();
    if (installed) {
        MessageBox(GetCatalogText(catalog_keys::kMenuDriverInstalled));
    }
}
