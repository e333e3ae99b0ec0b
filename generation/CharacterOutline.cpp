/*
 * Asks the platform for a character's outline at kReferenceScale and repacks it field by field as
 * a CellOutline; when the platform has none, the caller gets nullopt.
 */
#include "generation/CharacterOutline.h"

#include <utility>

#include "platform/gdi/OutlineCoverage.h"

namespace typoran {

std::optional<CellOutline> OutlineInCell(HFONT font, CodePoint codePoint, int pixelSize) {
    auto rendered = platform::GetCellOutline(font, codePoint, kReferenceScale, pixelSize);
    if (!rendered) return std::nullopt;
    CellOutline outline;
    outline.glyph.width = rendered->glyph.width;
    outline.glyph.rows = rendered->glyph.rows;
    outline.glyph.left = rendered->glyph.left;
    outline.glyph.top = rendered->glyph.top;
    // Moved to spare a copy of the coverage values; `rendered` is local and its coverage is not
    // read again.
    outline.glyph.values = std::move(rendered->glyph.coverage);
    outline.ascent = rendered->ascent;
    return outline;
}

}  // namespace typoran
