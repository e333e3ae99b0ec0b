#pragma once
// The stand-in's own entry points about fonts beyond the desktop's calls:
// what a font handle really resolved to, which family draws a character,
// and the families of a private font file. kvfont tells its user these.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/RenderingChoices.h"

namespace typoran::platform {

// A scalable face's typographic box, in font units: from the baseline up
// to OS/2 sTypoAscender and down to sTypoDescender (hhea's when the face
// has no OS/2 table). All 0 for a face of bitmap strikes.
struct TypographicBox {
    int unitsPerEm = 0;
    int ascent = 0;   // above the baseline
    int descent = 0;  // below the baseline, positive
};

// Where a face drawn at an em of `pixelSize` pixels (kvfont's --pixel-size)
// sits in a cell `cellHeight` rows high: its typographic box centred when
// it fits, else top-aligned so that only the descender is cut.
struct PixelSizePlacement {
    int baseline = 0;      // rows from the cell's top to the baseline
    double boxHeight = 0;  // the box at that em, pixels
    bool fits = true;      // the box fits in the cell (else it is top-aligned)
};
PixelSizePlacement PlaceAtPixelSize(const TypographicBox& box, int cellHeight, int pixelSize);

// What a font handle resolved to.
struct FontResolution {
    std::string requestedFamily;  // the face name asked for, UTF-8
    std::string family;           // the family fontconfig matched, UTF-8
    std::string file;             // its font file
    bool substitute = false;      // no installed family has the requested name
    long faceIndex = 0;           // the face in that file
    bool privateFont = false;     // the face is a private font resource (AddFontResourceExA)
    // The desktop emboldens the face's outlines: bold was asked of a face
    // no bolder than medium, which has no bold of its own.
    bool emboldened = false;
    // A face of bitmap strikes only draws from one strike at the font's
    // height: its pixel height (rows, ascent plus descent) and its ascent;
    // both 0 for an outline face.
    int strikeHeight = 0;
    int strikeAscent = 0;
    TypographicBox typographicBox;  // of an outline face; what --pixel-size places
    // What the face says of itself in its OS/2 table, all 0 for a face
    // without one (a bitmap font): its weight class (100 thin to 900
    // black), its IBM family class (the high byte 1 to 7 for kinds of
    // serifs, 8 for sans serif) and its ten PANOSE digits (the first 2 for
    // Latin text, then the serif style: 2 to 10 serifs, 11 to 13 sans).
    int weightClass = 0;
    int familyClass = 0;
    std::array<unsigned char, 10> panose{};
};
FontResolution ResolutionOf(HFONT font);

// The family name of each face of a font file added with
// AddFontResourceExA, in face order: the name CreateFontA finds it by, in
// code page 949, listed by EnumFontFamiliesA's rule (empty for a face with
// no name code page 949 can hold). Empty when the file is not added.
std::vector<std::string> PrivateFontFamilies(LPCSTR path);

// What one face of a font file added with AddFontResourceExA is called.
struct PrivateFaceNames {
    std::vector<std::string> families;  // every family name it has, in every language (UTF-8), the listed one first
    std::string style;                  // its style name (UTF-8); empty when it has none
    bool outline = true;                // false: it has bitmap strikes only
};
// Those of each face of the file `path`, in face order; empty when the file
// is not added.
std::vector<PrivateFaceNames> PrivateFontFaceNames(LPCSTR path);

// The weight of each face of a font file added with AddFontResourceExA, in
// face order, as a LOGFONTA weight: FW_BOLD for a face bolder than medium
// (by its OS/2 usWeightClass, a bitmap font's WEIGHT_NAME, else FreeType's
// bold style flag: the weight fontconfig gives it), else FW_NORMAL. Empty
// when the file is not added.
std::vector<LONG> PrivateFontWeights(LPCSTR path);

// Every name each installed family goes by, in every language its fonts
// name it in (UTF-8), keyed by the name EnumFontFamiliesA lists the family
// by (code page 949): that name first, in UTF-8, then the others in the
// order the fonts give them. Empty when fontconfig has no configuration.
std::map<std::string, std::vector<std::string>> FamilyNamesInEveryLanguage();

// The family (UTF-8) that draws `codePoint` in `font`: the matched family
// when it has the character, else fontconfig's best fallback for it; empty
// when no installed face has it.
std::string FamilyDrawing(HFONT font, char32_t codePoint);

// Whether the face `font` matched draws `codePoint` itself with some ink:
// it has a glyph for it that is not empty (an outline with contours, a
// bitmap with a set pixel). Fallback faces are not asked.
bool MatchedFaceDrawsInk(HFONT font, char32_t codePoint);

// The advance, in whole pixels, of the glyph that the face `font` matched
// has itself for `codePoint`, at the font's height and as the text output
// moves its pen over it (a bitmap font's DWIDTH or PCF metrics, as they
// are), rendered as `choices` say; nullopt when that face lacks the
// character or cannot load it. Fallback faces are not asked.
std::optional<int> MatchedFaceAdvance(HFONT font, char32_t codePoint, const RenderingChoices& choices = {});

// The family (UTF-8) of fontconfig's best fallback face for `codePoint` in
// `font`, leaving the matched face out even when it has the character (it
// may draw it empty); empty when no other installed face has it.
std::string FallbackFamilyFor(HFONT font, char32_t codePoint);

}  // namespace typoran::platform
