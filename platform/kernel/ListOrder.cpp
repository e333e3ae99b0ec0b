#include "platform/kernel/ListOrder.h"

#include <algorithm>

namespace typoran::platform {

namespace {

// A run of capitals whose lower cases run alike from `firstLower`.
struct CapitalRun {
    char16_t first;
    char16_t last;
    char16_t firstLower;
};

// Every capital letter of code page 949, found by decoding each of its
// characters; tests/framework/ControlsTest.cpp checks the table against Qt's
// case folding, the one the lists' order keeps.
constexpr CapitalRun kCapitals[] = {
    {0x0041, 0x005A, 0x0061},  // A to Z
    {0x00C6, 0x00C6, 0x00E6},  // Æ
    {0x00D0, 0x00D0, 0x00F0},  // Ð
    {0x00D8, 0x00D8, 0x00F8},  // Ø
    {0x00DE, 0x00DE, 0x00FE},  // Þ
    {0x0126, 0x0126, 0x0127},  // Ħ
    {0x0132, 0x0132, 0x0133},  // Ĳ
    {0x013F, 0x013F, 0x0140},  // Ŀ
    {0x0141, 0x0141, 0x0142},  // Ł
    {0x014A, 0x014A, 0x014B},  // Ŋ
    {0x0152, 0x0152, 0x0153},  // Œ
    {0x0166, 0x0166, 0x0167},  // Ŧ
    {0x0391, 0x03A1, 0x03B1},  // Greek Α to Ρ
    {0x03A3, 0x03A9, 0x03C3},  // Greek Σ to Ω (U+03A2 is no character)
    {0x0401, 0x0401, 0x0451},  // Cyrillic Ё
    {0x0410, 0x042F, 0x0430},  // Cyrillic А to Я
    {0x2126, 0x2126, 0x03C9},  // the ohm sign, to Greek ω
    {0x212B, 0x212B, 0x00E5},  // the angstrom sign, to Latin å
    {0x2160, 0x2169, 0x2170},  // Roman numerals Ⅰ to Ⅹ
    {0xFF21, 0xFF3A, 0xFF41},  // full-width Ａ to Ｚ
};

}  // namespace

char16_t ListCaseFolded(char16_t unit) {
    for (const CapitalRun& run : kCapitals)
        if (unit >= run.first && unit <= run.last) return char16_t(run.firstLower + (unit - run.first));
    return unit;
}

int CompareInListOrder(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (const int difference = int(ListCaseFolded(a[i])) - int(ListCaseFolded(b[i])); difference != 0)
            return difference;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace typoran::platform
