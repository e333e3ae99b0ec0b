/*
 * Holds the shapes of a small built-in hex-digit font as rows of text and answers, one pixel at a
 * time, whether a character has ink there. The table is checked while compiling, so the lookup
 * indexes it without checks of its own.
 */
#include "sheets/LabelFont.h"

#include <array>

namespace typoran {

namespace {

// Rows from the top; '#' is ink. Each shape is told apart from its look-
// alikes at this size: 0 and D by the corners, 8 and B by the notches.
struct LabelGlyph {
    char character;
    std::array<std::string_view, kLabelGlyphHeight> rows;
};

constexpr std::array<LabelGlyph, 16> kGlyphs{{
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},
}};

// LabelPixel indexes rows by column unchecked, so a short row would be read past its end. An entry
// or row left out of the table is empty, size 0, and fails here too.
constexpr bool ShapesAreWellFormed() {
    for (const LabelGlyph& glyph : kGlyphs)
        for (std::string_view row : glyph.rows)
            if (row.size() != kLabelGlyphWidth) return false;
    return true;
}
static_assert(ShapesAreWellFormed(), "every row of a label glyph is three pixels");

}  // namespace

// Folds case first, as the table holds capitals only: 'c' becomes 'C'. The caller keeps column and
// row in range.
bool LabelPixel(char c, int column, int row) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    for (const LabelGlyph& glyph : kGlyphs)
        if (glyph.character == c) return glyph.rows[std::size_t(row)][std::size_t(column)] == '#';
    return false;
}

}  // namespace typoran
