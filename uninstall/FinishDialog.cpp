#include "uninstall/FinishDialog.h"

#include "uninstall/Templates.h"
#include "uninstall/resource.h"

namespace uninstall {

CFinishDialog::CFinishDialog() : ui::CDialog(kFinishTemplate, nullptr, ui::EnterAndEscape::Ignored) {}

bool CFinishDialog::OnInitDialog()
{
    ui::CDialog::OnInitDialog();
    // The check box stays hidden and unread: it offers nothing.
    CheckDlgButton(IDC_DELETE_FOLDER, 0);
    // Both texts replace the ones the template gives these controls.
    SetDlgItemText(IDC_RESULT, L"Uninstall DVR success!");
    SetDlgItemText(IDC_DELETE_FOLDER, L"Delete DVR folder");
    return true;
}

} // namespace uninstall
