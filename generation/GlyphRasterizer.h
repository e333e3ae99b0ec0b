#pragma once
// Turns one drawn character into a glyph cell and a width: the character is
// drawn with the desktop's text output and its pixels are read back.

#include <functional>

#include "fontimage/GlyphCell.h"
#include "generation/CharacterToDraw.h"
#include "generation/ConvertedGlyphs.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/TextRendering.h"

namespace typoran {

// The cell is read from the 24 x 24 pixels at the canvas origin, the width
// from the 25 x 24 pixels there (one column more).
inline constexpr int kMeasuringColumns = kGlyphSize + 1;

// The width of the glyph of `cp` whose rightmost ink lies in column
// `rightmostInkColumn` (0 or more): one past it for a Hangul syllable, two
// past it for anything else (the letters and digits).
constexpr int WidthFromInk(int rightmostInkColumn, CodePoint cp) {
    return rightmostInkColumn + (IsHangulSyllable(cp) ? 1 : 2);
}

// A glyph as read back from a canvas.
struct DrawnGlyph {
    GlyphCell cell;
    // The rightmost column of the 25 x 24 measuring area holding ink; -1
    // when it holds none.
    int rightmostInkColumn = -1;
};

// Where a character is drawn and read back: a device context with the
// character's font selected, the canvas origin on its surface in pixels,
// and the surface itself when the caller knows it (null: looked up).
struct CanvasPlace {
    HDC dc;
    POINT origin{0, 0};
    const platform::Surface* surface = nullptr;
};

// Draws `character` with the font selected into `dc`, its cell's top-left
// corner at `at`, rendered as `rendering` says (the defaults: as the
// desktop). The text output fills the cells it draws with white and draws
// the glyph in black over them; nothing is cleared before.
void DrawCharacter(HDC dc, POINT at, const CharacterToDraw& character, const platform::TextRendering& rendering = {});

// Reads back the glyph at the canvas origin of `place`: samples the cell,
// runs `step` (may be empty: the dialog's job steps its progress bar and
// pauses there), then measures the rightmost ink column on the pixels as
// they are after it. Only pure black is ink; a pixel outside the surface is
// none.
DrawnGlyph ReadCharacter(const CanvasPlace& place, const std::function<void()>& step = {});

// Reads the glyph drawn at the top-left corner of `surface` (at least
// kMeasuringColumns x kGlyphSize pixels) as ReadCharacter reads it.
DrawnGlyph ReadGlyph(const platform::Surface& surface);

}  // namespace typoran
