#pragma once
// kvfont's legible rendering (RenderingChoices::legible): glyph by glyph,
// the one-bit cell that keeps the structure of the outline.
//
// Several renderings of the glyph are made at the cell's size: the one
// the other choices ask for, and the outline anti-aliased with the font's
// own hinting, with the autohinter's light mode and unhinted, each cut at
// seven coverage thresholds (a high one thins strokes, a low one keeps
// hairlines); when none keeps the outline's structure, also the unhinted
// outline moved by thirds of a pixel. The outline at 8 times the size,
// unhinted (OutlineCoverage.h), gives the structure to keep: its separate
// pieces of ink and its holes (PictureTopology.h), counted on what the
// cell keeps of it. Where the cell's edge cuts through a stroke so that
// too little of it lies inside for any cut to keep, each cut is also tried
// with the ink one pixel beyond the edge drawn on the edge. Each candidate first has its weight brought to the
// outline's area by adding or taking away only pixels whose change joins
// or splits nothing (simple pixels); it is then judged by the pieces and
// holes it lost or gained, each worth kTopologyWeight wrong pixels, plus
// how far its pixels are from the coverage of the font's own hinting (so
// that the places its hinting gives the stems are kept, and another
// rendering wins only by keeping more of the structure), plus two for
// each pixel the outline covers at least half that has no ink in or beside
// it (a stroke dropped, not moved). A candidate with less than kLeastInk
// of the outline's area is not taken. The cheapest is kept, on a tie the
// earlier, so that the rendering asked for wins whenever it is as good and
// glyphs that need no help come out as it draws them, the same jamo alike.
// When even the cheapest lost pieces or holes, it is mended a pixel at a
// time where the outline covers a pixel in part.

#include <optional>

#include "platform/gdi/GlyphRendering.h"
#include "platform/gdi/ThreadFaces.h"

namespace typoran::platform {

// Renders glyph `glyphIndex` of `face` (scalable, at its cell's size) as
// above, `choices` giving the first rendering (their `legible` is not
// read) and the part of the cell judged, placed by `ascent` (pixels from
// the cell's top to the baseline). The bitmap is monochrome and belongs to
// the calling thread until it renders another legible glyph. nullopt when
// the face has no outline for the glyph: the caller draws it as the
// choices say.
std::optional<RenderedGlyph> RenderLegibleGlyph(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style,
                                                const RenderingChoices& choices, int ascent);

}  // namespace typoran::platform
