#pragma once
// Any code points rendered without a window, by several workers at once:
// kvfont's conversion beyond the dialog's two ranges. Each character is
// drawn as the rasterizer draws an entry (as with a font of its own on a
// fresh white surface, the cell and the measuring area read back at the
// canvas origin), through the code-page text output where code page 949
// has the character and through the wide-character one where it has not.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fontimage/FontImageLayout.h"
#include "generation/BatchConversion.h"
#include "generation/GlyphRasterizer.h"

namespace typoran {

struct CodePointRequest {
    CodePoint codePoint;
    // The face to draw it with (code page 949); empty: the conversion's.
    std::string faceName;
};

struct DrawnCodePoints {
    std::vector<DrawnGlyph> glyphs;  // glyph i is request i's
    // The workers that rendered, as ConversionResult::workers counts them.
    int workers = 1;
};

// Renders every request with `conversion`'s size, weight, rendering choices
// and shift, on `conversion.workers` threads as ConvertRepertoire does (a
// thread that cannot be started leaves its share to the others, an
// exception is rethrown once every worker has stopped). The glyphs are the
// same whatever the number of workers. `progress`, when given, is called on
// the calling thread at most ten times a second with the number done.
DrawnCodePoints ConvertCodePoints(const BatchConversion& conversion, std::span<const CodePointRequest> requests,
                                  const std::function<void(int done)>& progress = {});

}  // namespace typoran
