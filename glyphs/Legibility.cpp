/*
 * Counts the topology of a cell and of its outline separately, then sets the cell's ink against
 * the outline's area.
 */
#include "glyphs/Legibility.h"

#include <array>
#include <cstdint>

namespace typoran {

PictureTopology CellTopology(const GlyphCell& cell) {
    std::array<std::uint8_t, std::size_t(kGlyphSize) * kGlyphSize> ink{};
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x) ink[std::size_t(y) * kGlyphSize + std::size_t(x)] = cell.Pixel(x, y);
    return CountTopology(ink, kGlyphSize, kGlyphSize);
}

GlyphLegibility MeasureLegibility(const GlyphCell& cell, const ReferenceCell& reference) {
    GlyphLegibility legibility;
    legibility.cell = CellTopology(cell);
    legibility.reference = ReferenceTopology(reference);
    const double area = ReferenceArea(reference);
    // 60 ink pixels over an area of 50 give 1.2; an outline without area gives 0 instead of
    // dividing by zero.
    legibility.inkRatio = area > 0 ? cell.InkPixelCount() / area : 0;
    return legibility;
}

}  // namespace typoran
