/*
 * Turns a test's user actions into calls on a dialog's handlers and reads the window's model back
 * as plain values. Clicks, ticks, combo choices, keys and system commands pass RequireEnabled
 * first, so a script that acts on a blocked window stops with a ScriptError. A window whose
 * Dialog() is null is a message box, and answering it means ending it with a button id. Paints,
 * resizes and text messages go through a control's subclass object when it has one, and are
 * otherwise answered from the model alone.
 */
#include "ui/headless/Screen.h"

#include "ui/headless/HeadlessUi.h"
#include "ui/headless/HeadlessWindow.h"

#include <string>

namespace ui::headless {

// These readers return values, not references, so a result kept by a test does not follow later
// changes. They skip RequireEnabled: a window blocked by its message box can still be looked at.
int Screen::TemplateId() const { return m_window.Template().resourceId; }
std::wstring Screen::Caption() const { return m_window.Caption(); }
bool Screen::Visible() const { return m_window.IsVisible(); }
bool Screen::Ended() const { return m_window.Ended(); }
std::wstring Screen::Text(int id) const { return m_window.ItemText(id); }
bool Screen::ItemVisible(int id) const { return m_window.Control(id).visible; }
bool Screen::ItemEnabled(int id) const { return m_window.Control(id).enabled; }
int Screen::Checked(int id) const { return m_window.Check(id); }
int Screen::ComboSelection(int id) const { return m_window.ComboSelection(id); }
std::vector<std::wstring> Screen::ComboItems(int id) const { return m_window.Control(id).items; }
std::vector<ListColumnModel> Screen::ListColumns(int id) const { return m_window.Control(id).columns; }
unsigned Screen::ListExtendedStyle(int id) const { return m_window.Control(id).listExStyle; }
bool Screen::ListRowChecked(int id, int row) const { return m_window.ListCheck(id, row); }

std::vector<std::vector<std::wstring>> Screen::ListRows(int id) const
{
    const ControlModel& list = m_window.Control(id);
    std::vector<std::vector<std::wstring>> rows;
    for (int row = 0; row < static_cast<int>(list.rows.size()); ++row) {
        std::vector<std::wstring> texts;
        // The column count sets the length of each row: 3 rows under 2 columns give 3 vectors of 2
        // texts, and a list without columns gives empty vectors.
        for (int column = 0; column < static_cast<int>(list.columns.size()); ++column) {
            texts.push_back(m_window.ListItemText(id, row, column));
        }
        rows.push_back(std::move(texts));
    }
    return rows;
}

void Screen::TickListRow(int listId, int row)
{
    RequireEnabled();
    const ControlModel& list = m_window.Control(listId);
    if (!list.visible || !list.enabled || !m_window.IsVisible()) {
        throw ScriptError("list " + std::to_string(listId) + " cannot be clicked: it is hidden or disabled");
    }
    // The new tick is the opposite of the present one. A false answer from ListSetCheck means
    // nothing was ticked, which must fail the script rather than pass unnoticed.
    if (!m_window.ListSetCheck(listId, row, !m_window.ListCheck(listId, row))) {
        throw ScriptError("list " + std::to_string(listId) + " has no check box in row " + std::to_string(row));
    }
}
IconHandle Screen::Icon(bool big) const { return m_window.Icon(big); }
std::vector<std::wstring> Screen::SystemMenuItems() const { return m_window.SystemMenuItems(); }

// What the user cannot do to a window that a message box it owns disables.
void Screen::RequireEnabled() const
{
    if (m_window.DisabledByOwnedBox()) {
        throw ScriptError(m_window.Describe() + " is disabled: a message box it owns is up");
    }
}

void Screen::Click(int id)
{
    RequireEnabled();
    ControlModel& control = m_window.Control(id);
    if (!control.visible || !control.enabled || !m_window.IsVisible()) {
        throw ScriptError("control " + std::to_string(id) + " of dialog " + std::to_string(TemplateId()) +
                          " cannot be clicked: it is hidden or disabled");
    }
    // Has to come before the check box and radio steps and the command below, which are for
    // dialogs only.
    if (m_window.Dialog() == nullptr) {
        m_window.EndModal(id); // a message box answers with the button's id
        return;
    }
    if (control.tmpl.kind == ControlKind::AutoCheckBox) {
        // Zero becomes 1 and any other state becomes 0. The model changes before HandleCommand
        // runs, so the click handler already reads the new state.
        control.check = control.check == 0 ? 1 : 0;
    }
    if (control.tmpl.kind == ControlKind::AutoRadioButton) {
        m_window.CheckRadioInGroup(id);
    }
    m_window.Dialog()->HandleCommand(id, kBnClicked);
}

void Screen::Select(int comboId, int index)
{
    RequireEnabled();
    // The selection is stored before the notification, so a handler that asks for the current
    // index gets the new one.
    m_window.ComboSelect(comboId, index);
    m_window.Dialog()->HandleCommand(comboId, kCbnSelChange);
}

void Screen::PressKey(unsigned virtualKey)
{
    RequireEnabled();
    CDialog* dialog = m_window.Dialog();
    if (dialog == nullptr) {
        // A message box: Enter answers with its default button, Escape cancels if it can.
        if (virtualKey == kVkReturn) {
            m_window.EndModal(m_window.DefaultButtonId());
        } else if (virtualKey == kVkEscape && m_window.HasControl(kIdCancel)) {
            m_window.EndModal(kIdCancel);
        }
        return;
    }
    // The dialog sees the key before the default handling. A true result means it used the key up,
    // so Enter or Escape then sends no command.
    if (dialog->HandlePreTranslate(Message{kWmKeyDown, virtualKey, 0})) {
        return;
    }
    // What the system's dialog manager does with the keys it sees.
    if (virtualKey == kVkReturn) {
        dialog->HandleCommand(m_window.DefaultButtonId(), kBnClicked);
    } else if (virtualKey == kVkEscape) {
        dialog->HandleCommand(kIdCancel, kBnClicked);
    }
}

void Screen::CloseBox() { SysCommand(kScClose); }

void Screen::SysCommand(unsigned id)
{
    RequireEnabled();
    CDialog* dialog = m_window.Dialog();
    if (dialog == nullptr) {
        // Cancel wins if the box has it. Without Cancel, a box that has a No button ignores the
        // close command, because closing would not tell which answer was meant.
        if (id == kScClose && m_window.HasControl(kIdCancel)) {
            m_window.EndModal(kIdCancel);
        } else if (id == kScClose && !m_window.HasControl(kIdNo)) {
            m_window.EndModal(kIdOk); // an OK-only box closes with OK
        }
        return;
    }
    // As with keys, the dialog's handler goes first, and true stops the default action below.
    if (dialog->HandleSysCommand(id)) {
        return;
    }
    // The system uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0xF063 becomes 0xF060, which is SC_CLOSE.
    switch (id & 0xFFF0) {
    case kScClose:
        // The close box of a dialog is its cancel command, unless a disabled Cancel
        // button forbids it.
        if (!m_window.HasControl(kIdCancel) || m_window.Control(kIdCancel).enabled) {
            dialog->HandleCommand(kIdCancel, kBnClicked);
        }
        break;
    case kScMinimize:
        m_window.SetMinimized(true);
        break;
    case kScRestore:
        m_window.SetMinimized(false);
        break;
    default:
        break;
    }
}

void Screen::Advance(unsigned milliseconds) { m_ui.Advance(milliseconds); }
std::wstring Screen::WaitForWorkerMessageBox() { return m_ui.WaitForWorkerMessageBox(); }
void Screen::AnswerWorkerMessageBox(int buttonId) { m_ui.AnswerWorkerMessageBox(buttonId); }

PaintRecord Screen::Paint()
{
    PaintRecord record;
    const Size client = m_window.ClientSize();
    // The clip box is the whole client area, so this is a full paint, whatever part was
    // invalidated.
    RecordingContext dc(record, {0, 0, client.cx, client.cy});
    IPaintContext& paint = dc;
    // HandlePaint tells whether the dialog did the painting, and the record holds the opposite.
    record.systemPainted = !m_window.Dialog()->HandlePaint(paint);
    return record;
}

PaintRecord Screen::PaintItem(int id)
{
    ControlModel& control = m_window.Control(id);
    // Without a subclass object no program code takes part in the paint, so the record has no
    // operations.
    if (control.subclass == nullptr) {
        PaintRecord record;
        record.systemPainted = true;
        return record;
    }
    // Both flags are set before PaintNow, so the paint has something due and includes the erase
    // step even if nothing was invalidated before.
    control.needsPaint = true;
    control.needsErase = true;
    control.subclass->PaintNow();
    return control.lastPaint;
}

PaintRecord Screen::LastItemPaint(int id) const { return m_window.Control(id).lastPaint; }
int Screen::ItemRepaintCount(int id) const { return m_window.Control(id).repaints; }
int Screen::ItemInvalidationCount(int id) const { return m_window.Control(id).invalidations; }
bool Screen::ItemNeedsPaint(int id) const { return m_window.Control(id).needsPaint; }
Size Screen::ItemSize(int id) const { return m_window.Control(id).size; }

void Screen::ResizeItem(int id, int cx, int cy)
{
    ControlModel& control = m_window.Control(id);
    // Only a subclassed control can react to its new size; for the others the stored size is all
    // there is to change.
    if (control.subclass != nullptr) {
        control.subclass->Resize(cx, cy);
    } else {
        control.size = Size{cx, cy};
    }
}

long long Screen::SendSetText(int id, const wchar_t* text)
{
    ControlModel& control = m_window.Control(id);
    if (control.subclass != nullptr) {
        return control.subclass->SendSetText(text);
    }
    // Null text counts as empty, and the 1 returned below is the success answer of WM_SETTEXT.
    control.text = text != nullptr ? text : L"";
    return 1;
}

Screen::GetTextReply Screen::SendGetText(int id, std::size_t capacity)
{
    GetTextReply reply;
    // Filled before the call, so characters the handler leaves alone still show the marker
    // afterwards.
    reply.buffer.assign(capacity, L'#');
    ControlModel& control = m_window.Control(id);
    reply.result = control.subclass != nullptr ? control.subclass->SendGetText(capacity, reply.buffer.data())
                                               : CopyWindowText(control.text, capacity, reply.buffer.data());
    return reply;
}

} // namespace ui::headless
