// The pages every install sequence shows before it does its work.

#include "setup/PageResult.h"
#include "setup/SetupDlg.h"

bool CSetupDlg::RunInstallPages(bool withRecordPage)
{
    for (;;) {
        m_dlgDir.DoModal();
        if (m_dlgDir.m_nPageResult == PageResult::Back) {
            ShowWindow(true);
            return false;
        }
        if (m_dlgDir.m_nPageResult == PageResult::Leave) {
            EndDialog(ui::kIdOk);
            return false;
        }
        if (!withRecordPage) {
            break;
        }
        // "< Back" on the record drive page goes back to the destination page.
        m_dlgRecord.DoModal();
        if (m_dlgRecord.m_nPageResult == PageResult::Leave) {
            EndDialog(ui::kIdOk);
            return false;
        }
        if (m_dlgRecord.m_nPageResult != PageResult::Back) {
            break;
        }
    }
    m_dlgCopy.DoModal();
    if (m_dlgCopy.m_nPageResult == PageResult::Leave) {
        EndDialog(ui::kIdOk);
        return false;
    }
    return true;
}
