/*
 * Forwards list-view operations to the window of the bound dialog, passing the stored control id
 * along. Columns, rows and check marks are kept by that window, so this object has no copy that
 * could fall out of step. Bind has to come before the other calls, and the dialog must be open
 * during them.
 */
#pragma once
// A report-view list view bound to a dialog's control by data exchange.

#include "ui/Dialog.h"

#include <string>
#include <string_view>

namespace ui {

// Extended list-view styles and column formats, with the Windows values.
inline constexpr unsigned kLvsExGridLines = 0x0001;
// Each extended style is a separate bit, so styles combine with |: grid lines and check boxes give
// 0x0005.
inline constexpr unsigned kLvsExCheckBoxes = 0x0004;
inline constexpr unsigned kLvsExFullRowSelect = 0x0020;
inline constexpr int kLvcfmtLeft = 0x0000;

class CListCtrl {
public:
    void Bind(CDialog& dialog, int id)
    {
        m_dialog = &dialog;
        m_id = id;
    }

    void SetExtendedStyle(unsigned styles) { Window().ListSetExtendedStyle(m_id, styles); }
    int InsertColumn(int index, std::wstring_view heading, int format, int width)
    {
        return Window().ListInsertColumn(m_id, index, heading, format, width);
    }
    void DeleteAllItems() { Window().ListDeleteAllItems(m_id); }
    int InsertItem(int index, std::wstring_view text) { return Window().ListInsertItem(m_id, index, text); }
    // Sub-item 0 is the row's own text in the first column; further columns count from 1.
    bool SetItemText(int item, int subItem, std::wstring_view text)
    {
        return Window().ListSetItemText(m_id, item, subItem, text);
    }
    int GetItemCount() const { return Window().ListItemCount(m_id); }
    std::wstring GetItemText(int item, int subItem) const { return Window().ListItemText(m_id, item, subItem); }
    bool SetCheck(int item, bool check) { return Window().ListSetCheck(m_id, item, check); }
    bool GetCheck(int item) const { return Window().ListCheck(m_id, item); }

private:
    IDialogWindow& Window() const { return m_dialog->Window(); }

    CDialog* m_dialog = nullptr;
    int m_id = kNoId;
};

} // namespace ui
