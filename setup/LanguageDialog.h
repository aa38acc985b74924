#pragma once
// The first dialog: the user picks the language of the whole setup. It stays the
// program's main window; the main menu runs modally on top of it.

#include "ui/ComboBox.h"
#include "ui/Dialog.h"

#include <string>

class CLanguageDlg : public ui::CDialog {
public:
    CLanguageDlg();

    void InitLanguageList();
    // Shows the dialog's texts and the list in the selected language; nothing
    // while no language is selected.
    void RefreshLanguageTexts();
    void OnSelchangeLanguage();
    void OnBnClickedNext();

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    ui::CComboBox m_cbLanguage;
    std::wstring m_strExeDir; // folder of the running setup program, ending in a backslash
};
