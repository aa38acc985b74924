#include "uninstall/ProgressDialog.h"

#include "platform/DecimalText.h"
#include "progress/PacedBar.h"
#include "progress/PacedTimer.h"
#include "uninstall/Templates.h"
#include "uninstall/UninstallState.h"
#include "uninstall/resource.h"

#include <string>

namespace uninstall {

namespace {

constexpr unsigned kTimerId = 10010;
constexpr unsigned kTimerInterval = 10; // milliseconds

} // namespace

CProgressDlg::CProgressDlg()
    : ui::CDialog(kProgressTemplate, nullptr, ui::EnterAndEscape::Ignored), m_timer(*this, kTimerId, kTimerInterval)
{
}

void CProgressDlg::DoDataExchange() { m_ctrlProgress.SubclassDlgItem(IDC_PROGRESS, *this); }

bool CProgressDlg::OnInitDialog()
{
    ui::CDialog::OnInitDialog();
    ResetPacedBar(m_ctrlProgress, kPacedTicks);
    m_timer.Start();
    return true;
}

void CProgressDlg::OnTimer(unsigned id)
{
    if (g_nProgressTicks >= kPacedTicks) {
        m_timer.Stop();
        g_nProgressTicks = 0;
        OnOK();
    } else {
        ++g_nProgressTicks;
        // The bar shows this text in place of its own percentage; each number
        // but 0 and 100 stands for two ticks.
        m_ctrlProgress.SetWindowText(L"Processing completed " + platform::DecimalText(g_nProgressTicks / 2) + L"%");
        m_ctrlProgress.StepIt();
    }
    ui::CDialog::OnTimer(id);
}

} // namespace uninstall
