#pragma once
// A face of a font file as the matching without fontconfig sees it, read
// from FreeType alone: its family names in every language of its name
// table, style, weight, slant, width and the characters it has. The values
// follow the scales and rules fontconfig gives the same face, so that
// both matchings find the same faces and draw the same bold.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <utility>
#include <vector>

namespace typoran::platform {

// fontconfig's scales, which the matching compares on.
inline constexpr int kRegularWeight = 80;  // FC_WEIGHT_REGULAR
inline constexpr int kMediumWeight = 100;  // FC_WEIGHT_MEDIUM
inline constexpr int kBoldWeight = 200;    // FC_WEIGHT_BOLD
inline constexpr int kRomanSlant = 0;      // FC_SLANT_ROMAN
inline constexpr int kItalicSlant = 100;   // FC_SLANT_ITALIC
inline constexpr int kNormalWidth = 100;   // FC_WIDTH_NORMAL

struct FaceDescription {
    std::string path;  // the font file
    int index = 0;     // the face in it
    // Family names (UTF-8) with their language ("en", "ko", ...; "" when
    // the face does not say), the typographic family's first, no name twice.
    std::vector<std::pair<std::string, std::string>> families;
    std::string style;
    int weight = kRegularWeight;  // fontconfig's weight scale
    int slant = kRomanSlant;
    int width = kNormalWidth;
    long version = 0;  // the head table's font revision, 16.16
    bool outline = true;
    bool korean = false;   // has the Hangul of KS X 1001 and the compatibility jamo
    bool letters = false;  // has A-Z and a-z
    // Whether the face has each code point 0x0000-0xFFFF, through its
    // Unicode character map (empty for a face without one).
    std::vector<bool> coverage;

    bool Has(char32_t codePoint) const { return codePoint < coverage.size() && coverage[codePoint]; }
    // Whether one of its family names is `family`, ignoring ASCII case.
    bool Named(const std::string& family) const;
};

// Describes `face`, face `index` of `path`; the caller keeps the face.
FaceDescription DescribeFace(FT_Face face, const std::string& path, int index);

// The faces of the file `path` that can be drawn (an outline face, or a
// bitmap face with a strike, with a character map), in face order, each
// with a family name; empty when FreeType reads none.
std::vector<FaceDescription> DescribeFontFile(FT_Library library, const std::string& path);

// Whether `a` and `b` are equal ignoring ASCII case.
bool EqualIgnoringCase(const std::string& a, const std::string& b);

}  // namespace typoran::platform
