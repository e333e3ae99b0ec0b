#pragma once
// One glyph drawn by FreeType, with the synthetic bold and slant fontconfig
// asks for: in monochrome with the font's own hinting as the desktop does,
// or as kvfont's rendering choices say (RenderingChoices.h).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>

#include "platform/gdi/RenderingChoices.h"
#include "platform/gdi/ThreadFaces.h"

namespace typoran::platform {

// What a face needs on top of its own design.
struct GlyphStyle {
    bool embolden = false;  // synthetic bold: the outline made thicker
    bool slanted = false;   // synthetic slant: the outline transformed by `slant`
    FT_Matrix slant{0x10000, 0, 0, 0x10000};
};

// How far synthetic bold grows an outline of `face` at its current size,
// in 26.6 pixels: a 24th of the em, at least a quarter of a pixel.
FT_Pos EmboldeningGrowth(FT_Face face);

// A rendered glyph. The bitmap is one bit a pixel (FT_PIXEL_MODE_MONO) and
// belongs to the face's glyph slot, or with a threshold (or chosen,
// ChosenGlyph.h) to the calling thread: it is valid until the face loads its
// next glyph or the thread renders another. `left` and `top` place it relative to the pen on the
// baseline (top: rows above the baseline, FreeType's bitmap_top).
struct RenderedGlyph {
    const FT_Bitmap* bitmap;
    int left;
    int top;
    int advance;  // whole pixels: the advance as hinted, plus the emboldening's growth
};

// Renders glyph `glyphIndex` of `face` at the size it is set to, as
// `choices` say (the defaults: as the desktop); nullopt when FreeType
// cannot load or render it.
std::optional<RenderedGlyph> RenderGlyph(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style,
                                         const RenderingChoices& choices = {});

}  // namespace typoran::platform
