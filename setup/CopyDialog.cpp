#include "setup/CopyDialog.h"

#include "progress/PacedBar.h"
#include "progress/PacedTimer.h"
#include "setup/Catalog.h"
#include "setup/InstallState.h"
#include "setup/PageResult.h"
#include "setup/Templates.h"
#include "setup/resource.h"

#include <string>

namespace {

constexpr unsigned kTimerId = 10001;
// Below the system's minimum, so the bar moves as fast as timers allow.
constexpr unsigned kTimerInterval = 3;

} // namespace

CCopyDialog::CCopyDialog(ui::CDialog* parent)
    : ui::CDialog(kCopyTemplate, parent, ui::EnterAndEscape::Ignored), m_timer(*this, kTimerId, kTimerInterval)
{
}

void CCopyDialog::DoDataExchange() { m_ctrlProgress.SubclassDlgItem(IDC_COPY_PROGRESS, *this); }

bool CCopyDialog::OnInitDialog()
{
    ui::CDialog::OnInitDialog();
    LoadPageTexts();

    ResetPacedBar(m_ctrlProgress, kPacedTicks);
    m_timer.Start();
    return true;
}

void CCopyDialog::LoadPageTexts()
{
    m_szDoneText.Clear();
    m_szDoneText = GetCatalogText(catalog_keys::kCopyDone);
    SetWindowText(GetCatalogText(catalog_keys::kCopyTitle));
}

bool CCopyDialog::OnCommand(int id, int code)
{
    // Only the close box (and Alt+F4) sends IDCANCEL: no button carries it.
    if (code == ui::kBnClicked && id == ui::kIdCancel) {
        OnBnClickedCancel();
        return true;
    }
    return ui::CDialog::OnCommand(id, code);
}

void CCopyDialog::OnTimer(unsigned id)
{
    if (g_nCopyTicks >= kPacedTicks) {
        m_nPageResult = PageResult::Next;
        m_timer.Stop();
        // The next install of this run starts from 0% again.
        g_nCopyTicks = 0;
        OnOK();
        return;
    }
    ++g_nCopyTicks;
    m_ctrlProgress.SetWindowText(m_szDoneText.Str() + L" " + std::to_wstring(g_nCopyTicks / 2) + L"%");
    m_ctrlProgress.StepIt();
    ui::CDialog::OnTimer(id);
}

void CCopyDialog::OnBnClickedCancel()
{
    // The display stands still while the question is open.
    m_nPageResult = PageResult::Leave;
    m_timer.Stop();
    const int answer = MessageBox(L"Setup isn't complete,are you sure exit setup program?", L"Warning",
                                  ui::kMbOkCancel | ui::kMbIconWarning);
    if (answer == ui::kIdOk) {
        m_nPageResult = PageResult::Leave;
        OnOK();
        return;
    }
    m_timer.Start();
    m_nPageResult = PageResult::Next;
}
