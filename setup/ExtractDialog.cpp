#include "setup/ExtractDialog.h"

#include "progress/PacedBar.h"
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
constexpr int kTicksPerCycle = 200;

} // namespace

CExtractDlg::CExtractDlg() : ui::CDialog(kExtractTemplate) {}

void CExtractDlg::DoDataExchange() { m_ctrlProgress.SubclassDlgItem(IDC_EXTRACT_PROGRESS, *this); }

bool CExtractDlg::PreTranslateMessage(const ui::Message& msg)
{
    return ui::IsEnterOrEscapeKeyDown(msg) || ui::CDialog::PreTranslateMessage(msg);
}

bool CExtractDlg::OnInitDialog()
{
    ui::CDialog::OnInitDialog();

    ResetPacedBar(m_ctrlProgress, kTicksPerCycle);

    if (m_nTimer != 0) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    SetTimer(kTimerId, kTimerInterval);
    m_nTimer = kTimerId;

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
    if (g_nExtractTicks >= kTicksPerCycle) {
        if (g_bPayloadReady.load(std::memory_order_acquire) != 0) {
            if (m_nTimer != 0) {
                KillTimer(m_nTimer);
            }
            m_nTimer = 0;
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
