#pragma once
// How legible a glyph cell is, judged against its outline: whether the
// cell keeps the outline's separate strokes and its counters (its
// topology, PictureTopology.h), and how much ink it has beside the
// outline's area. Judged against a hand-drawn bitmap font instead: the
// share of its ink that the cells get wrong.
//
// The outline reference is the same character from the same face at 8
// times the cell's scale, unhinted and anti-aliased, a pixel being ink
// where its coverage is at least half; in it, pieces and holes smaller
// than half a cell pixel (32 pixels at 8 times) are not counted. The cell
// counts every piece and hole.

#include <cstdint>
#include <span>
#include <vector>

#include "fontimage/GlyphCell.h"
#include "platform/gdi/OutlineCoverage.h"
#include "platform/gdi/PictureTopology.h"

namespace typoran {

inline constexpr int kReferenceScale = 8;
inline constexpr int kReferenceSide = kGlyphSize * kReferenceScale;
inline constexpr int kSmallestReferencePart = kReferenceScale * kReferenceScale / 2;
// Coverage (0-255) from which a reference pixel is ink: half of full.
inline constexpr int kReferenceInkCoverage = 128;

// The outline of a cell's character laid over the cell at 8 times its
// scale: kReferenceSide x kReferenceSide coverage bytes (0-255), rows from
// the top; what lies outside the cell is cut off, as the cell cuts it off.
struct ReferenceCell {
    std::vector<std::uint8_t> coverage;
};

// Lays `outline` (from platform::GetCellOutline at kReferenceScale) over
// the cell whose top-left corner is the pen at the cell's top.
ReferenceCell PlaceOutlineInCell(const platform::CellOutline& outline);

// The topology of a cell, every piece and hole counted.
platform::PictureTopology CellTopology(const GlyphCell& cell);

// The topology of a reference, ink where the coverage is at least half and
// pieces and holes below kSmallestReferencePart pixels left out.
platform::PictureTopology ReferenceTopology(const ReferenceCell& reference);

// The reference's area in cell pixels: its summed coverage over 255 x 64.
double ReferenceArea(const ReferenceCell& reference);

// What the legibility measure takes of an outline: its topology and area,
// as ReferenceTopology and ReferenceArea give them of PlaceOutlineInCell's
// reference.
struct OutlineMeasure {
    platform::PictureTopology topology;
    double area = 0;  // cell pixels
};

// The same as ReferenceTopology and ReferenceArea of
// PlaceOutlineInCell(outline), found on the outline's own pixels inside the
// cell and a pixel of background around them rather than on the whole
// reference: the background outside them all reaches the cell's edge.
OutlineMeasure MeasureOutlineInCell(const platform::CellOutline& outline);

struct GlyphLegibility {
    platform::PictureTopology cell;
    platform::PictureTopology reference;
    double inkRatio = 0;  // the cell's ink pixels over ReferenceArea; 0 when that is 0

    bool TopologyKept() const { return cell == reference; }
    // Fewer pieces than the outline's: strokes that it keeps apart ran together.
    bool StrokesMerged() const { return cell.pieces < reference.pieces; }
    // Fewer holes than the outline's: a counter filled in.
    bool CountersClosed() const { return cell.holes < reference.holes; }
};

// Judges `cell` against the outline of its character.
GlyphLegibility MeasureLegibility(const GlyphCell& cell, const ReferenceCell& reference);

// Cells judged against a hand-drawn bitmap font's cells of the same
// characters at the one shift of every cell that fits best.
struct BitmapAgreement {
    int shiftX = 0;                 // pixels the cells are moved right (negative: left) to fit
    int shiftY = 0;                 // and down
    std::int64_t wrongPixels = 0;   // pixels that differ at that shift, over every cell
    std::int64_t referenceInk = 0;  // ink pixels of the bitmap font's cells
    double WrongShare() const { return referenceInk == 0 ? 0 : double(wrongPixels) / double(referenceInk); }
};

// Compares cells[i] with references[i] (the same number of each) at every
// shift up to `maxShift` pixels each way, pixels moved out of a cell lost;
// gives the shift with the fewest wrong pixels (the smallest shift on a tie).
BitmapAgreement CompareWithBitmapFont(std::span<const GlyphCell> cells, std::span<const GlyphCell> references,
                                      int maxShift = 4);

// `cell` moved `dx` pixels right and `dy` down, what leaves the cell lost.
GlyphCell ShiftedCell(const GlyphCell& cell, int dx, int dy);

}  // namespace typoran
