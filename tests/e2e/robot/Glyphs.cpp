/*
 * Judges from a screenshot whether a text was drawn in glyphs or as the hollow boxes that stand
 * for missing ones. InkMask reduces the area to ink and background, ReadGlyphCells splits it into
 * cells at columns without ink, and HollowRectangle tests each cell for a box. ExpectGlyphs then
 * wants at least one cell and no box. Letters whose columns touch or overlap share a cell, so the
 * count of cells is not a count of characters.
 */
#include "Glyphs.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace robot {
namespace {

// Brightness differences below this are anti-aliasing fringe or gradient.
constexpr int kInkContrast = 64;
// A missing-glyph box is at least this big; smaller hollow shapes (the bowl
// of a small letter) are not taken for one.
constexpr int kBoxMinWidth = 4;
constexpr int kBoxMinHeight = 7;

int Brightness(COLORREF colour)
{
    // The weights add up to 1000, so the result stays within 0 to 255 and can index the 256
    // counters in InkMask.
    return (GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114) / 1000;
}

// One flag for each pixel, counted from the area's upper left corner. The constructor does all the
// work; the picture is not kept.
class InkMask {
public:
    InkMask(const ScreenImage& image, const RECT& area)
        : left_(area.left), top_(area.top), width_(area.right - area.left), height_(area.bottom - area.top)
    {
        // The right and bottom edges are exclusive, so they may equal the picture's size.
        if (width_ <= 0 || height_ <= 0 || area.left < 0 || area.top < 0 || area.right > image.Width() ||
            area.bottom > image.Height())
            Fail("the text area lies outside the picture");
        ink_.assign(static_cast<size_t>(width_ * height_), false);
        for (int x = 0; x < width_; ++x) {
            // Each column takes its most frequent brightness as background, so a gradient running
            // sideways does not turn into ink. With 14 pixels at 200 and 6 at 30 the background is
            // 200, and the 6 differ by 170 and become ink. The absolute difference also finds
            // light text on a dark ground.
            std::array<int, 256> counts{};
            for (int y = 0; y < height_; ++y)
                ++counts[static_cast<size_t>(Brightness(image.At(left_ + x, top_ + y)))];
            int background = 0;
            for (int level = 0; level < 256; ++level)
                if (counts[static_cast<size_t>(level)] > counts[static_cast<size_t>(background)])
                    background = level;
            for (int y = 0; y < height_; ++y)
                ink_[Index(x, y)] = std::abs(Brightness(image.At(left_ + x, top_ + y)) - background) >= kInkContrast;
        }
        // A row of one colour across the whole area is a frame or edge line
        // (the caption's lower edge): no text, but it would join every glyph.
        for (int y = 0; y < height_; ++y) {
            // Compares exact colours, not brightness: one differing pixel keeps the row. In an
            // area one pixel wide every row is uniform, so no ink remains.
            bool uniform = true;
            for (int x = 1; x < width_ && uniform; ++x)
                uniform = image.At(left_ + x, top_ + y) == image.At(left_, top_ + y);
            if (uniform)
                for (int x = 0; x < width_; ++x)
                    ink_[Index(x, y)] = false;
        }
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Ink(int x, int y) const { return ink_[Index(x, y)]; }

    bool ColumnHasInk(int x) const
    {
        for (int y = 0; y < height_; ++y)
            if (Ink(x, y))
                return true;
        return false;
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y * width_ + x); }

    int left_, top_, width_, height_;
    std::vector<bool> ink_;
};

// The columns [x0, x1] hold a rectangle outline `thickness` pixels wide
// around an empty inside.
bool HollowRectangle(const InkMask& mask, int x0, int x1, int thickness)
{
    // The first and last rows with ink in these columns; both stay -1 when there is none.
    int y0 = -1, y1 = -1;
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!mask.Ink(x, y))
                continue;
            if (y0 < 0)
                y0 = y;
            y1 = y;
        }
    }
    if (y0 < 0 || x1 - x0 + 1 < kBoxMinWidth || y1 - y0 + 1 < kBoxMinHeight)
        return false;
    // An outline 9 wide and 12 high, 1 thick, has an inside of 7 by 10. With thickness 2 the width
    // must be at least 6 to leave the 2 pixels asked for.
    const int insideWidth = x1 - x0 + 1 - 2 * thickness;
    const int insideHeight = y1 - y0 + 1 - 2 * thickness;
    if (insideWidth < 2 || insideHeight < 2)
        return false;
    int border = 0, borderInk = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const bool inside =
                x >= x0 + thickness && x <= x1 - thickness && y >= y0 + thickness && y <= y1 - thickness;
            if (inside) {
                // A single ink pixel inside, such as the bar of an "e", rules the box out.
                if (mask.Ink(x, y))
                    return false;
            } else {
                ++border;
                if (mask.Ink(x, y))
                    ++borderInk;
            }
        }
    }
    // Nine tenths of the border must be ink, which allows for faint corners. The 9 by 12 outline
    // has 108 - 70 = 38 border pixels and needs 35 of them: 350 >= 342, but 340 is too few.
    return borderInk * 10 >= border * 9;
}

} // namespace

GlyphCells ReadGlyphCells(const ScreenImage& image, const RECT& area)
{
    const InkMask mask(image, area);
    GlyphCells result;
    int x = 0;
    while (x < mask.Width()) {
        if (!mask.ColumnHasInk(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < mask.Width() && mask.ColumnHasInk(x))
            ++x;
        ++result.cells;
        // The loop stopped one past the cell, so its last column is x - 1. Outlines 1 and 2 pixels
        // thick are tried, and a cell counts as one box at most.
        if (HollowRectangle(mask, start, x - 1, 1) || HollowRectangle(mask, start, x - 1, 2))
            ++result.boxes;
    }
    return result;
}

void ExpectGlyphs(const ScreenImage& image, const RECT& area, const std::string& what)
{
    const GlyphCells cells = ReadGlyphCells(image, area);
    const std::string found =
        std::to_string(cells.cells) + " glyph cell(s), " + std::to_string(cells.boxes) + " of them missing-glyph boxes";
    // Without the check for cells, an area where nothing was drawn would pass, having no boxes
    // either.
    ExpectTrue(cells.cells > 0 && cells.boxes == 0, what + " drawn in glyphs, no missing-glyph boxes", found);
    log::Info(what + ": " + found);
}

} // namespace robot
