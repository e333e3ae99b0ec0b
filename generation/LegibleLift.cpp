/*
 * Fits a few sample syllables into the cell's rows one by one and turns the smallest move among
 * them into one lift for the whole face.
 */
#include "generation/LegibleLift.h"

#include <cstdlib>
#include <optional>

#include "generation/CharacterOutline.h"
#include "generation/GdiHandles.h"
#include "glyphs/VerticalFit.h"

namespace typoran {

int LegibleLift(const GlyphStyle& style) {
    const OwnedFont font = StyleFont(style);
    std::optional<int> least;  // the move, down, of the least moved
    for (const CodePoint syllable : {0xAC01, 0xAC08, 0xBC1F, 0xC74A}) {
        const auto outline = OutlineInCell(font.get(), syllable, style.rendering.pixelSize);
        if (!outline) continue;
        const VerticalFit fit = FitOutlineInRows(outline->glyph, KeptPart{}, outline->ascent / kReferenceScale);
        if (fit.Squeezed()) return 0;
        // Downward moves of -3, -1 and -2 leave -1, returned as a lift of 1; at equal distance the
        // earlier syllable's move stays.
        if (!least || std::abs(fit.down) < std::abs(*least)) least = fit.down;
    }
    return least ? -*least : 0;
}

}  // namespace typoran
