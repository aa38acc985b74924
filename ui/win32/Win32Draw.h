#pragma once
// A drawing context over a real HDC.

#include "ui/Draw.h"

#include <windows.h>

#include <memory>
#include <string_view>

namespace ui::win32 {

class Win32DrawContext : public IDrawContext {
public:
    // `owned`: a memory context of ours, deleted with this object; otherwise
    // the context belongs to whoever handed it over (a paint or erase message).
    Win32DrawContext(HDC dc, bool owned);
    ~Win32DrawContext() override;
    Win32DrawContext(const Win32DrawContext&) = delete;
    Win32DrawContext& operator=(const Win32DrawContext&) = delete;

    bool IsPrinting() const override;
    PixelRect GetClipBox() const override;
    void FillSolidRect(const PixelRect& rect, ColorRef color) override;
    void SelectClipRect(const PixelRect& rect) override;
    void SelectNoClip() override;
    ColorRef SetTextColor(ColorRef color) override;
    int SetBkMode(int mode) override;
    void DrawFormattedText(std::wstring_view text, const PixelRect& rect, unsigned format) override;
    void SetWindowOrg(int x, int y) override;
    std::unique_ptr<IDrawContext> CreateCompatibleDC() override;
    BitmapHandle CreateCompatibleBitmap(int cx, int cy) override;
    BitmapHandle SelectBitmap(BitmapHandle bitmap) override;
    void DeleteBitmap(BitmapHandle bitmap) override;
    void BitBlt(int x, int y, int cx, int cy, IDrawContext& source, int xSrc, int ySrc, unsigned rop) override;

private:
    HDC m_dc;
    bool m_owned;
};

} // namespace ui::win32
