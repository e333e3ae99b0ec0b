#pragma once
// The dialog's way of drawing, one character at a time with a font made for
// each, but on a fresh white surface for every character instead of the
// dialog's window: what a conversion by workers must give.

#include <span>

#include "generation/CharacterConversion.h"
#include "platform/gdi/Surface.h"

namespace typoran::testing_support {

inline DrawnCharacters DrawnOneByOneOnFreshSurfaces(const GlyphStyle& style,
                                                    std::span<const CharacterToDraw> characters) {
    const WindowCanvas fresh{
        [] { return platform::CreateSurfaceDC(kMeasuringColumns, kGlyphSize); },
        [](HDC dc) { ReleaseDC(nullptr, dc); },
        POINT{0, 0},
        {},
    };
    ConversionRun run;
    run.window = &fresh;
    return ConvertCharacters(style, characters, run);
}

}  // namespace typoran::testing_support
