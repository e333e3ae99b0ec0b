#pragma once
// The outline reference that one-bit cells are chosen by (LegibleGlyph.h)
// and judged against (Legibility.h): the same character from the same face
// at kReferenceScale times the cell's scale, unhinted and anti-aliased. A
// pixel of it is ink where its coverage is at least half; its pieces and
// holes smaller than one cell pixel (kSmallestReferencePart pixels at 8
// times) are detail the cell cannot show and are not counted. This is its
// one definition: the measure counts it with ReferenceInkTopology and
// matches its pieces with StructureMatch.h.

#include <cstdint>
#include <span>
#include <vector>

#include "fontimage/GlyphCell.h"
#include "glyphs/Coverage.h"
#include "glyphs/PictureTopology.h"

namespace typoran {

inline constexpr int kReferenceScale = 8;
inline constexpr int kReferenceSide = kGlyphSize * kReferenceScale;
inline constexpr int kSmallestReferencePart = kReferenceScale * kReferenceScale;
// Coverage (0-255) from which a reference pixel is ink: half of full.
inline constexpr int kReferenceInkCoverage = 128;

constexpr bool IsReferenceInk(std::uint8_t coverage) { return coverage >= kReferenceInkCoverage; }

// The topology of a reference's ink: `ink` is `width` x `height` bytes,
// rows from the top, IsReferenceInk of each pixel; pieces and holes below
// kSmallestReferencePart pixels are left out.
PictureTopology ReferenceInkTopology(std::span<const std::uint8_t> ink, int width, int height);

// The outline of a character as a font draws it in a cell, kReferenceScale
// times larger.
struct CellOutline {
    Coverage glyph;  // at kReferenceScale; `left` from the cell's left edge (the pen)
    int ascent = 0;  // pixels at kReferenceScale from the cell's top to the baseline
};

// The outline laid over its cell: `width` x `height` coverage bytes
// (0-255), rows from the top, the picture's top-left corner `left` and
// `top` pixels (at kReferenceScale) right of and below the cell's. The
// default is the cell itself (kReferenceSide square at 0, 0).
struct ReferenceCell {
    int left = 0;
    int top = 0;
    int width = kReferenceSide;
    int height = kReferenceSide;
    std::vector<std::uint8_t> coverage;

    // The coverage at (x, y) from the cell's top-left corner; 0 outside.
    std::uint8_t At(int x, int y) const {
        x -= left, y -= top;
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// Lays `outline` over the cell whose top-left corner is the pen at the
// cell's top; what lies outside the cell is cut off, as the cell cuts it
// off.
ReferenceCell PlaceOutlineInCell(const CellOutline& outline);

// The same, nothing cut off: the picture holds the whole outline with a
// pixel of background around (and no more of the cell), so that a stroke
// the cell cuts off is there to be missed.
ReferenceCell PlaceWholeOutline(const CellOutline& outline);

// The topology of a reference, as ReferenceInkTopology counts it.
PictureTopology ReferenceTopology(const ReferenceCell& reference);

// The reference's area in cell pixels inside the cell: its summed coverage
// there over 255 x 64.
double ReferenceArea(const ReferenceCell& reference);

// What the legibility measure takes of an outline: its topology and area,
// as ReferenceTopology and ReferenceArea give them of PlaceOutlineInCell's
// reference.
struct OutlineMeasure {
    PictureTopology topology;
    double area = 0;  // cell pixels
};

// The same as ReferenceTopology and ReferenceArea of
// PlaceOutlineInCell(outline), found on the outline's own pixels inside the
// cell and a pixel of background around them rather than on the whole
// reference: the background outside them all reaches the cell's edge.
OutlineMeasure MeasureOutlineInCell(const CellOutline& outline);

}  // namespace typoran
