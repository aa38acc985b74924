#include "ui/Control.h"

#include "ui/Dialog.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ui {

CControl::~CControl()
{
    // The window may outlive its object (a local control bound to a dialog that
    // stays open); its messages then go back to the control's own procedure.
    if (m_window != nullptr) {
        m_window->Unsubclass();
    }
}

bool CControl::SubclassDlgItem(int id, CDialog& parent)
{
    if (m_window != nullptr) {
        m_window->Unsubclass();
    }
    const auto& controls = parent.Template().controls;
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [id](const ControlTemplate& c) { return c.id == id && id != kNoId; });
    if (it == controls.end() || !Accepts(it->kind)) {
        return false;
    }
    m_window = parent.Window().SubclassItem(id, *this);
    return m_window != nullptr;
}

// Without a window there is nobody to send the message to: like SetPos, and like
// the system's own calls on a window that is gone, the text goes nowhere.
void CControl::SetWindowText(std::wstring_view text)
{
    if (m_window == nullptr) {
        return;
    }
    const std::wstring copy(text); // the message carries a terminated string
    m_window->SendSetText(copy.c_str());
}

std::wstring CControl::GetWindowText() const
{
    return m_window == nullptr ? std::wstring() : ReadWindowText(*m_window);
}

bool CControl::Accepts(ControlKind) const { return true; }

void CControl::OnPaint() { Default(); }
bool CControl::OnEraseBkgnd(IDrawContext&) { return Default() != 0; }
void CControl::OnSize(unsigned, int, int) { Default(); }
long long CControl::OnSetText(const wchar_t*) { return Default(); }
long long CControl::OnGetText(std::size_t, wchar_t*) { return Default(); }

IControlWindow& CControl::Window() const
{
    if (m_window == nullptr) {
        std::abort(); // touching an unbound control's window is a programming fault
    }
    return *m_window;
}

std::wstring ReadWindowText(IControlWindow& window)
{
    // The text length message is not the handler's to answer, so grow the
    // buffer until the handler no longer fills it (up to a bound, so a handler
    // that always fills its buffer cannot exhaust memory).
    constexpr std::size_t kMaxCapacity = std::size_t{1} << 20;
    for (std::size_t capacity = 64;; capacity *= 2) {
        std::vector<wchar_t> buffer(capacity, L'\0');
        const long long copied = window.SendGetText(capacity, buffer.data());
        const auto length =
            static_cast<std::size_t>(std::clamp<long long>(copied, 0, static_cast<long long>(capacity) - 1));
        if (length < capacity - 1 || capacity >= kMaxCapacity) {
            return std::wstring(buffer.data(), length);
        }
    }
}

long long CopyWindowText(std::wstring_view text, std::size_t capacity, wchar_t* buffer)
{
    if (capacity == 0 || buffer == nullptr) {
        return 0; // no room even for the terminator
    }
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = L'\0';
    return static_cast<long long>(length);
}

} // namespace ui
