#pragma once
// kvfont's legible rendering (RenderingChoices::legible): glyph by glyph,
// the one-bit cell that keeps the structure of the outline.
//
// Several renderings of the glyph are made at the cell's size: the one
// the other choices ask for, and the outline anti-aliased with the font's
// own hinting, with the autohinter's light mode and unhinted, each cut at
// several coverage thresholds (a high one thins strokes, a low one keeps
// hairlines). Each is judged against the outline at 8 times the size,
// unhinted (OutlineCoverage.h): first by whether it has as many separate
// pieces of ink and holes as the outline (PictureTopology.h: strokes apart
// stay apart, counters open), then by how far its pixels are from the
// outline's coverage of each pixel, which keeps the face's weight. The
// best is kept; on a tie the earlier, so that the rendering asked for wins
// whenever it is as good, and glyphs that need no help come out the same
// way, the same jamo alike.

#include <optional>

#include "platform/gdi/GlyphRendering.h"
#include "platform/gdi/ThreadFaces.h"

namespace typoran::platform {

// Renders glyph `glyphIndex` of `face` (scalable, at its cell's size) as
// above, `choices` giving the first rendering (their `legible` is not
// read) and the part of the cell judged, placed by `ascent` (pixels from
// the cell's top to the baseline). The bitmap is monochrome and belongs to the calling thread until
// it renders another legible glyph. nullopt when the face has no outline
// for the glyph: the caller draws it as the choices say.
std::optional<RenderedGlyph> RenderLegibleGlyph(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style,
                                                const RenderingChoices& choices, int ascent);

}  // namespace typoran::platform
