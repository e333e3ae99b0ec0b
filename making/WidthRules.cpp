/*
 * Evens out glyph widths once the converted glyphs are in the image. The fixed rule runs first and
 * the digits rule second, so the latter measures the widths the former has set.
 */
#include "making/WidthRules.h"

#include <algorithm>

#include "generation/GlyphRasterizer.h"

namespace typoran {

void ApplyWidthRules(const MakeRequest& request, const std::vector<CodePoint>& converted, MakeReport& report,
                     FontImage& image) {
    if (request.widths == WidthsRule::Fixed) {
        std::vector<bool> kept(kCodePointCount, false);
        for (const CodePoint cp : report.keptFromBase) kept[cp] = true;
        int width = request.fixedWidth;
        if (width == 0) {
            // The widest glyph as the ink rule measures it; a run of blanks
            // only keeps the cell's width.
            for (const CodePoint cp : converted) {
                const int ink = image.Cell(cp).RightmostInkColumn();
                // A negative ink column means a blank cell, which has no say in the width; nor
                // have glyphs kept from the base.
                if (!kept[cp] && ink >= 0) width = std::max(width, WidthFromInk(ink, cp));
            }
            if (width == 0) width = kGlyphSize;
        }
        for (const CodePoint cp : converted)
            if (!kept[cp]) image.SetWidth(cp, static_cast<std::uint8_t>(width));
        report.fixedWidth = width;
    }
    if (request.digitsEqual) {
        int width = 0;
        // Two passes, as the widest digit must be known before any is set: widths of 7 and 9 all
        // become 9.
        for (CodePoint digit = '0'; digit <= '9'; ++digit) width = std::max<int>(width, image.Width(digit));
        for (CodePoint digit = '0'; digit <= '9'; ++digit) image.SetWidth(digit, static_cast<std::uint8_t>(width));
        report.digitWidth = width;
    }
}

}  // namespace typoran
