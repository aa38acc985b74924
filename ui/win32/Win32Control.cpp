#include "ui/win32/Win32Control.h"

#include "ui/win32/Win32Draw.h"

#include <commctrl.h>

namespace ui::win32 {

namespace {

// Our one subclass per control window.
constexpr UINT_PTR kSubclassId = 1;

// The window's context for one paint cycle: EndPaint when it goes.
class PaintCycle : public Win32DrawContext {
public:
    PaintCycle(HWND hwnd, const PAINTSTRUCT& paint) : Win32DrawContext(paint.hdc, false), m_hwnd(hwnd), m_paint(paint)
    {
    }
    ~PaintCycle() override { EndPaint(m_hwnd, &m_paint); }
    PaintCycle(const PaintCycle&) = delete;
    PaintCycle& operator=(const PaintCycle&) = delete;

private:
    HWND m_hwnd;
    PAINTSTRUCT m_paint;
};

} // namespace

Win32ControlWindow::Win32ControlWindow(HWND hwnd, CControl& control) : m_hwnd(hwnd), m_control(&control) {}

Win32ControlWindow::~Win32ControlWindow() { Unsubclass(); }

bool Win32ControlWindow::Subclass()
{
    m_subclassed = SetWindowSubclass(m_hwnd, Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this)) != FALSE;
    return m_subclassed;
}

PixelRect Win32ControlWindow::ClientRect() const
{
    RECT rect{};
    GetClientRect(m_hwnd, &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void Win32ControlWindow::Invalidate(bool erase) { InvalidateRect(m_hwnd, nullptr, erase ? TRUE : FALSE); }

void Win32ControlWindow::RedrawWindow(unsigned flags) { ::RedrawWindow(m_hwnd, nullptr, nullptr, flags); }

long long Win32ControlWindow::SendSetText(const wchar_t* text)
{
    return SendMessageW(m_hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

long long Win32ControlWindow::SendGetText(std::size_t capacity, wchar_t* buffer)
{
    return SendMessageW(m_hwnd, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer));
}

std::unique_ptr<IDrawContext> Win32ControlWindow::BeginPaint()
{
    PAINTSTRUCT paint{};
    ::BeginPaint(m_hwnd, &paint); // sends the erase message first when one is due
    // Texts of our controls are in their dialog's font (Tahoma), which also
    // links to the Chinese fonts; the context's own default font has no
    // Chinese characters.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(GetParent(m_hwnd), WM_GETFONT, 0, 0));
    if (font != nullptr) {
        SelectObject(paint.hdc, font);
    }
    return std::make_unique<PaintCycle>(m_hwnd, paint);
}

long long Win32ControlWindow::Default()
{
    return DefSubclassProc(m_hwnd, m_current.message, m_current.wParam, m_current.lParam);
}

void Win32ControlWindow::Unsubclass()
{
    if (m_subclassed) {
        RemoveWindowSubclass(m_hwnd, Procedure, kSubclassId);
        m_subclassed = false;
    }
    CControl* control = m_control;
    m_control = nullptr;
    if (control != nullptr) {
        control->Attach(nullptr);
    }
}

LRESULT CALLBACK Win32ControlWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self)
{
    auto* window = reinterpret_cast<Win32ControlWindow*>(self);
    if (message == WM_NCDESTROY) {
        // The last message of the window: the object has no window from here on.
        window->Unsubclass();
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (window->m_control == nullptr) {
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    // Handlers nest (a text handler may repaint at once), so the outer message
    // is the current one again afterwards.
    const Message outer = window->m_current;
    window->m_current = Message{message, wParam, lParam};
    const LRESULT result = window->Handle(message, wParam, lParam);
    window->m_current = outer;
    return result;
}

LRESULT Win32ControlWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        m_control->HandlePaint();
        return 0;
    case WM_ERASEBKGND: {
        Win32DrawContext dc(reinterpret_cast<HDC>(wParam), false);
        return m_control->HandleEraseBkgnd(dc) ? 1 : 0;
    }
    case WM_SIZE:
        m_control->HandleSize(static_cast<unsigned>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETTEXT:
        return m_control->HandleSetText(reinterpret_cast<const wchar_t*>(lParam));
    case WM_GETTEXT:
        return m_control->HandleGetText(static_cast<std::size_t>(wParam), reinterpret_cast<wchar_t*>(lParam));
    default:
        return DefSubclassProc(m_hwnd, message, wParam, lParam);
    }
}

} // namespace ui::win32
