// How far an outline that reaches beyond the kept rows of its cell is moved
// and squeezed: bars of ink drawn at the reference's scale against the
// cell's 24 rows and the rows a shifted glyph keeps.

#include "glyphs/VerticalFit.h"

#include <gtest/gtest.h>

#include "glyphs/OutlineReference.h"

namespace typoran {
namespace {

constexpr int kAscent = 20;  // the baseline's row: 160 at the reference's scale

// A bar of coverage `value` over rows [top, bottom) at kReferenceScale from
// the cell's top, and under it, when `faintBelow` is above 0, that many
// rows more of coverage too faint to be ink.
Coverage Bar(int top, int bottom, std::uint8_t value = 255, int faintBelow = 0) {
    Coverage bar;
    bar.width = kReferenceScale;
    bar.rows = bottom - top + faintBelow;
    bar.top = kAscent * kReferenceScale - top;
    bar.values.assign(std::size_t(bar.width) * std::size_t(bottom - top), value);
    bar.values.resize(std::size_t(bar.width) * std::size_t(bar.rows), kReferenceInkCoverage - 1);
    return bar;
}

TEST(FitOutlineInRows, MovesByTheLeastWholePixelsAndSqueezesOnlyWhatNoMoveFits) {
    const KeptPart wholeCell{};
    const KeptPart shiftedDown3{0, -3, kGlyphSize, kGlyphSize - 3};
    const struct {
        const char* name;
        Coverage outline;
        KeptPart kept;
        VerticalFit fit;
    } cases[] = {
        {"inside", Bar(8, 184), wholeCell, {0, 1}},
        {"no ink", Coverage{}, wholeCell, {0, 1}},
        {"faint coverage below the last row", Bar(8, 184, 255, 16), wholeCell, {0, 1}},
        {"a pixel and a half below the last row", Bar(20, 204), wholeCell, {-2, 1}},
        {"a quarter pixel above row 0", Bar(-2, 150), wholeCell, {1, 1}},
        {"inside the cell, below the rows a glyph moved 3 down keeps", Bar(8, 184), shiftedDown3, {-2, 1}},
        // 26 pixels, 21 above the baseline and 5 below: moved up one, the
        // top's 19 pixels above the baseline squeezed from 21.
        {"taller than the cell", Bar(-8, 200), wholeCell, {-1, 152.0 / 168}},
        // 24 pixels a quarter of a pixel above row 0: the top squeezed to it.
        {"as tall as the cell, across both edges", Bar(-2, 190), wholeCell, {0, 160.0 / 162}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VerticalFit fit = FitOutlineInRows(c.outline, c.kept, kAscent);
        EXPECT_EQ(fit.down, c.fit.down);
        EXPECT_NEAR(fit.scale, c.fit.scale, 1e-9);
    }
}

}  // namespace
}  // namespace typoran
