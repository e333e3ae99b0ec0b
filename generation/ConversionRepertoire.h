#pragma once
// The fixed, ordered list of the characters every job renders: the 11,172
// Hangul syllables from U+AC00, then A-Z, a-z and 0-9. The code point,
// range and width destination of the entry at each index follow from it.

#include <cstdint>

#include "generation/ConvertedGlyphs.h"

namespace typoran {

enum class ConvertedRange { Hangul, Ascii };

struct RepertoireEntry {
    CodePoint codePoint;
    ConvertedRange range;
};

// The entry at `index`, 0 <= index < kConvertedEntryCount.
constexpr RepertoireEntry ConversionRepertoire(int index) {
    if (index < kUpperSlotFirst) return {CodePoint(kFirstHangulSyllable + index), ConvertedRange::Hangul};
    if (index < kLowerSlotFirst) return {CodePoint('A' + (index - kUpperSlotFirst)), ConvertedRange::Ascii};
    if (index < kDigitSlotFirst) return {CodePoint('a' + (index - kLowerSlotFirst)), ConvertedRange::Ascii};
    return {CodePoint('0' + (index - kDigitSlotFirst)), ConvertedRange::Ascii};
}

// Where the width of the entry at `index` is held.
constexpr std::uint8_t& WidthDestination(RenderedWidths& widths, int index) {
    if (index < kUpperSlotFirst) return widths.hangul[std::size_t(index)];
    if (index < kLowerSlotFirst) return widths.upper[std::size_t(index - kUpperSlotFirst)];
    if (index < kDigitSlotFirst) return widths.lower[std::size_t(index - kLowerSlotFirst)];
    return widths.digits[std::size_t(index - kDigitSlotFirst)];
}

constexpr std::uint8_t WidthDestination(const RenderedWidths& widths, int index) {
    return WidthDestination(const_cast<RenderedWidths&>(widths), index);
}

static_assert(ConversionRepertoire(0).codePoint == 0xAC00);
static_assert(ConversionRepertoire(11'171).codePoint == 0xD7A3);
static_assert(ConversionRepertoire(11'172).codePoint == 'A');
static_assert(ConversionRepertoire(11'233).codePoint == '9');

}  // namespace typoran
