#include "glyphs/VerticalFit.h"

#include <algorithm>
#include <cstdlib>

#include "fontimage/GlyphCell.h"
#include "glyphs/OutlineReference.h"

namespace typoran {

namespace {

// The largest scale s, 0 < s <= 1, that puts [s * top, s * bottom) inside
// [low, high); 0 when none does. Rows at kReferenceScale from the baseline,
// down positive; top < bottom.
double LargestScale(double top, double bottom, double low, double high) {
    double least = 0, most = 1;  // s > least, s <= most
    const auto atLeast = [&](double bound) { least = std::max(least, bound); };
    const auto atMost = [&](double bound) { most = std::min(most, bound); };
    // s * top >= low
    if (top > 0) atLeast(low / top);
    if (top < 0) atMost(low / top);
    if (top == 0 && low > 0) return 0;
    // s * bottom <= high
    if (bottom > 0) atMost(high / bottom);
    if (bottom < 0) atLeast(high / bottom);
    if (bottom == 0 && high < 0) return 0;
    return most > least && most > 0 ? most : 0;
}

}  // namespace

VerticalFit FitOutlineInRows(const Coverage& outline, const KeptPart& kept, int ascent) {
    int first = -1, last = -1;  // the outline's first and last rows of ink
    for (int y = 0; y < outline.rows; ++y) {
        const auto row = outline.values.begin() + std::ptrdiff_t(y) * outline.width;
        if (std::any_of(row, row + outline.width, IsReferenceInk)) {
            if (first < 0) first = y;
            last = y;
        }
    }
    if (first < 0) return {};
    // Rows at kReferenceScale from the cell's top.
    const int keptTop = (kept.Empty() ? 0 : kept.top) * kReferenceScale;
    const int keptBottom = (kept.Empty() ? kGlyphSize : kept.bottom) * kReferenceScale;
    const int baseline = ascent * kReferenceScale;
    const int top = baseline - outline.top + first, bottom = baseline - outline.top + last + 1;
    if (top >= keptTop && bottom <= keptBottom) return {};
    // Squeezed by s about the baseline and moved `down` pixels, the ink lies
    // in [baseline + s * (top - baseline), baseline + s * (bottom - baseline))
    // plus `down` pixels: of every move, the one that lets s be largest, the
    // least move on a tie.
    VerticalFit best{0, 0};
    for (int distance = 0; distance <= kGlyphSize; ++distance)
        for (const int down : {-distance, distance}) {
            const int moved = down * kReferenceScale;
            const double scale = LargestScale(top - baseline, bottom - baseline, keptTop - moved - baseline,
                                              keptBottom - moved - baseline);
            if (scale > best.scale) best = {down, scale};
        }
    return best.scale > 0 ? best : VerticalFit{};
}

}  // namespace typoran
