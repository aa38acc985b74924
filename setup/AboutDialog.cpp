#include "setup/AboutDialog.h"

#include "setup/Templates.h"

CAboutDlg::CAboutDlg(ui::CDialog* parent) : ui::CDialog(kAboutTemplate, parent) {}

bool CAboutDlg::PreTranslateMessage(const ui::Message& msg)
{
    // Like every dialog of the setup program, it closes only through its button.
    return ui::IsEnterOrEscapeKeyDown(msg) || ui::CDialog::PreTranslateMessage(msg);
}
