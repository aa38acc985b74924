#include "setup/LanguageDialog.h"

#include "platform/Machine.h"
#include "setup/Catalog.h"
#include "setup/InstallState.h"
#include "setup/Languages.h"
#include "setup/ProgramFolder.h"
#include "setup/MainMenuDialog.h"
#include "setup/Templates.h"
#include "setup/resource.h"

// The list shows one name per language, each read under its own key.
static_assert(catalog_keys::kLanguageNames.size() == kLanguageCount);

CLanguageDlg::CLanguageDlg() : ui::CDialog(kLanguageTemplate, nullptr, ui::EnterAndEscape::Ignored) {}

void CLanguageDlg::DoDataExchange() { m_cbLanguage.Bind(*this, IDC_LANGUAGE); }

bool CLanguageDlg::OnInitDialog()
{
    ui::CDialog::OnInitDialog();
    InitLanguageList();
    return true;
}

bool CLanguageDlg::OnCommand(int id, int code)
{
    if (id == IDC_NEXT && code == ui::kBnClicked) {
        OnBnClickedNext();
        return true;
    }
    if (id == IDC_LANGUAGE && code == ui::kCbnSelChange) {
        OnSelchangeLanguage();
        return true;
    }
    if (id == IDC_LANGUAGE_GROUP) {
        return true; // accepted and ignored
    }
    return ui::CDialog::OnCommand(id, code);
}

void CLanguageDlg::InitLanguageList()
{
    m_strExeDir = ProgramFolder();
    if (m_strExeDir.empty()) {
        return; // without the program's folder there is no catalog: the list stays empty
    }

    // Fixed positions, never sorted: a position is always the language index.
    for (int index = 0; index < kLanguageCount; ++index) {
        m_cbLanguage.InsertString(index, LanguageByIndex(index).displayName);
    }
    m_cbLanguage.SetCurSel(LanguageIndexForSystemLanguage(platform::System().SystemDefaultLanguageId()));
    RefreshLanguageTexts();
}

void CLanguageDlg::RefreshLanguageTexts()
{
    const int selection = m_cbLanguage.GetCurSel();
    if (selection < 0) {
        return;
    }
    const std::wstring_view section = LanguageByIndex(selection).displayName;
    const auto text = [&](const CatalogKey& key) { return GetVersionCatalogText(section, key); };

    SetWindowText(text(catalog_keys::kLanguageTitle));
    SetDlgItemText(IDC_LANGUAGE_GROUP, text(catalog_keys::kLanguagePrompt));
    SetDlgItemText(IDC_NEXT, text(catalog_keys::kLanguageNext));

    // Each language's name is also its key, and its English default.
    m_cbLanguage.ResetContent();
    for (int index = 0; index < kLanguageCount; ++index) {
        m_cbLanguage.InsertString(index, text(*catalog_keys::kLanguageNames[index]));
    }
    m_cbLanguage.SetCurSel(selection);
}

void CLanguageDlg::OnSelchangeLanguage() { RefreshLanguageTexts(); }

void CLanguageDlg::OnBnClickedNext()
{
    const int selection = m_cbLanguage.GetCurSel();
    if (selection < 0) {
        return;
    }
    // Stored before the menu opens, because the menu's unpacking worker writes this index into the
    // payload's info catalog.
    g_nLanguage = selection;
    g_szLanguageName.Clear();
    g_szLanguageName = LanguageByIndex(selection).displayName; // the fixed English name, not the list text

    ShowWindow(false);
    {
        CSetupDlg menu(this);
        menu.DoModal();
    }
    OnOK();
}
