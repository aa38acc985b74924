#pragma once
// The tests' side of the headless window system: the dialog on top as the user
// sees it, and what the user can do to it. A step of the test's script gets one.

#include "ui/Backend.h"
#include "ui/headless/Recording.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui::headless {

// Thrown when the program waits for the user and the test has nothing left to
// do, or when a step meets another dialog than it was written for.
class ScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class HeadlessUi;
class HeadlessWindow;
struct ListColumnModel;

// The top dialog as the user sees it, and what the user can do to it.
class Screen {
public:
    Screen(HeadlessUi& ui, HeadlessWindow& window) : m_ui(ui), m_window(window) {}

    int TemplateId() const;
    std::wstring Caption() const;
    bool Visible() const;
    bool Ended() const; // the dialog has asked to end
    std::wstring Text(int id) const;
    bool ItemVisible(int id) const;
    bool ItemEnabled(int id) const;
    int Checked(int id) const;
    int ComboSelection(int id) const;
    std::vector<std::wstring> ComboItems(int id) const;
    // A list view's columns, and its rows as texts (column 0 first).
    std::vector<ListColumnModel> ListColumns(int id) const;
    std::vector<std::vector<std::wstring>> ListRows(int id) const;
    unsigned ListExtendedStyle(int id) const;
    bool ListRowChecked(int id, int row) const;
    IconHandle Icon(bool big) const;
    std::vector<std::wstring> SystemMenuItems() const;

    void Click(int id); // a visible, enabled button
    void Select(int comboId, int index);
    // Clicks the check box of a list view's row, which flips its tick.
    void TickListRow(int listId, int row);
    void PressKey(unsigned virtualKey);
    void CloseBox();
    void SysCommand(unsigned id);
    void Advance(unsigned milliseconds);
    // The dialog paints its window now.
    PaintRecord Paint();

    // Controls as the window system sees them. A control bound to a control
    // object (subclassed) gets its messages through the object's handlers.
    // The system paints the whole control now, its background erased first;
    // a control nobody subclassed reports systemPainted.
    PaintRecord PaintItem(int id);
    // What the control's latest paint drew (a PaintItem or a repaint the
    // program asked for).
    PaintRecord LastItemPaint(int id) const;
    // Paints the program forced before its RedrawWindow(kRdwUpdateNow) returned.
    int ItemRepaintCount(int id) const;
    // Invalidations the program asked for (Invalidate, RedrawWindow(kRdwInvalidate)).
    int ItemInvalidationCount(int id) const;
    // An invalidated part waits for the next paint.
    bool ItemNeedsPaint(int id) const;
    Size ItemSize(int id) const;
    // The control gets a new client size in pixels (and its size message).
    void ResizeItem(int id, int cx, int cy);
    // The window-text messages as another program sends them; `text` may be null.
    long long SendSetText(int id, const wchar_t* text);
    struct GetTextReply {
        long long result = 0;
        std::vector<wchar_t> buffer; // `capacity` characters, L'#' where nothing was written
    };
    GetTextReply SendGetText(int id, std::size_t capacity);

    // A message box that another thread (the unpacking worker) shows is modal on
    // that thread: the user sees it beside the dialog on top. Waits, within a few
    // seconds, until one is up and returns its text.
    std::wstring WaitForWorkerMessageBox();
    void AnswerWorkerMessageBox(int buttonId);

private:
    void RequireEnabled() const;

    HeadlessUi& m_ui;
    HeadlessWindow& m_window;
};

} // namespace ui::headless
