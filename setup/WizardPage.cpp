#include "setup/WizardPage.h"

CWizardPage::CWizardPage(const ui::DialogTemplate& tmpl, ui::CDialog* parent, int backId)
    : ui::CDialog(tmpl, parent, ui::EnterAndEscape::Ignored), m_backId(backId)
{
}

bool CWizardPage::OnCommand(int id, int code)
{
    if (code != ui::kBnClicked) {
        return ui::CDialog::OnCommand(id, code);
    }
    if (id == m_backId) {
        OnBnClickedBack();
        return true;
    }
    if (id == ui::kIdOk) {
        OnBnClickedOk();
        return true;
    }
    if (id == ui::kIdCancel) {
        OnBnClickedCancel();
        return true;
    }
    return ui::CDialog::OnCommand(id, code);
}

void CWizardPage::OnBnClickedBack()
{
    m_nPageResult = PageResult::Back;
    ui::CDialog::OnOK();
}

void CWizardPage::OnBnClickedCancel()
{
    m_nPageResult = PageResult::Leave;
    OnCancel();
}
