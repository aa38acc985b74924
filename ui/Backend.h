#pragma once
// What a dialog needs from the window system. The Win32 backend drives real
// windows; the headless backend keeps a model of the same windows for tests.

#include "ui/DialogTemplate.h"
#include "ui/Draw.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

class CControl;
class CDialog;

struct IconHandle {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const IconHandle&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
};

// What a dialog draws on its own window while it paints (its minimised icon).
// Controls that paint themselves draw on an IDrawContext instead.
class IPaintContext {
public:
    virtual ~IPaintContext() = default;
    virtual void IconEraseBackground() = 0; // as the system erases behind a minimised window's icon
    virtual void DrawIcon(int x, int y, IconHandle icon) = 0;
};

// A control window of a dialog, subclassed for a control object (CControl): the
// backend routes the window's paint, erase, size and text messages to the
// object, and these are what the object can do with its window.
class IControlWindow {
public:
    virtual ~IControlWindow() = default;

    virtual PixelRect ClientRect() const = 0;
    // Marks the whole control for painting, with the background to be erased first.
    virtual void Invalidate(bool erase) = 0;
    // The system's RedrawWindow on the whole control (kRdw... flags); with
    // kRdwUpdateNow the control is painted before this returns.
    virtual void RedrawWindow(unsigned flags) = 0;
    // The window-text messages, sent through the object's handlers. A null text
    // is allowed; the reply is the handler's result.
    virtual long long SendSetText(const wchar_t* text) = 0;
    virtual long long SendGetText(std::size_t capacity, wchar_t* buffer) = 0;
    // Begins a paint cycle: the control is validated (its background erased
    // first if that was asked for); the cycle ends when the context goes.
    virtual std::unique_ptr<IDrawContext> BeginPaint() = 0;
    // The control's own window procedure on the message being handled now.
    virtual long long Default() = 0;
    // Gives the messages back to the control's own window procedure for good.
    virtual void Unsubclass() = 0;
};

// One open dialog window, as its CDialog sees it.
class IDialogWindow {
public:
    virtual ~IDialogWindow() = default;

    virtual void SetCaption(std::wstring_view text) = 0;
    virtual std::wstring Caption() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual Size ClientSize() const = 0;
    virtual void SetIcon(IconHandle icon, bool big) = 0;
    virtual bool HasSystemMenu() const = 0;
    virtual void AppendSystemMenuItem(unsigned id, std::wstring_view text) = 0; // after a separator

    virtual void SetItemText(int id, std::wstring_view text) = 0;
    virtual std::wstring ItemText(int id) const = 0;
    virtual void ShowItem(int id, bool show) = 0;
    virtual void EnableItem(int id, bool enable) = 0;
    virtual void SetCheck(int id, int state) = 0;
    virtual int Check(int id) const = 0;

    // Drop-down list combo boxes. Indexes are positions; -1 means no selection.
    virtual void ComboReset(int id) = 0;
    virtual int ComboInsert(int id, int index, std::wstring_view text) = 0;
    virtual int ComboCount(int id) const = 0;
    virtual std::wstring ComboItem(int id, int index) const = 0;
    virtual int ComboSelection(int id) const = 0;
    virtual void ComboSelect(int id, int index) = 0;

    // Report-view list views. Rows and columns are positions; a row's text of
    // column 0 is its item text, the others its sub-item texts.
    virtual void ListSetExtendedStyle(int id, unsigned styles) = 0; // kLvsEx... flags
    virtual int ListInsertColumn(int id, int index, std::wstring_view heading, int format, int width) = 0;
    virtual void ListDeleteAllItems(int id) = 0;
    // The row's position, or -1 when it cannot be inserted; past the end appends.
    virtual int ListInsertItem(int id, int index, std::wstring_view text) = 0;
    virtual bool ListSetItemText(int id, int item, int subItem, std::wstring_view text) = 0;
    virtual int ListItemCount(int id) const = 0;
    virtual std::wstring ListItemText(int id, int item, int subItem) const = 0;
    virtual bool ListSetCheck(int id, int item, bool check) = 0;
    virtual bool ListCheck(int id, int item) const = 0;

    virtual void SetTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;

    // Routes control `id`'s messages to `control` until the window goes or the
    // control unsubclasses; null when the dialog has no such control window.
    virtual IControlWindow* SubclassItem(int id, CControl& control) = 0;

    // Ends the modal loop that runs this window; the loop returns `result`.
    virtual void EndModal(int result) = 0;
};

class IUiBackend {
public:
    virtual ~IUiBackend() = default;

    virtual void InitCommonControls() = 0;
    // Runs `dialog` modally on `tmpl`, owned by `owner` (or by the active dialog).
    virtual int RunModal(CDialog& dialog, const DialogTemplate& tmpl, CDialog* owner) = 0;
    virtual int ShowMessageBox(CDialog* owner, std::wstring_view text, std::wstring_view caption, unsigned type) = 0;
    virtual IconHandle LoadIconResource(int resourceId, bool small) = 0;
    virtual Size IconSize() = 0;                 // the system's large icon size
    virtual ColorRef GetSysColor(int index) = 0; // kColor... indexes
};

IUiBackend& Backend();
void SetBackend(IUiBackend* backend);

inline ColorRef GetSysColor(int index) { return Backend().GetSysColor(index); }

} // namespace ui
