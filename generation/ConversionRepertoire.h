#pragma once
// The fixed, ordered list of the characters every job renders: the 11,172
// Hangul syllables from U+AC00, then A-Z, a-z and 0-9. Entry k's code
// point, range and width destination follow from k.

#include <cstdint>

#include "fontimage/ConvertedGlyphs.h"

namespace typoran {

enum class ConvertedRange { Hangul, Ascii };

struct RepertoireEntry {
    CodePoint codePoint;
    ConvertedRange range;
};

// Entry k, 0 <= k < kConvertedEntryCount.
constexpr RepertoireEntry ConversionRepertoire(int k) {
    if (k < kUpperSlotFirst) return {CodePoint(kFirstHangulSyllable + k), ConvertedRange::Hangul};
    if (k < kLowerSlotFirst) return {CodePoint('A' + (k - kUpperSlotFirst)), ConvertedRange::Ascii};
    if (k < kDigitSlotFirst) return {CodePoint('a' + (k - kLowerSlotFirst)), ConvertedRange::Ascii};
    return {CodePoint('0' + (k - kDigitSlotFirst)), ConvertedRange::Ascii};
}

// Where the width of entry k is held.
constexpr std::uint8_t& WidthDestination(RenderedWidths& widths, int k) {
    if (k < kUpperSlotFirst) return widths.hangul[std::size_t(k)];
    if (k < kLowerSlotFirst) return widths.upper[std::size_t(k - kUpperSlotFirst)];
    if (k < kDigitSlotFirst) return widths.lower[std::size_t(k - kLowerSlotFirst)];
    return widths.digits[std::size_t(k - kDigitSlotFirst)];
}

constexpr std::uint8_t WidthDestination(const RenderedWidths& widths, int k) {
    return WidthDestination(const_cast<RenderedWidths&>(widths), k);
}

static_assert(ConversionRepertoire(0).codePoint == 0xAC00);
static_assert(ConversionRepertoire(11'171).codePoint == 0xD7A3);
static_assert(ConversionRepertoire(11'172).codePoint == 'A');
static_assert(ConversionRepertoire(11'233).codePoint == '9');

}  // namespace typoran
