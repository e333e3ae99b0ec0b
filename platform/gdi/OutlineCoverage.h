#pragma once
// A glyph's outline as anti-aliased coverage, unhinted, at a whole multiple
// of the size it is drawn at: what kvfont judges a one-bit cell against
// (its own extension of the stand-in, as RenderingChoices.h).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GlyphPort.h"
#include "platform/gdi/GlyphRendering.h"
#include "platform/gdi/ThreadFaces.h"

namespace typoran::platform {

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
// (the font's own or its fallback), with an em of `pixelSize` pixels
// (RenderingChoices::pixelSize; 0: the cell-height rule). nullopt when the
// handle is not a live font, no face has the character, or the face has no
// outline for it.
std::optional<CellOutline> GetCellOutline(HFONT font, char32_t codePoint, int scale, int pixelSize);

}  // namespace typoran::platform
