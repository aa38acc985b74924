#pragma once
// A dialog's control window subclassed for a control object: the subclass
// procedure hands paint, erase, size and text messages to the object, and
// Default() passes the message in hand on to the control's own procedure.

#include "ui/Backend.h"
#include "ui/Control.h"

#include <windows.h>

#include <cstddef>
#include <memory>

namespace ui::win32 {

class Win32ControlWindow : public IControlWindow {
public:
    Win32ControlWindow(HWND hwnd, CControl& control);
    ~Win32ControlWindow() override;
    Win32ControlWindow(const Win32ControlWindow&) = delete;
    Win32ControlWindow& operator=(const Win32ControlWindow&) = delete;

    // False when the system refuses the subclass.
    bool Subclass();

    PixelRect ClientRect() const override;
    void Invalidate(bool erase) override;
    void RedrawWindow(unsigned flags) override;
    long long SendSetText(const wchar_t* text) override;
    long long SendGetText(std::size_t capacity, wchar_t* buffer) override;
    std::unique_ptr<IDrawContext> BeginPaint() override;
    long long Default() override;
    void Unsubclass() override;

private:
    struct Message {
        UINT message = WM_NULL;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hwnd;
    CControl* m_control;
    bool m_subclassed = false;
    Message m_current; // the message a handler works on now
};

} // namespace ui::win32
