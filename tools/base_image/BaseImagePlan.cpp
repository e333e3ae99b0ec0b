/*
 * Answers from fixed tables which code points of the base image hold glyphs and how wide each cell
 * is. The plan lists the ranges with their look, fonts and widths; a range's maxWidth stands for
 * its fixed-width glyphs unless FixedWidthException gives another value. Cells without a glyph
 * take their width from EmptyCellWidth, and Basic Latin has a row of its own. The tables depend on
 * each other: moving a code point into or out of a run also changes which width function speaks
 * for it.
 */
#include "tools/base_image/BaseImagePlan.h"

#include <array>

namespace typoran::base_image {

namespace {

// Indexed by code point minus 0x20: 'A' is 0x41, so entry 33, the second of the U+0040 row, which
// is 15.
constexpr std::array<std::uint8_t, 96> kBasicLatinWidths = {
    8,  9,  10, 16, 13, 19, 14, 9,  8,  8,  11, 13, 8,  12, 9,  11,  // U+0020
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 10, 10, 13, 13, 13, 13,  // U+0030
    19, 15, 15, 16, 16, 15, 13, 17, 15, 5,  13, 14, 13, 18, 15, 18,  // U+0040
    15, 18, 15, 15, 16, 16, 15, 20, 15, 14, 14, 12, 14, 12, 13, 11,  // U+0050
    10, 13, 13, 14, 13, 13, 9,  13, 13, 5,  7,  12, 5,  17, 13, 14,  // U+0060
    14, 14, 8,  13, 9,  13, 13, 17, 14, 14, 13, 12, 12, 12, 18, 24,  // U+0070
};

// Both ends are included, unlike a half-open range.
bool In(CodePoint cp, CodePoint first, CodePoint last) { return cp >= first && cp <= last; }

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// ranges rise and do not overlap. Where runs are given, their lengths add up to `glyphs`: for
// U+1100 they are 90 + 66 + 82 = 238. A change to a run must change the count with it.
const std::vector<RangePlan>& BaseImagePlan() {
    using L = Look;
    using F = FontGroup;
    // clang-format off
    static const std::vector<RangePlan> plan = {
        {0x0021, 0x007E, 94, L::BasicLatin, F::Latin, 5, 20},
        {0x00A1, 0x0233, 401, L::Proportional, F::Latin, 5, 22},
        {0x0250, 0x0362, 239, L::Proportional, F::Latin, 5, 22},
        {0x0374, 0x03F3, 110, L::Proportional, F::Latin, 5, 21},
        {0x0400, 0x04F9, 238, L::Proportional, F::Latin, 5, 22},
        {0x0591, 0x05F4, 82, L::Proportional, F::Hebrew, 5, 17},
        {0x060C, 0x06FE, 206, L::Proportional, F::Arabic, 3, 20},
        {0x0901, 0x097F, 110, L::Proportional, F::Devanagari, 5, 21},
        {0x0E01, 0x0E5B, 87, L::Proportional, F::Thai, 3, 22},
        {0x1100, 0x11F9, 238, L::Square, F::Cjk, 22, 22, {{0x1100, 0x1159}, {0x1161, 0x11A2}, {0x11A8, 0x11F9}}},
        {0x1E00, 0x1FFE, 479, L::Proportional, F::Latin, 5, 22},
        {0x2010, 0x20EA, 140, L::Proportional, F::Latin, 6, 24},
        {0x2100, 0x27BE, 1472, L::Square, F::Symbols, 22, 22},
        {0x3001, 0x33FF, 939, L::Square, F::Cjk, 22, 22},
        {0x3400, 0x4DB5, 6582, L::FullSquare, F::Cjk, 24, 24},
        {0x4E00, 0x9FA5, 20902, L::FullSquare, F::Cjk, 24, 24},
        {0xAC00, 0xD7A3, 11172, L::Hangul, F::Hangul, 22, 22},
        {0xE080, 0xE4FF, 391, L::PrivateUse, F::None, 22, 22,
         {{0xE080, 0xE095}, {0xE0C9, 0xE0CE}, {0xE0D0, 0xE0D3}, {0xE0D8, 0xE0D9}, {0xE0DC, 0xE0F0},
          {0xE0F5, 0xE0FF}, {0xE180, 0xE19C}, {0xE1A7, 0xE1D7}, {0xE285, 0xE2C6}, {0xE2CA, 0xE2E2},
          {0xE2E5, 0xE2F7}, {0xE2F9, 0xE2FB}, {0xE2FF, 0xE2FF}, {0xE380, 0xE3A5}, {0xE4A1, 0xE4FF}}},
        {0xF900, 0xFA2D, 302, L::FullSquare, F::Cjk, 24, 24},
        {0xFB00, 0xFDFB, 651, L::Proportional, F::Arabic, 5, 23},
        {0xFE20, 0xFE23, 4, L::Square, F::Latin, 12, 12},
        {0xFE30, 0xFE4F, 28, L::Square, F::Cjk, 22, 22, {{0xFE30, 0xFE44}, {0xFE49, 0xFE4F}}},
        {0xFE50, 0xFE6B, 26, L::Proportional, F::Cjk, 6, 18},
        {0xFE70, 0xFEFC, 139, L::Proportional, F::Arabic, 3, 21},
        {0xFF01, 0xFF5E, 94, L::Square, F::Cjk, 22, 22},
        {0xFF61, 0xFFEE, 129, L::Square, F::Cjk, 11, 11,
         {{0xFF61, 0xFFBE}, {0xFFC2, 0xFFC7}, {0xFFCA, 0xFFCF}, {0xFFD2, 0xFFD7}, {0xFFDA, 0xFFDC},
          {0xFFE0, 0xFFE6}, {0xFFE8, 0xFFEE}}},
        {0xFFFA, 0xFFFE, 5, L::PrivateUse, F::None, 22, 22},
    };
    // clang-format on
    return plan;
}

// Here 0 means "no exception", so a glyph of width 0 could not be expressed. U+FF9E gives 9 in
// place of its range's 11, while U+FF61 gives 0 and keeps 11.
int FixedWidthException(CodePoint cp) {
    if (cp == 0x2218 || cp == 0x2219) return 13;
    if (cp == 0x302C || cp == 0x302D) return 9;
    if (In(cp, 0xE080, 0xE095) || In(cp, 0xE28B, 0xE28E) || In(cp, 0xE290, 0xE294)) return 23;
    if (In(cp, 0xE4A1, 0xE4FF)) return 11;
    switch (cp) {
        case 0xFF9E:
            return 9;
        case 0xFF9F:
            return 8;
        case 0xFFA0:
            return 22;
        case 0xFFAF:
            return 24;
        case 0xFFBB:
            return 24;
        case 0xFFE0:
            return 16;
        case 0xFFE1:
            return 15;
        default:
            break;
    }
    // U+FFE0 and U+FFE1 have returned from the switch with widths of their own; the rest of this
    // run up to U+FFE6 shares 22.
    if (In(cp, 0xFFE2, 0xFFE6)) return 22;
    return 0;
}

// Meant for cells without a glyph; it does not check that, and 'A' would simply get the final 24.
// Unlike in FixedWidthException, a 0 here is a real width.
int EmptyCellWidth(CodePoint cp) {
    // One entry for each of U+02EF to U+02FD: U+02F4 is entry 5 and gives 11. The range test
    // before the lookup keeps the index below 15.
    static constexpr std::array<std::uint8_t, 15> kModifierTones = {8, 8, 8, 8, 9, 11, 9, 5, 8, 9, 9, 12, 8, 5, 8};
    if (cp == 0x0020) return 8;
    if (In(cp, 0x02EF, 0x02FD)) return kModifierTones[cp - 0x02EF];
    switch (cp) {
        case 0x03F5:
            return 15;
        case 0x03F6:
            return 15;
        case 0x03F7:
            return 16;
        case 0x03FB:
            return 15;
        case 0x03FE:
            return 18;
        case 0x03FF:
            return 15;
        case 0x23EF:
        case 0x23FF:
        case 0x32FF:
        case 0xFF00:
            return 22;
        case 0xE49E:
            return 9;
        case 0xE49F:
            return 8;
        case 0xE4A0:
            return 22;
        case 0xFFFF:
            return 0;
        default:
            break;
    }
    if (In(cp, 0x115A, 0x1160) || In(cp, 0x11A3, 0x11A7) || In(cp, 0x11FA, 0x11FD)) return 22;
    if (In(cp, 0x9FC6, 0x9FFF)) return 0;
    // These are the gaps between the plan's private-use runs: U+E0CF, for example, lies between
    // the runs ending at U+E0CE and starting at U+E0D0.
    if (cp == 0xE0CF || In(cp, 0xE0D4, 0xE0D7) || In(cp, 0xE0DA, 0xE0DB) || In(cp, 0xE0F1, 0xE0F4)) return 22;
    if (In(cp, 0xE400, 0xE45E)) return 22;
    if (In(cp, 0xE461, 0xE49D)) return 11;
    return 24;
}

// `cp` must lie in U+0020 to U+007F, since the array's operator[] does no range check. At both
// ends, which hold no glyph, the row agrees with EmptyCellWidth: 8 and 24.
int BasicLatinWidth(CodePoint cp) { return kBasicLatinWidths[cp - 0x20]; }

}  // namespace typoran::base_image
