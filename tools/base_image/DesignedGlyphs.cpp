/*
 * Draws labelled boxes and the replacement character pixel by pixel, without a font. The box
 * functions share one path: a frame is drawn into a fresh cell, the label is turned into
 * characters, and each character is looked up in a small bitmap alphabet and stamped inside the
 * frame. Frames and letters are clipped to the cell, so a width too large for it loses pixels
 * instead of writing outside. AbbreviationOf makes labels in the capitals and digits that the
 * alphabet holds.
 */
#include "tools/base_image/DesignedGlyphs.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace typoran::base_image {

namespace {

// 5 x 7 lettering: seven rows per character, bit 4 is the left column.
struct Letter {
    char c;
    std::array<std::uint8_t, 7> rows;
};

// Digits and capitals, with no small letters, so labels must be in upper case to show. A row of
// 0x0E is 01110 in binary and inks the middle three of five columns.
constexpr Letter kLetters[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};

// Clips one pixel to the cell; the frame and letter code relies on it and does no bounds checks
// itself.
void SetIfInside(GlyphCell& cell, int column, int row, bool ink) {
    if (GlyphCell::Contains(column, row)) cell.SetPixel(column, row, ink);
}

// Draws `c` with its top-left corner at (column, row); unknown characters
// draw nothing.
void DrawLetter(GlyphCell& cell, char c, int column, int row, bool ink = true) {
    for (const Letter& letter : kLetters) {
        if (letter.c != c) continue;
        // Just the set bits are written, so the background between the strokes keeps what was
        // there. Bit 4 - x belongs to column x.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if ((letter.rows[std::size_t(y)] >> (4 - x)) & 1) SetIfInside(cell, column + x, row + y, ink);
    }
}

// The frame spans rows 1 to 22. When dotted, every second pixel is lit, counted from column 0 and
// from the top row.
void DrawFrame(GlyphCell& cell, int width, bool dotted) {
    const int right = width - 1, top = 1, bottom = 22;
    for (int x = 0; x <= right; ++x) {
        const bool on = !dotted || x % 2 == 0;
        SetIfInside(cell, x, top, on);
        SetIfInside(cell, x, bottom, on || x == right);
    }
    // The sides come after the top and bottom rows and write unlit pixels too, so their pattern
    // decides the corners. Without the `y == bottom` test the bottom right corner would go dark:
    // 22 - 1 is odd.
    for (int y = top; y <= bottom; ++y) {
        const bool on = !dotted || (y - top) % 2 == 0;
        SetIfInside(cell, 0, y, on);
        SetIfInside(cell, right, y, on || y == bottom);
    }
}

// Two rows of two characters, centred in a frame of `width` columns.
void DrawQuad(GlyphCell& cell, const std::string& text, int width) {
    // Two letters of five columns with one between them, 11 in all. In a frame of 22 the pair
    // starts at column 5 and its second letter at column 11.
    const int pairWidth = 5 + 1 + 5;
    const int left = (width - pairWidth) / 2;
    // One or two characters share a single row starting at 8, about the middle of the frame. One
    // character in a frame of 22 starts at column (22 - 5) / 2 = 8; an empty text draws nothing.
    if (text.size() <= 2) {
        const int textWidth = int(text.size()) * 6 - 1;
        const int start = (width - textWidth) / 2;
        for (std::size_t i = 0; i < text.size(); ++i) DrawLetter(cell, text[i], start + int(i) * 6, 8);
        return;
    }
    // Characters 0 and 1 go to row 4, 2 and 3 to row 13, and more than four are dropped. The upper
    // letters end at row 10, so two rows stay clear between the lines.
    for (std::size_t i = 0; i < text.size() && i < 4; ++i)
        DrawLetter(cell, text[i], left + int(i % 2) * 6, i < 2 ? 4 : 13);
}

// Pads with zeros to at least `digits` but does not shorten a longer number. The largest Unicode
// value has six digits, which fit the buffer with the closing zero.
std::string Hex(char32_t cp, int digits) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, unsigned(cp));
    return buffer;
}

}  // namespace

GlyphCell HexCodeBox(char32_t cp, int width) {
    GlyphCell cell;
    DrawFrame(cell, width, false);
    DrawQuad(cell, Hex(cp, 4), width);
    return cell;
}

GlyphCell NarrowHexCodeBox(char32_t cp, int width) {
    GlyphCell cell;
    DrawFrame(cell, width, false);
    // The mask keeps the last two digits and the padding makes sure there are two, so both indexes
    // below exist: U+E4A1 gives "A1", with 'A' above '1'.
    const std::string digits = Hex(cp & 0xFF, 2);
    const int left = (width - 5) / 2;
    DrawLetter(cell, digits[0], left, 4);
    DrawLetter(cell, digits[1], left, 13);
    return cell;
}

GlyphCell AbbreviationBox(const std::string& label, int width) {
    GlyphCell cell;
    DrawFrame(cell, width, true);
    DrawQuad(cell, label, width);
    return cell;
}

// The pixels whose column and row distances from (10, 11) add up to at most 10 form the diamond:
// columns 0 to 20, rows 1 to 21.
GlyphCell ReplacementDiamond() {
    GlyphCell cell;
    const int centreX = 10, centreY = 11, radius = 10;
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (std::abs(x - centreX) + std::abs(y - centreY) <= radius) cell.SetPixel(x, y, true);
    // A white question mark, seven columns by eleven rows, in the middle.
    static constexpr const char* kQuestion[] = {
        "..###..", ".##.##.", "##...##", ".....##", "....##.", "...##..",
        "..##...", "..##...", ".......", "..##...", "..##...",
    };
    // Clears pixels of the diamond, so it must run after the fill. The mark covers columns 7 to 13
    // and rows 6 to 16; its corners are 3 + 5 = 8 from the centre, so black remains all round it.
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 7; ++x)
            if (kQuestion[y][x] == '#') cell.SetPixel(centreX - 3 + x, centreY - 5 + y, false);
    return cell;
}

// Any character that is neither letter nor digit ends a word, so "zero-width space" gives "ZWS".
// Once four initials are taken, the rest are passed over; a name without letters or digits gives
// "?".
std::string AbbreviationOf(const std::string& name) {
    std::string initials;
    bool atWordStart = true;
    for (char c : name) {
        // The cast matters: isalnum is undefined for the negative values a plain char may hold.
        const bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (letter && atWordStart && initials.size() < 4) initials += char(std::toupper(static_cast<unsigned char>(c)));
        atWordStart = !letter;
    }
    return initials.empty() ? "?" : initials;
}

}  // namespace typoran::base_image
