#pragma once
// A control object bound to a control window of a dialog template by
// subclassing: from then on the window's paint, erase, size and text messages
// come to the object's handlers, and whatever a handler leaves to Default()
// goes to the control's own window procedure. A dialog binds its members in
// DoDataExchange; the binding ends when the dialog's window goes.

#include "ui/Backend.h"
#include "ui/DialogTemplate.h"
#include "ui/Draw.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

class CDialog;

class CControl {
public:
    CControl() = default;
    virtual ~CControl();
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    // Binds this object to control `id` of `parent`'s open window, letting go of
    // any window it had before. False when the template has no such control,
    // the control is of a kind this object does not drive, or the window system
    // refuses.
    bool SubclassDlgItem(int id, CDialog& parent);
    bool HasWindow() const { return m_window != nullptr; }

    // The window text, through the window-text messages (and so through this
    // object's own handlers). Without a window the text is dropped and reads
    // back empty.
    void SetWindowText(std::wstring_view text);
    std::wstring GetWindowText() const;

    // Entry points for backends.
    void Attach(IControlWindow* window) { m_window = window; }
    void HandlePaint() { OnPaint(); }
    bool HandleEraseBkgnd(IDrawContext& dc) { return OnEraseBkgnd(dc); }
    void HandleSize(unsigned type, int cx, int cy) { OnSize(type, cx, cy); }
    long long HandleSetText(const wchar_t* text) { return OnSetText(text); }
    long long HandleGetText(std::size_t capacity, wchar_t* buffer) { return OnGetText(capacity, buffer); }

protected:
    // The kinds of template control this object can drive; any by default.
    virtual bool Accepts(ControlKind kind) const;

    // The message map. Each default leaves the message to the control's own
    // window procedure.
    virtual void OnPaint();
    // True reports the background as erased.
    virtual bool OnEraseBkgnd(IDrawContext& dc);
    virtual void OnSize(unsigned type, int cx, int cy);
    // `text` may be null. The result is the message's reply.
    virtual long long OnSetText(const wchar_t* text);
    // Fills `buffer` of `capacity` characters; the result is the number copied.
    virtual long long OnGetText(std::size_t capacity, wchar_t* buffer);

    // Window helpers for handlers and operations; valid while bound.
    IControlWindow& Window() const;
    PixelRect GetClientRect() const { return Window().ClientRect(); }
    void Invalidate(bool erase = true) { Window().Invalidate(erase); }
    void RedrawWindow(unsigned flags) { Window().RedrawWindow(flags); }
    std::unique_ptr<IDrawContext> BeginPaint() { return Window().BeginPaint(); }
    long long Default() { return Window().Default(); }

private:
    IControlWindow* m_window = nullptr;
};

// A standard progress bar ("msctls_progress32") of a template.
class CProgressCtrl : public CControl {
protected:
    bool Accepts(ControlKind kind) const override { return kind == ControlKind::ProgressBar; }
};

// Reads a control's window text as its WM_GETTEXT handler reports it, with a
// buffer large enough for all of it.
std::wstring ReadWindowText(IControlWindow& window);

// What the system's default window procedure does with WM_GETTEXT for a window
// whose text is `text`: at most capacity - 1 characters and a terminator; the
// result is the number of characters copied.
long long CopyWindowText(std::wstring_view text, std::size_t capacity, wchar_t* buffer);

} // namespace ui
