#pragma once
// A small BDF bitmap font written by a test: one strike of the given
// ascent and descent, each glyph a full-height block of rows given as
// strings ('#' ink, anything else paper), its left edge at the origin and
// its advance its width unless given.

#include <string>
#include <vector>

namespace typoran::testing_support {

struct BdfGlyph {
    unsigned encoding;              // the code in the font's charset
    std::vector<std::string> rows;  // ascent + descent rows, top first, all of one width
    int advance = -1;               // its DWIDTH; -1: the rows' width
};

struct BdfFont {
    std::string family = "Typoran Test Bitmap";
    std::string registry = "ISO10646";
    std::string encoding = "1";
    int ascent = 14;
    int descent = 2;
    std::vector<BdfGlyph> glyphs;
};

inline std::string Hex(unsigned value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(std::size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[std::size_t(i)] = kDigits[value & 15];
    return text;
}

inline std::string BdfText(const BdfFont& font) {
    const int height = font.ascent + font.descent;
    std::string text = "STARTFONT 2.1\n";
    text += "FONT -typoran-test-medium-r-normal--" + std::to_string(height) + "-" + std::to_string(height * 10) +
            "-75-75-c-" + std::to_string(height * 10) + "-" + font.registry + "-" + font.encoding + "\n";
    text += "SIZE " + std::to_string(height) + " 75 75\n";
    text += "FONTBOUNDINGBOX " + std::to_string(height) + " " + std::to_string(height) + " 0 " +
            std::to_string(-font.descent) + "\n";
    text += "STARTPROPERTIES 6\n";
    text += "FAMILY_NAME \"" + font.family + "\"\n";
    text += "CHARSET_REGISTRY \"" + font.registry + "\"\n";
    text += "CHARSET_ENCODING \"" + font.encoding + "\"\n";
    text += "FONT_ASCENT " + std::to_string(font.ascent) + "\n";
    text += "FONT_DESCENT " + std::to_string(font.descent) + "\n";
    text += "PIXEL_SIZE " + std::to_string(height) + "\n";
    text += "ENDPROPERTIES\n";
    text += "CHARS " + std::to_string(font.glyphs.size()) + "\n";
    for (const BdfGlyph& glyph : font.glyphs) {
        const int width = glyph.rows.empty() ? 0 : int(glyph.rows.front().size());
        const int advance = glyph.advance >= 0 ? glyph.advance : width;
        text += "STARTCHAR c" + Hex(glyph.encoding, 4) + "\n";
        text += "ENCODING " + std::to_string(glyph.encoding) + "\n";
        text += "SWIDTH " + std::to_string(advance * 1000 / height) + " 0\n";
        text += "DWIDTH " + std::to_string(advance) + " 0\n";
        text += "BBX " + std::to_string(width) + " " + std::to_string(glyph.rows.size()) + " 0 " +
                std::to_string(-font.descent) + "\n";
        text += "BITMAP\n";
        for (const std::string& row : glyph.rows) {
            std::string bits;
            const int bytes = (width + 7) / 8;
            for (int b = 0; b < bytes; ++b) {
                unsigned byte = 0;
                for (int i = 0; i < 8; ++i)
                    if (b * 8 + i < width && row[std::size_t(b * 8 + i)] == '#') byte |= 0x80u >> i;
                bits += Hex(byte, 2);
            }
            text += bits + "\n";
        }
        text += "ENDCHAR\n";
    }
    text += "ENDFONT\n";
    return text;
}

}  // namespace typoran::testing_support
