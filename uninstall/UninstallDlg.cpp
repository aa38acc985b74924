#include "uninstall/UninstallDlg.h"

#include "platform/Machine.h"
#include "uninstall/AboutDlg.h"
#include "uninstall/AppRunPath.h"
#include "uninstall/Templates.h"
#include "uninstall/resource.h"

namespace uninstall {

CUninstallDlg::CUninstallDlg()
    : ui::CDialog(kUninstallTemplate), m_hIcon(ui::Backend().LoadIconResource(IDR_MAINFRAME, false))
{
}

bool CUninstallDlg::PreTranslateMessage(const ui::Message& msg)
{
    // Neither key may start the removal or leave the program by accident.
    return ui::IsEnterOrEscapeKeyDown(msg) || ui::CDialog::PreTranslateMessage(msg);
}

bool CUninstallDlg::OnInitDialog()
{
    ui::CDialog::OnInitDialog();

    const std::wstring_view about = LoadStringResource(IDS_ABOUTBOX);
    if (Window().HasSystemMenu() && !about.empty()) {
        Window().AppendSystemMenuItem(IDM_ABOUTBOX, about);
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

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
    return ui::CDialog::OnCommand(id, code);
}

bool CUninstallDlg::OnSysCommand(unsigned id)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return true;
    }
    return ui::CDialog::OnSysCommand(id);
}

bool CUninstallDlg::OnPaint(ui::IPaintContext& dc)
{
    if (!IsIconic()) {
        return ui::CDialog::OnPaint(dc);
    }
    PaintIconCentred(dc, m_hIcon);
    return true;
}

void CUninstallDlg::OnBnClickedUninstall()
{
    // No question first: the button is the confirmation. The main dialog never
    // shows again; the program ends with the finish dialog.
    ShowWindow(false);
    m_dlgProgress.DoModal();
    RemoveInstallation();
    m_dlgFinish.DoModal();
    OnOK();
}

} // namespace uninstall
