/*
 * Holds only a dialog pointer and a control id and forwards list operations to the dialog's
 * window, so entries and selection live in that window.
 */
#pragma once
// A drop-down list bound to a dialog's control by data exchange.

#include "ui/Dialog.h"

#include <string>
#include <string_view>

namespace ui {

class CComboBox {
public:
    void Bind(CDialog& dialog, int id)
    {
        m_dialog = &dialog;
        m_id = id;
    }

    int InsertString(int index, std::wstring_view text) { return Window().ComboInsert(m_id, index, text); }
    void ResetContent() { Window().ComboReset(m_id); }
    int GetCount() const { return Window().ComboCount(m_id); }
    int GetCurSel() const { return Window().ComboSelection(m_id); }
    void SetCurSel(int index) { Window().ComboSelect(m_id, index); }
    std::wstring GetLBText(int index) const { return Window().ComboItem(m_id, index); }

private:
    // Fetched anew for each call: Bind must have run, and CDialog::Window() aborts unless the
    // dialog is open.
    IDialogWindow& Window() const { return m_dialog->Window(); }

    CDialog* m_dialog = nullptr;
    int m_id = kNoId;
};

} // namespace ui
