#include "sheets/BdfExport.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "codepoints/UndrawnCodePoints.h"

namespace typoran {

namespace {

static_assert(kBdfAscent + kBdfDescent == kGlyphSize);

// XLFD names fields with '-' and quotes properties: keep plain characters.
std::string FamilyName(std::string_view family) {
    std::string name;
    for (const char c : family) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && (std::isalnum(byte) || c == ' ' || c == '(' || c == ')' || c == '.' || c == '_' || c == '+'))
            name += c;
    }
    return name.empty() ? "Typoran" : name;
}

// A blank cell of a character is a blank the font holds, with its width;
// only a code point no face should draw is left out when blank, as a
// reader of the export keeps the starting glyph of one it lacks.
std::vector<CodePoint> ExportedCodePoints(const FontImage& font, std::span<const CodePointRange> ranges) {
    std::vector<bool> wanted(kCodePointCount, ranges.empty());
    for (const CodePointRange& range : ranges)
        for (std::size_t u = range.first; u <= range.last; ++u) wanted[u] = true;
    std::vector<CodePoint> exported;
    for (std::size_t u = 0; u < kCodePointCount; ++u) {
        const auto cp = static_cast<CodePoint>(u);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        if (wanted[u] && !surrogate && (!font.Cell(cp).IsEmpty() || !NoFaceShouldDraw(cp))) exported.push_back(cp);
    }
    return exported;
}

void Append(std::string& text, const char* format, auto... values) {
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    text += line;
}

// One character: the ink's bounding box, as rows of hex bytes, the most
// significant bit the leftmost pixel; a blank has an empty box.
void AppendCharacter(std::string& text, const FontImage& font, CodePoint cp) {
    const GlyphCell& cell = font.Cell(cp);
    const int advance = font.Width(cp);
    Append(text, "STARTCHAR uni%04X\nENCODING %u\n", unsigned{cp}, unsigned{cp});
    // The scalable width in thousandths of the em, which is the 24 pixels.
    Append(text, "SWIDTH %ld 0\nDWIDTH %d 0\n", std::lround(advance * 1000.0 / kGlyphSize), advance);
    if (cell.IsEmpty()) {
        text += "BBX 0 0 0 0\nBITMAP\nENDCHAR\n";
        return;
    }
    const int left = cell.LeftmostInkColumn(), right = cell.RightmostInkColumn();
    const int top = cell.TopInkRow(), bottom = cell.BottomInkRow();
    const int width = right - left + 1, height = bottom - top + 1;
    Append(text, "BBX %d %d %d %d\nBITMAP\n", width, height, left, kBdfAscent - 1 - bottom);
    for (int row = top; row <= bottom; ++row) {
        for (int byteStart = left; byteStart <= right; byteStart += 8) {
            unsigned byte = 0;
            for (int bit = 0; bit < 8 && byteStart + bit <= right; ++bit)
                if (cell.Pixel(byteStart + bit, row)) byte |= 0x80u >> bit;
            Append(text, "%02X", byte);
        }
        text += '\n';
    }
    text += "ENDCHAR\n";
}

}  // namespace

BdfFont MakeBdfFont(const FontImage& font, std::span<const CodePointRange> ranges, std::string_view family) {
    const std::vector<CodePoint> exported = ExportedCodePoints(font, ranges);
    const std::string name = FamilyName(family);
    long advances = 0;
    for (const CodePoint cp : exported) advances += font.Width(cp);
    // In tenths of a pixel, as XLFD counts it.
    const long averageWidth = exported.empty() ? 0 : std::lround(advances * 10.0 / double(exported.size()));

    BdfFont bdf;
    std::string& text = bdf.text;
    text.reserve(exported.size() * 200 + 1024);
    text += "STARTFONT 2.1\n";
    Append(text, "FONT -Typoran-%s-Medium-R-Normal--%d-%d-72-72-P-%ld-ISO10646-1\n", name.c_str(), kGlyphSize,
           kGlyphSize * 10, averageWidth);
    Append(text, "SIZE %d 72 72\n", kGlyphSize);
    Append(text, "FONTBOUNDINGBOX %d %d 0 %d\n", kGlyphSize, kGlyphSize, -kBdfDescent);
    text += "STARTPROPERTIES 17\n";
    text += "FOUNDRY \"Typoran\"\n";
    Append(text, "FAMILY_NAME \"%s\"\n", name.c_str());
    text += "WEIGHT_NAME \"Medium\"\nSLANT \"R\"\nSETWIDTH_NAME \"Normal\"\nADD_STYLE_NAME \"\"\n";
    Append(text, "PIXEL_SIZE %d\nPOINT_SIZE %d\n", kGlyphSize, kGlyphSize * 10);
    text += "RESOLUTION_X 72\nRESOLUTION_Y 72\nSPACING \"P\"\n";
    Append(text, "AVERAGE_WIDTH %ld\n", averageWidth);
    text += "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n";
    Append(text, "FONT_ASCENT %d\nFONT_DESCENT %d\n", kBdfAscent, kBdfDescent);
    // No DEFAULT_CHAR: a character the font lacks stays lacking, so that a
    // reader never takes another's glyph for it.
    text += "NOTICE \"Made by kvfont export from a font file of the player\"\n";
    text += "ENDPROPERTIES\n";
    Append(text, "CHARS %zu\n", exported.size());
    for (const CodePoint cp : exported) AppendCharacter(text, font, cp);
    text += "ENDFONT\n";
    bdf.glyphs = exported.size();
    return bdf;
}

}  // namespace typoran
