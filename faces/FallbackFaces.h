#pragma once
// The faces that draw what the converted face lacks or draws without ink,
// before the desktop's own fallback: first those the user chose
// (--fallback-face), in order; then, for a Latin letter, a face like the
// converted one. A face that has the character as an empty glyph (a face
// of the common syllables maps the others so) is passed over: it would
// leave the character as blank as the converted face did. The desktop's
// fallback takes the first face that has a character, whatever it looks
// like, and an accented letter drawn in another weight, or with serifs
// beside letters without, stands out in the middle of a word ("Beyoncé").

#include <optional>
#include <string>
#include <vector>

#include "fontimage/FontImageLayout.h"
#include "generation/GdiHandles.h"
#include "generation/GlyphStyle.h"
#include "platform/gdi/FontResolution.h"

namespace typoran {

struct FallbackChoice {
    std::string family;    // UTF-8, as the desktop resolved it
    std::string faceName;  // code page 949, to draw with
};

// How a face's Latin letters end their strokes, as far as it tells.
enum class LetterStyle { Unknown, Serif, Sans };

// The style of the face `face` resolved to: by the words of its family's
// name where they say (Sans, Gothic, Dotum, Gulim and their Korean names;
// Serif, Myeongjo, Mincho, Batang and theirs), as a font's own tables are
// sometimes wrong; else by its PANOSE serif style; else by its IBM family
// class. A pure function.
LetterStyle LetterStyleOf(const platform::FontResolution& face);

// Whether `cp` is a letter of the Latin script (A-Z, a-z, the letters of
// Latin-1 and Latin Extended-A and -B, Latin Extended Additional and the
// like).
bool IsLatinLetter(CodePoint cp);

class ChosenFallbackFaces {
public:
    // Opens each of `families` (UTF-8) once in `style`; a name that code
    // page 949 cannot hold is left out. Nothing else is opened until a
    // Latin letter needs a face.
    ChosenFallbackFaces(const GlyphStyle& style, const std::vector<std::string>& families);

    // The first of the chosen faces that draws `cp` itself with ink (not
    // through the desktop's fallback). Else, for a Latin letter, when the
    // desktop's fallback face for it differs from the converted face in
    // weight (its OS/2 weight class by more than 100, or one emboldened and
    // the other not) or in LetterStyle: the first installed family, in the
    // dialog's order, that draws it itself with ink and is like the
    // converted face in both. nullopt when the desktop's own fallback is to
    // draw it.
    std::optional<FallbackChoice> For(CodePoint cp) const;

private:
    struct Face {
        OwnedFont font;
        FallbackChoice choice;
        platform::FontResolution resolution;
    };
    // Whether `face` looks like the converted face.
    bool LooksLikeConverted(const platform::FontResolution& face) const;
    const std::vector<Face>& InstalledInStyle() const;

    GlyphStyle style_;
    std::vector<Face> faces_;
    // Opened the first time a Latin letter is asked for.
    mutable std::optional<OwnedFont> converted_;
    mutable platform::FontResolution convertedResolution_;
    mutable std::optional<std::vector<Face>> installed_;
};

}  // namespace typoran
