#pragma once
// An off-screen drawing context: everything drawn on it is composed in a bitmap
// the size of the target's clip box and reaches the target in one copy when the
// object goes, so a control that paints in several layers does not flicker.
// Coordinates are the target's: the bitmap's window origin is the top-left of
// the clip box. A printer gets the drawing directly.

#include "ui/Draw.h"

#include <memory>
#include <string_view>

class CMemDC : public ui::IDrawContext {
public:
    explicit CMemDC(ui::IDrawContext& dc);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    bool IsPrinting() const override { return Dc().IsPrinting(); }
    ui::PixelRect GetClipBox() const override { return Dc().GetClipBox(); }
    void FillSolidRect(const ui::PixelRect& rect, ui::ColorRef color) override { Dc().FillSolidRect(rect, color); }
    void SelectClipRect(const ui::PixelRect& rect) override { Dc().SelectClipRect(rect); }
    void SelectNoClip() override { Dc().SelectNoClip(); }
    ui::ColorRef SetTextColor(ui::ColorRef color) override { return Dc().SetTextColor(color); }
    int SetBkMode(int mode) override { return Dc().SetBkMode(mode); }
    void DrawFormattedText(std::wstring_view text, const ui::PixelRect& rect, unsigned format) override
    {
        Dc().DrawFormattedText(text, rect, format);
    }
    void SetWindowOrg(int x, int y) override { Dc().SetWindowOrg(x, y); }
    std::unique_ptr<ui::IDrawContext> CreateCompatibleDC() override { return Dc().CreateCompatibleDC(); }
    ui::BitmapHandle CreateCompatibleBitmap(int cx, int cy) override { return Dc().CreateCompatibleBitmap(cx, cy); }
    ui::BitmapHandle SelectBitmap(ui::BitmapHandle bitmap) override { return Dc().SelectBitmap(bitmap); }
    void DeleteBitmap(ui::BitmapHandle bitmap) override { Dc().DeleteBitmap(bitmap); }
    void BitBlt(int x, int y, int cx, int cy, ui::IDrawContext& source, int xSrc, int ySrc, unsigned rop) override
    {
        Dc().BitBlt(x, y, cx, cy, source, xSrc, ySrc, rop);
    }

private:
    // Where drawing goes: the memory context, or the target itself.
    ui::IDrawContext& Dc() const { return m_bMemDC ? *m_memDC : *m_pDC; }

    ui::CBitmap m_bitmap;                      // the off-screen bitmap
    ui::BitmapHandle m_pOldBitmap;             // selected in the memory context before m_bitmap
    ui::IDrawContext* m_pDC;                   // the target
    ui::PixelRect m_rect;                      // the target's clip box, logical
    bool m_bMemDC;                             // drawing goes to the bitmap
    std::unique_ptr<ui::IDrawContext> m_memDC; // the memory context, while buffering
};
