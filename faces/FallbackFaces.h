#pragma once
// The fallback faces a user chose (--fallback-face), tried in order for a
// character the converted face lacks or draws without ink, before the
// desktop's own fallback. A face that has the character as an empty glyph
// (a face of the common syllables maps the others so) is passed over: it
// would leave the character as blank as the converted face did.

#include <optional>
#include <string>
#include <vector>

#include "fontimage/FontImageLayout.h"
#include "generation/GdiHandles.h"
#include "generation/GlyphStyle.h"

namespace typoran {

struct FallbackChoice {
    std::string family;    // UTF-8, as the desktop resolved it
    std::string faceName;  // code page 949, to draw with
};

class ChosenFallbackFaces {
public:
    // Opens each of `families` (UTF-8) once in `style`; a name that code
    // page 949 cannot hold is left out. Nothing is opened for none.
    ChosenFallbackFaces(const GlyphStyle& style, const std::vector<std::string>& families);

    // The first of the faces that draws `cp` itself with ink (not through
    // the desktop's fallback); nullopt when none does.
    std::optional<FallbackChoice> For(CodePoint cp) const;

private:
    struct Face {
        OwnedFont font;
        FallbackChoice choice;
    };
    std::vector<Face> faces_;
};

}  // namespace typoran
