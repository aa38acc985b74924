/*
 * Carries out the drawing interface with GDI calls on one device context. Off-screen drawing goes
 * through it in steps: CreateCompatibleDC makes an owned memory context, CreateCompatibleBitmap a
 * bitmap for it, SelectBitmap puts that bitmap in, and BitBlt copies the result to the target. The
 * bitmap has to be made from the target, since a new memory context starts with a monochrome
 * bitmap of one pixel.
 */
#include "ui/win32/Win32Draw.h"

#include <string>

namespace ui::win32 {

namespace {

RECT ToRect(const PixelRect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

} // namespace

Win32DrawContext::Win32DrawContext(HDC dc, bool owned) : m_dc(dc), m_owned(owned) {}

Win32DrawContext::~Win32DrawContext()
{
    if (m_owned) {
        DeleteDC(m_dc);
    }
}

bool Win32DrawContext::IsPrinting() const { return GetDeviceCaps(m_dc, TECHNOLOGY) == DT_RASPRINTER; }

PixelRect Win32DrawContext::GetClipBox() const
{
    RECT rect{};
    ::GetClipBox(m_dc, &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void Win32DrawContext::FillSolidRect(const PixelRect& rect, ColorRef color)
{
    // An opaque empty text is the cheapest solid fill: no brush to make.
    const RECT area = ToRect(rect);
    const COLORREF previous = ::SetBkColor(m_dc, color);
    ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    ::SetBkColor(m_dc, previous);
}

void Win32DrawContext::SelectClipRect(const PixelRect& rect)
{
    // Clip regions are in device coordinates; the rectangle is logical, and a
    // memory context drawing at the target's coordinates has its origin moved.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // With the window origin moved to (10, 20), the logical corner (10, 20) becomes device (0, 0),
    // where the memory bitmap starts.
    LPtoDP(m_dc, corners, 2);
    HRGN region = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    SelectClipRgn(m_dc, region); // the context keeps a copy
    DeleteObject(region);
}

void Win32DrawContext::SelectNoClip() { SelectClipRgn(m_dc, nullptr); }

ColorRef Win32DrawContext::SetTextColor(ColorRef color) { return ::SetTextColor(m_dc, color); }

int Win32DrawContext::SetBkMode(int mode) { return ::SetBkMode(m_dc, mode); }

void Win32DrawContext::DrawFormattedText(std::wstring_view text, const PixelRect& rect, unsigned format)
{
    // DrawTextW may write to its rectangle, as it does with DT_CALCRECT, so it gets a local one
    // and the caller's stays unchanged.
    RECT area = ToRect(rect);
    const std::wstring copy(text);
    DrawTextW(m_dc, copy.c_str(), static_cast<int>(copy.size()), &area, format);
}

void Win32DrawContext::SetWindowOrg(int x, int y) { SetWindowOrgEx(m_dc, x, y, nullptr); }

std::unique_ptr<IDrawContext> Win32DrawContext::CreateCompatibleDC()
{
    HDC memory = ::CreateCompatibleDC(m_dc);
    if (memory == nullptr) {
        return nullptr;
    }
    // Text drawn off-screen looks as it would have on the target.
    SelectObject(memory, GetCurrentObject(m_dc, OBJ_FONT));
    return std::make_unique<Win32DrawContext>(memory, true);
}

BitmapHandle Win32DrawContext::CreateCompatibleBitmap(int cx, int cy)
{
    return BitmapHandle{reinterpret_cast<std::uintptr_t>(::CreateCompatibleBitmap(m_dc, cx, cy))};
}

BitmapHandle Win32DrawContext::SelectBitmap(BitmapHandle bitmap)
{
    // The caller needs the returned handle to select the old bitmap back, since GDI does not
    // delete a bitmap while it is selected into a context.
    HGDIOBJ previous = SelectObject(m_dc, reinterpret_cast<HGDIOBJ>(bitmap.value));
    return BitmapHandle{reinterpret_cast<std::uintptr_t>(previous)};
}

void Win32DrawContext::DeleteBitmap(BitmapHandle bitmap) { DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap.value)); }

void Win32DrawContext::BitBlt(int x, int y, int cx, int cy, IDrawContext& source, int xSrc, int ySrc, unsigned rop)
{
    // Only a context of this class has an HDC to copy from; with another kind of source nothing is
    // drawn.
    const auto* from = dynamic_cast<const Win32DrawContext*>(&source);
    if (from != nullptr) {
        ::BitBlt(m_dc, x, y, cx, cy, from->m_dc, xSrc, ySrc, rop);
    }
}

} // namespace ui::win32
