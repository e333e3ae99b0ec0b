#pragma once
// The whole conversion list rendered without a window, by several workers at
// once: kvfont's conversion and its benchmark. Each entry goes through the
// same rasterizer as the dialog's job, on a fresh white surface of its own,
// so the result is the same whatever the number of workers.

#include <atomic>
#include <functional>
#include <string>

#include "fontimage/ConvertedGlyphs.h"
#include "generation/CharStringTable.h"

namespace typoran {

struct BatchConversion {
    std::string faceName;  // code page 949
    int sizeIndex = 3;
    int weightIndex = 1;
    int workers = 1;  // at least 1
};

// Renders every entry of the conversion list into `glyphs` and `widths`
// with the strings of `strings`. `progress`, when given, is called now and
// then on the calling thread with the number of entries done so far.
void ConvertRepertoire(const BatchConversion& conversion, const CharStringTable& strings, GlyphBuffer& glyphs,
                       RenderedWidths& widths, const std::function<void(int done)>& progress = {});

}  // namespace typoran
