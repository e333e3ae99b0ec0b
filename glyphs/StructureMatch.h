#pragma once
// Whether a cell keeps its outline's structure piece by piece, not only
// in number: each piece of the outline's ink (8-connected, from one cell
// pixel of area, OutlineReference.h) must meet exactly one piece of the
// cell's ink and each of the cell's pieces exactly one of the outline's;
// holes (4-connected background that does not reach the edge) the same.
// An outline part meets a cell part where it covers at least a quarter of
// one of that part's pixels (kMeetingSubpixels of its 64). So a stroke
// that breaks into dashes is a split even when two others ran together
// and the counts stay equal.
//
// The outline is laid on the cell at a whole-pixel shift, the one whose
// ink overlaps the cell's best near the face's commonest shift; nothing
// is cut to the cell, so a stroke below its last row is lost.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "fontimage/GlyphCell.h"
#include "glyphs/OutlineReference.h"

namespace typoran {

// Of a cell pixel's 64 sub-pixels, the ones an outline part must cover
// there to meet the cell part that pixel belongs to: a quarter.
inline constexpr int kMeetingSubpixels = kReferenceScale * kReferenceScale / 4;
// A cell piece of at most this many pixels that meets no outline piece is
// a speck.
inline constexpr int kLargestSpeck = 2;
// How far (cell pixels, each way) from the face's commonest shift an
// outline is moved to fit its cell.
inline constexpr int kShiftReach = 2;
// How far (each way) each outline is first moved, from no shift, to find
// the face's commonest shift.
inline constexpr int kFaceShiftReach = 2 * kShiftReach;

// Pixels right and down that the outline is moved onto its cell.
struct CellShift {
    int x = 0;
    int y = 0;
    friend bool operator==(const CellShift&, const CellShift&) = default;
};

// An outline's pieces and holes by the cell pixels they cover, found once
// and matched against any cell at any shift.
struct OutlineParts {
    // What one part covers of one cell pixel (at no shift; columns and
    // rows from the cell's top-left corner, outside it too).
    struct Cover {
        std::int16_t x = 0, y = 0;
        std::int16_t part = 0;       // 0 .. pieces-1, or pieces .. pieces+holes-1 for a hole
        std::int16_t subpixels = 0;  // of the 64
    };
    int pieces = 0;
    int holes = 0;
    std::vector<Cover> covers;
};

// The parts of `reference`'s ink: pieces and holes below
// kSmallestReferencePart are left out.
OutlineParts OutlinePartsOf(const ReferenceCell& reference);

// How a cell's parts meet its outline's, and the faults that follow.
struct StructureMatch {
    CellShift shift;
    int outlinePieces = 0, cellPieces = 0, outlineHoles = 0, cellHoles = 0;
    // Outline pieces meeting two or more cell pieces, and cell pieces
    // meeting none (of them `specks` have at most kLargestSpeck pixels).
    int splitPieces = 0;
    int specks = 0;
    int mergedPieces = 0;  // cell pieces meeting two or more outline pieces
    int lostPieces = 0;    // outline pieces meeting none
    // The same of holes: a hole split or gained, holes run together, a
    // counter filled in.
    int splitHoles = 0;
    int mergedHoles = 0;
    int lostHoles = 0;

    bool Split() const { return splitPieces + splitHoles > 0; }
    bool Merged() const { return mergedPieces + mergedHoles > 0; }
    bool Lost() const { return lostPieces + lostHoles > 0; }
    bool HasSpecks() const { return specks > 0; }
    bool Kept() const { return !Split() && !Merged() && !Lost(); }
    // Every fault counted once: the worst glyphs have most.
    int Faults() const { return splitPieces + mergedPieces + lostPieces + splitHoles + mergedHoles + lostHoles; }
};

// The cell's own parts and which of the outline's parts each meets: what
// MatchStructure counts, kept for whoever mends the cell part by part.
struct CellPartsMet {
    // The part of each cell pixel (row by row from the top-left): pieces
    // 0 .. pieces-1, then holes; -1 for the background that reaches the
    // cell's edge.
    std::array<std::int16_t, std::size_t(kGlyphSize) * kGlyphSize> label{};
    int pieces = 0;
    int holes = 0;
    std::vector<int> size;                      // pixels of each part
    std::vector<std::pair<int, int>> meetings;  // (outline part, cell part) that meet, sorted, each once
};

// The parts of `cell` and their meetings with `outline` moved by `shift`.
void MeetCellParts(const GlyphCell& cell, const OutlineParts& outline, CellShift shift, CellPartsMet& met);

// Matches `cell` against `outline` moved by `shift`.
StructureMatch MatchStructure(const GlyphCell& cell, const OutlineParts& outline, CellShift shift);

// The faults of parts already met.
StructureMatch MatchStructure(const CellPartsMet& met, const OutlineParts& outline, CellShift shift);

// The shift within `reach` pixels of `around` (each way) at which the
// outline's ink overlaps `cell`'s most; on a tie the one nearest `around`.
CellShift BestShift(const GlyphCell& cell, const OutlineParts& outline, CellShift around, int reach = kShiftReach);

// The shift that most of `shifts` are; {0, 0} when there are none.
CellShift CommonestShift(std::span<const CellShift> shifts);

}  // namespace typoran
