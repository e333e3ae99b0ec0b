#pragma once
// The slots of the conversion list: each slot belongs to the entry at the
// same index, the 11,172 Hangul syllables from U+AC00, then A-Z, a-z and
// 0-9. The dialog keeps the widths it last measured for each entry in
// RenderedWidths; the benchmarks' bare loops render into a GlyphBuffer.

#include <array>
#include <cstdint>

#include "fontimage/FontImageLayout.h"
#include "fontimage/GlyphCell.h"

namespace typoran {

inline constexpr CodePoint kFirstHangulSyllable = 0xAC00;
inline constexpr int kHangulSyllableCount = 11'172;
inline constexpr int kLetterCount = 26;
inline constexpr int kDigitCount = 10;

// Whether `cp` is one of the 11,172 Hangul syllables U+AC00-U+D7A3.
constexpr bool IsHangulSyllable(CodePoint cp) {
    return cp >= kFirstHangulSyllable && cp < kFirstHangulSyllable + kHangulSyllableCount;
}

// The first slot of each range, in the order the ranges are rendered.
inline constexpr int kHangulSlotFirst = 0;
inline constexpr int kUpperSlotFirst = kHangulSlotFirst + kHangulSyllableCount;
inline constexpr int kLowerSlotFirst = kUpperSlotFirst + kLetterCount;
inline constexpr int kDigitSlotFirst = kLowerSlotFirst + kLetterCount;
inline constexpr int kConvertedEntryCount = kDigitSlotFirst + kDigitCount;
static_assert(kConvertedEntryCount == 11'234);

struct GlyphBuffer {
    std::array<GlyphCell, kConvertedEntryCount> slots{};
};
static_assert(sizeof(GlyphBuffer) == 808'848);

// The measured widths, one array per range, each in code-point order.
struct RenderedWidths {
    std::array<std::uint8_t, kHangulSyllableCount> hangul{};
    std::array<std::uint8_t, kLetterCount> upper{};
    std::array<std::uint8_t, kLetterCount> lower{};
    std::array<std::uint8_t, kDigitCount> digits{};
};

}  // namespace typoran
