#pragma once
// How legible a glyph cell is, judged against its outline
// (OutlineReference.h): whether the cell keeps the outline's separate
// strokes and its counters (its topology, PictureTopology.h), and how much
// ink it has beside the outline's area. The cell counts every piece and
// hole; the outline leaves out those smaller than half a cell pixel.

#include "fontimage/GlyphCell.h"
#include "glyphs/OutlineReference.h"
#include "glyphs/PictureTopology.h"

namespace typoran {

// The topology of a cell, every piece and hole counted.
PictureTopology CellTopology(const GlyphCell& cell);

struct GlyphLegibility {
    PictureTopology cell;
    PictureTopology reference;
    double inkRatio = 0;  // the cell's ink pixels over ReferenceArea; 0 when that is 0

    bool TopologyKept() const { return cell == reference; }
    // Fewer pieces than the outline's: strokes that it keeps apart ran together.
    bool StrokesMerged() const { return cell.pieces < reference.pieces; }
    // Fewer holes than the outline's: a counter filled in.
    bool CountersClosed() const { return cell.holes < reference.holes; }
};

// Judges `cell` against the outline of its character.
GlyphLegibility MeasureLegibility(const GlyphCell& cell, const ReferenceCell& reference);

}  // namespace typoran
