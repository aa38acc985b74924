// Whether text on screen was drawn with real glyphs. A font that lacks a
// character draws its "missing glyph", an empty rectangle, in its place: a
// label in Chinese then still has ink, so the check looks at the shape of each
// glyph cell instead of counting pixels.
#pragma once

#include <windows.h>

#include "Screenshot.h"

namespace robot {

struct GlyphCells {
    int cells = 0; // runs of inked columns, each a glyph or a few touching ones
    int boxes = 0; // of those, hollow rectangles: missing-glyph boxes
};

// Reads the glyph cells of `area` (in the picture's own coordinates). A pixel
// is ink when its brightness is far from its column's most common one, so a
// caption's colour gradient counts as background.
GlyphCells ReadGlyphCells(const ScreenImage& image, const RECT& area);

// Fails unless `area` holds glyph cells and none is a missing-glyph box.
void ExpectGlyphs(const ScreenImage& image, const RECT& area, const std::string& what);

} // namespace robot
