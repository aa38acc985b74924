#include "uninstall/UninstallDialog.h"

#include "platform/Machine.h"
#include "uninstall/AboutDialog.h"
#include "uninstall/AppRunPath.h"
#include "uninstall/Templates.h"
#include "uninstall/resource.h"
#include "ui/Messages.h"

namespace uninstall {

CUninstallDlg::CUninstallDlg()
    : ui::CMainDialog(kUninstallTemplate, nullptr, IDR_MAINFRAME, LoadStringResource(IDS_ABOUTBOX))
{
}

bool CUninstallDlg::OnInitDialog()
{
    ui::CMainDialog::OnInitDialog();

    if (!GetAppRunPath()) {
        MessageBox(L"GetAppRunPath failed!");
        platform::System().ExitProcess(-1);
    }
    return true;
}

bool CUninstallDlg::OnCommand(int id, int code)
{
    if (id == IDC_UNINSTALL && code == ui::kBnClicked) {
        OnBnClickedUninstall();
        return true;
    }
    return ui::CMainDialog::OnCommand(id, code);
}

void CUninstallDlg::OnAboutBox()
{
    CAboutDlg about(this);
    about.DoModal();
}

void CUninstallDlg::OnBnClickedUninstall()
{
    // No question first: the button is the confirmation. But a file a running
    // program holds would stay behind a success: the user closes it first, or
    // leaves with nothing removed. The main dialog never shows again; the
    // program ends with the finish dialog.
    if (LoadFileList() && !ConfirmListedFilesFree()) {
        EndDialog(ui::kIdCancel);
        return;
    }
    ShowWindow(false);
    m_dlgProgress.DoModal();
    RemoveInstallation();
    ReportFilesLeft();
    m_dlgFinish.DoModal();
    OnOK();
}

} // namespace uninstall
