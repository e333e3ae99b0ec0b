#pragma once
// kvfont's legible rendering (make --legible): glyph by glyph, the one-bit
// cell that keeps the structure of the outline.
//
// Several renderings of the glyph are judged at the cell's size: the one
// the other choices ask for, and the outline anti-aliased with the font's
// own hinting, with the autohinter's light mode and unhinted, each cut at
// seven coverage thresholds (a high one thins strokes, a low one keeps
// hairlines); when none keeps the outline's structure, also the unhinted
// outline moved by thirds of a pixel. The structure to keep is the outline
// reference's (OutlineReference.h) pieces and holes inside the kept part
// of the cell, matched piece by piece with the cell's (StructureMatch.h).
// Where the cell's edge cuts through a stroke so that too little of it
// lies inside for any cut to keep, each cut is also tried with the ink one
// pixel beyond the edge drawn on the edge. Each candidate first has its
// weight brought to the outline's area by adding or taking away only
// pixels whose change joins or splits nothing (simple pixels); it is then
// judged by its faults of structure, each worth kTopologyWeight wrong
// pixels, plus how far its pixels are from the coverage of the font's own
// hinting (so that the places its hinting gives the stems are kept, and
// another rendering wins only by keeping more of the structure), plus two
// for each pixel the outline covers at least half that has no ink in or
// beside it (a stroke dropped, not moved). A candidate with less than
// kLeastInk of the outline's area is not taken. The cheapest is kept, on a
// tie the earlier, so that the rendering asked for wins whenever it is as
// good and glyphs that need no help come out as it draws them, the same
// jamo alike. It is then mended part by part (StructureMending.h). A cell
// whose structure has more faults than the rendering asked for is never
// the result: that rendering is, glyph by glyph.
//
// The renderer renders nothing itself: the caller hands it the outline and
// the rendering asked for, and renders the anti-aliased candidates it asks
// for (the moved ones only when they are needed).

#include <functional>

#include "glyphs/Coverage.h"
#include "glyphs/KeptPart.h"

namespace typoran {

// The hinting of an anti-aliased candidate.
enum class CandidateHinting {
    Native,  // the font's own hinting instructions
    Light,   // the autohinter's light mode
    None,    // the outline as designed, unhinted
};

// An anti-aliased candidate: the glyph at the cell's size, synthesised as
// it is drawn (bold, slant), hinted as `hinting` says, and moved `right`
// and `up` 64ths of a pixel before it is rendered.
struct CandidateRendering {
    CandidateHinting hinting = CandidateHinting::Native;
    int right = 0;
    int up = 0;
};

// Renders `how` into `out` (its buffer reused) as coverage at the cell's
// size, placed from the pen on the baseline; false when the glyph cannot be
// rendered so (it is then not a candidate).
using RenderCandidate = std::function<bool(const CandidateRendering& how, Coverage& out)>;

// Chooses the one-bit picture of a glyph as above and puts it in `chosen`
// (its buffer reused), placed from the pen on the baseline at the cell's
// size. `outline` is the glyph's outline at kReferenceScale, unhinted
// (OutlineReference.h); `asked` the rendering the other choices ask for;
// `kept` the part of the cell that is kept, placed by `ascent` (pixels from
// the cell's top to the baseline). Calls `render` on the calling thread
// only; the same inputs always give the same picture.
void RenderLegibleGlyph(const Coverage& outline, const OneBitPicture& asked, const KeptPart& kept, int ascent,
                        const RenderCandidate& render, OneBitPicture& chosen);

}  // namespace typoran
