#pragma once
// Turns one entry of the conversion list into a glyph cell and a width by
// drawing it with the desktop's text output and reading the pixels back.

#include <functional>
#include <string>

#include "fontimage/GlyphCell.h"
#include "generation/CharStringTable.h"
#include "generation/ConversionRepertoire.h"
#include "generation/ConvertedGlyphs.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace typoran {

// The cell is read from the 24 x 24 pixels at the canvas origin, the width
// from the 25 x 24 pixels there (one column more).
inline constexpr int kMeasuringColumns = kGlyphSize + 1;

// The width of a glyph of `range` whose rightmost ink lies in column
// `rightmostInkColumn` (0 or more): one past it for a syllable, two past it
// for a letter or digit.
constexpr int WidthFromInk(int rightmostInkColumn, ConvertedRange range) {
    return rightmostInkColumn + (range == ConvertedRange::Hangul ? 1 : 2);
}

struct RasterizerContext {
    // The font, read afresh for every entry: the dialog points these at its
    // options record. Italic and underline are never used. Why afresh: the
    // job makes one font per entry from the options as they are then, as
    // the dialog's job always has; the values cannot change during a run
    // (the job first disables every control that writes them), so every
    // entry gets the same font, and a font costs only a cached match
    // (platform/gdi/FontMatch.h).
    const std::string& faceName;  // code page 949
    const int& sizeIndex;
    const int& weightIndex;
    // The top-left corner of the canvas on the drawing surface, in pixels.
    POINT canvasOrigin;
    // Gives a drawing context for the surface, and takes it back.
    std::function<HDC()> getContext;
    std::function<void(HDC)> releaseContext;
    // The caller's step between sampling the cell and measuring the width
    // (the dialog's job steps its progress bar and pauses there); may be
    // empty.
    std::function<void()> perEntryStep;
    const CharStringTable& strings;
    GlyphBuffer& glyphs;
    RenderedWidths& widths;
    // kvfont's shift, in pixels right and down: the glyph is drawn this far
    // from the canvas origin and read at the origin, so it moves inside its
    // cell and its width is measured where it lands. The dialog leaves it
    // at zero.
    POINT glyphShift{0, 0};
    // Set by kvfont's workers, whose options never change during a run: every
    // context getContext gives has the entry's font (CreateGenerationFont)
    // selected already, so no font is made per entry. The dialog leaves it
    // false: a new font for every entry.
    bool fontSelected = false;
    // Also kvfont's workers': the one surface every context getContext gives
    // draws on, so that the rasterizer need not look up each context's
    // surface to read its pixels. The dialog leaves it null.
    const platform::Surface* canvasSurface = nullptr;
};

// A glyph as read back from a canvas.
struct DrawnGlyph {
    GlyphCell cell;
    // The rightmost column of the 25 x 24 measuring area holding ink; -1
    // when it holds none.
    int rightmostInkColumn = -1;
};

// Reads the glyph drawn at the top-left corner of `surface` (at least
// kMeasuringColumns x kGlyphSize pixels) as RasterizeEntry reads an entry's.
DrawnGlyph ReadGlyph(const platform::Surface& surface);

// The font an entry is drawn with: the cell height of `sizeIndex`, the
// weight of `weightIndex`, the Korean character set, never italic or
// underlined. The caller deletes it.
HFONT CreateGenerationFont(const std::string& faceName, int sizeIndex, int weightIndex);

// Renders the entry at `index`: writes all 72 bytes of its glyph slot, and
// its width destination only when the measuring area holds ink (the
// rightmost ink column plus one for a syllable, plus two for a letter or
// digit).
void RasterizeEntry(int index, const RasterizerContext& context);

}  // namespace typoran
