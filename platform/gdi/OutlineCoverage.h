#pragma once
// A glyph's outline as anti-aliased coverage, unhinted, at a whole multiple
// of the size it is drawn at: the reference that a one-bit cell is judged
// against (kvfont's own extension of the stand-in, as RenderingChoices.h).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GlyphRendering.h"
#include "platform/gdi/ThreadFaces.h"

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

// Renders glyph `glyphIndex` of `face`, with its synthetic bold and slant,
// `scale` times the size the face is set to (1 to 16): the outline as
// designed, without hinting, anti-aliased. Fills `out` (its buffer reused)
// and gives false when the face has no outline for it (a face of bitmap
// strikes) or FreeType cannot render it.
bool RenderOutlineCoverage(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style, int scale,
                           CoverageBitmap& out);

// The grey bitmap FreeType rendered into `slot` (FT_RENDER_MODE_NORMAL) as
// coverage 0 to 255, rows from the top whatever the pitch's sign; false when
// the slot holds no grey bitmap.
bool CopyCoverage(const FT_GlyphSlotRec& slot, CoverageBitmap& out);

// The outline of a character as `font` would draw it in a cell, `scale`
// times larger.
struct CellOutline {
    CoverageBitmap glyph;  // pixels at `scale`; `left` from the cell's left edge (the pen)
    int ascent = 0;        // pixels at `scale` from the cell's top to the baseline: scale x the cell's
};

// The outline of `codePoint` in `font` at `scale` (1 to 16) times the size
// a cell of the font is drawn at, from the face that draws the character
// (the font's own or its fallback), with the calling thread's choice of em
// (RenderingChoices::pixelSize). nullopt when the handle is not a live
// font, no face has the character, or the face has no outline for it.
std::optional<CellOutline> GetCellOutline(HFONT font, char32_t codePoint, int scale);

}  // namespace typoran::platform
