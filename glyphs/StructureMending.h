#pragma once
// Mends a one-bit cell part by part towards its outline's structure, as
// StructureMatch.h judges it: a stroke broken into pieces is joined by the
// cheapest path of pixels along the outline (a hairline comes out one
// pixel wide and whole), strokes run together are parted where the
// outline's pieces meet (or at the one pixel between them, or by moving a
// stroke a pixel away), a pixel that two strokes cover both is left
// empty, a stray piece that no stroke covers is taken away, a stroke lost
// is drawn where the outline covers most and a shortened one drawn on, a
// counter filled in is opened and one whose ring is open by a pixel or two
// is closed, and a hole that no counter of the outline explains (the lace
// of a face's ink-saving holes) is filled. Every change is kept only when
// it lowers StructureCost (and the pixels the outline covers that are left
// with no ink near), so the cell never gets further from its outline.

#include <array>
#include <cstddef>

#include "fontimage/GlyphCell.h"
#include "glyphs/StructureMatch.h"

namespace typoran {

// A coverage (0 to 1) of each cell pixel, row by row from the top-left:
// where a rendering puts the strokes, which the cell's pixels should keep
// to.
using CellCoverage = std::array<float, std::size_t(kGlyphSize) * kGlyphSize>;

// How many pixels wholly wrong one fault of the structure weighs: enough
// that a stroke a pixel thick moves a pixel to keep strokes apart or whole
// (measured over the archive's faces, 12 left a third of the strokes of
// NanumGothic that ran together as they were, 30 parts all but a few), never
// so many that a glyph is redrawn.
inline constexpr double kStructureFaultWeight = 30;

// How far `cell`, its parts met with `outline`'s as `met` says, is from
// the outline: kStructureFaultWeight for each part more than one that an
// outline part meets or a cell part meets, twice that for each outline
// part that meets none or cell piece that meets none (a stroke lost,
// broken or stray is seen more than strokes that touch), plus |ink -
// coverage| over the cell's pixels. Every part parted from a run of
// strokes lowers it, so strokes are parted one by one.
double StructureCost(const CellPartsMet& met, const OutlineParts& outline, const GlyphCell& cell,
                     const CellCoverage& coverage);

// Mends `cell` against `outline` moved by `shift` as above; `coverage` is
// where the pixels should be. The same inputs always give the same cell.
void MendStructure(const OutlineParts& outline, CellShift shift, const CellCoverage& coverage, GlyphCell& cell);

}  // namespace typoran
