#include "setup/ExtractDialog.h"

#include "progress/PacedBar.h"
#include "progress/PacedTimer.h"
#include "setup/Catalog.h"
#include "setup/InstallState.h"
#include "setup/Languages.h"
#include "setup/ProgramFolder.h"
#include "setup/Templates.h"
#include "setup/resource.h"

namespace {

constexpr unsigned kTimerId = 10010;
// Below the system's minimum, so the bar moves as fast as timers allow.
constexpr unsigned kTimerInterval = 3;

} // namespace

CExtractDlg::CExtractDlg()
    : ui::CDialog(kExtractTemplate, nullptr, ui::EnterAndEscape::Ignored), m_timer(*this, kTimerId, kTimerInterval)
{
}

void CExtractDlg::DoDataExchange() { m_ctrlProgress.SubclassDlgItem(IDC_EXTRACT_PROGRESS, *this); }

bool CExtractDlg::OnInitDialog()
{
    ui::CDialog::OnInitDialog();

    ResetPacedBar(m_ctrlProgress, kPacedTicks);
    m_timer.Start();

    // Shown before the payload exists, so the texts come from "version" beside
    // the program, in the section of the language just chosen.
    const std::wstring folder = ProgramFolder();
    if (!folder.empty()) {
        const std::wstring_view section = LanguageByIndex(g_nLanguage).displayName;
        m_szInfoText.Clear();
        m_szInfoText = GetVersionCatalogText(section, catalog_keys::kExtractInfo);
        SetWindowText(GetVersionCatalogText(section, catalog_keys::kExtractTitle));
    }
    return true;
}

void CExtractDlg::OnTimer(unsigned)
{
    // The bar runs cycle after cycle until the worker is done.
    if (g_nExtractTicks >= kPacedTicks) {
        if (g_bPayloadReady.load(std::memory_order_acquire) != 0) {
            m_timer.Stop();
            OnOK();
            return;
        }
        m_ctrlProgress.SetPos(0);
        g_nExtractTicks = 0;
    }
    ++g_nExtractTicks;
    m_ctrlProgress.SetWindowText(m_szInfoText.View());
    m_ctrlProgress.StepIt();
}
