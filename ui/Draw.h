#pragma once
// Drawing on a device context: the few operations our self-painted controls
// need. The Win32 backend implements them over a real HDC; the headless backend
// records every call, so tests can check geometry, colours and texts.

#include <cstdint>
#include <memory>
#include <string_view>

namespace ui {

// A colour as the system stores it, 0x00BBGGRR, so the Win32 backend passes it
// through unchanged.
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(unsigned red, unsigned green, unsigned blue)
{
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

// System colour indexes, with the Windows values.
inline constexpr int kColorWindow = 5;
inline constexpr int kColorHighlight = 13;

// Text formats of DrawFormattedText, with the Windows values.
inline constexpr unsigned kDtCenter = 0x01;
inline constexpr unsigned kDtVCenter = 0x04;
inline constexpr unsigned kDtSingleLine = 0x20;

// Background modes of SetBkMode.
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;

// The plain-copy raster operation of BitBlt.
inline constexpr unsigned kSrcCopy = 0x00CC0020;

// RedrawWindow flags, with the Windows values.
inline constexpr unsigned kRdwInvalidate = 0x0001;
inline constexpr unsigned kRdwErase = 0x0004;
inline constexpr unsigned kRdwUpdateNow = 0x0100;

// A rectangle in pixels, edges as the system gives them: right and bottom are
// outside. A right edge left of the left edge is kept as it is (an inverted
// rectangle covers nothing).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// A bitmap made by a drawing context; 0 is none.
struct BitmapHandle {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const BitmapHandle&) const = default;
};

// One device context. Coordinates are logical: they pass through the window
// origin set on the context.
class IDrawContext {
public:
    virtual ~IDrawContext() = default;

    virtual bool IsPrinting() const = 0;
    // The smallest rectangle around what may be drawn now (the part being
    // painted, within the clip region), in logical coordinates.
    virtual PixelRect GetClipBox() const = 0;

    virtual void FillSolidRect(const PixelRect& rect, ColorRef color) = 0;
    // Restricts drawing to `rect` (replacing any earlier clip rectangle), or
    // lifts the restriction.
    virtual void SelectClipRect(const PixelRect& rect) = 0;
    virtual void SelectNoClip() = 0;
    // Both return the previous setting.
    virtual ColorRef SetTextColor(ColorRef color) = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual void DrawFormattedText(std::wstring_view text, const PixelRect& rect, unsigned format) = 0;
    // The logical point that maps to the top-left of the device surface.
    virtual void SetWindowOrg(int x, int y) = 0;

    // Off-screen composition. A failed creation gives null; a bitmap is deleted
    // through the context that made it, after it has been selected out again.
    virtual std::unique_ptr<IDrawContext> CreateCompatibleDC() = 0;
    virtual BitmapHandle CreateCompatibleBitmap(int cx, int cy) = 0;
    // Returns the bitmap selected before.
    virtual BitmapHandle SelectBitmap(BitmapHandle bitmap) = 0;
    virtual void DeleteBitmap(BitmapHandle bitmap) = 0;
    // `source` is a context of the same backend (one made by CreateCompatibleDC).
    virtual void BitBlt(int x, int y, int cx, int cy, IDrawContext& source, int xSrc, int ySrc, unsigned rop) = 0;
};

// A bitmap owned by its object, so that it is deleted on every way out.
class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap() { DeleteObject(); }
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // The context must outlive the bitmap.
    bool CreateCompatibleBitmap(IDrawContext& dc, int cx, int cy)
    {
        DeleteObject();
        m_owner = &dc;
        m_handle = dc.CreateCompatibleBitmap(cx, cy);
        return static_cast<bool>(m_handle);
    }
    void DeleteObject()
    {
        if (m_handle) {
            m_owner->DeleteBitmap(m_handle);
            m_handle = {};
        }
    }
    BitmapHandle Handle() const { return m_handle; }

private:
    IDrawContext* m_owner = nullptr;
    BitmapHandle m_handle;
};

} // namespace ui
