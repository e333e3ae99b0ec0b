#pragma once
// The glyph port: one glyph of a face, set to its cell's size as the text
// output is about to draw it, rendered in whatever ways a chooser above the
// platform asks for, so that the chooser decides the one-bit picture the
// glyph is drawn as (kvfont's legible rendering, over glyphs/). The
// platform only renders and draws; a chooser reaches the text output as an
// argument (TextRendering.h).

#include <cstdint>
#include <vector>

#include "platform/gdi/RenderingChoices.h"

namespace typoran::platform {

// Grey coverage: `width` x `rows` bytes, rows from the top, 0 for none up
// to 255 for full. `left` is the pixels from the pen to column 0, `top`
// the pixels from the baseline up to the top of row 0 (FreeType's
// bitmap_top), both at the bitmap's own scale.
struct CoverageBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

// One bit a pixel, a byte each: `width` x `rows` bytes, rows from the top,
// non-zero for ink; placed as CoverageBitmap is.
struct OneBitBitmap {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> ink;
};

// The renderings of one glyph. Each call fills `out` (its buffer reused)
// and gives false when the glyph cannot be rendered so. A port lives for
// one glyph on the drawing thread.
class GlyphPort {
public:
    // As the text output's rendering choices draw it: monochrome or cut at
    // their threshold, from an embedded one-bit strike where they allow it.
    virtual bool AsChosen(OneBitBitmap& out) = 0;
    // Anti-aliased at the cell's size from the outline (never a strike),
    // with the synthetic bold and slant it is drawn with, hinted as
    // `hinting` says, and moved `right` and `up` 64ths of a pixel.
    virtual bool Coverage(Hinting hinting, int right, int up, CoverageBitmap& out) = 0;
    // The outline as designed, unhinted, with its synthetic bold and slant,
    // anti-aliased at `scale` (1 to 16) times the cell's size.
    virtual bool Outline(int scale, CoverageBitmap& out) = 0;
    // Squeezes every later rendering of the port vertically about the
    // baseline by `scale` (above 0; 1, as the port starts, leaves the glyph
    // as designed), after its hinting, bold and slant: a glyph taller than
    // its cell brought into it.
    virtual void ScaleVertically(double scale) = 0;

protected:
    ~GlyphPort() = default;
};

// Decides the one-bit picture glyphs are drawn as. Used by one drawing
// thread at a time.
class GlyphCellChooser {
public:
    virtual ~GlyphCellChooser() = default;
    // Fills `chosen` with the picture of the glyph of `port`, placed from
    // the pen on the baseline, the baseline lying `ascent` pixels below the
    // cell's top; false when it has none (no outline): the glyph is then
    // drawn as the choices say. The glyph advances as the choices draw it.
    virtual bool Choose(GlyphPort& port, int ascent, OneBitBitmap& chosen) = 0;
};

}  // namespace typoran::platform
