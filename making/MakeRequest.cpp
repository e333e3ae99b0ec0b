/*
 * Derives from a request what the conversion works with: the selected code points, the drawing
 * style and the starting image.
 */
#include "making/MakeRequest.h"

#include "fontimage/BaseFontImage.h"
#include "generation/ConversionRepertoire.h"
#include "generation/LegibleLift.h"

namespace typoran {

namespace {

bool IsDialogLetterOrDigit(CodePoint cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9');
}

}  // namespace

bool CodePointSelection::InDialogRanges(CodePoint cp) const {
    // The conditional binds more loosely than &&, so a syllable depends on `hangul` alone.
    return IsHangulSyllable(cp) ? hangul : ascii && IsDialogLetterOrDigit(cp);
}

std::vector<CodePoint> CodePointSelection::CodePoints() const {
    // One flag per code point, so overlapping selections count once and the result comes out
    // sorted.
    std::vector<bool> wanted(kCodePointCount, false);
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const CodePoint cp = ConversionRepertoire(k).codePoint;
        if (InDialogRanges(cp)) wanted[cp] = true;
    }
    // Ends are inclusive and indexing is unchecked, so `last` must stay below kCodePointCount.
    for (const CodePointRange& range : ranges)
        for (std::size_t u = range.first; u <= range.last; ++u) wanted[u] = true;
    std::vector<CodePoint> codePoints;
    for (std::size_t u = 0; u < kCodePointCount; ++u)
        if (wanted[u]) codePoints.push_back(CodePoint(u));
    return codePoints;
}

GlyphStyle StyleOf(const MakeRequest& request) {
    GlyphStyle style{request.faceName, request.cellHeight, request.weight, request.rendering, request.shift};
    // Comes last because LegibleLift reads the style filled in above.
    if (style.rendering.legible) style.rendering.lift = LegibleLift(style);
    return style;
}

const FontImage& StartOf(const MakeRequest& request) {
    // A reference, so the request's image must outlive its use.
    return request.base != nullptr ? *request.base : BaseFontImage();
}

}  // namespace typoran
