#pragma once
// The layout of a font file, defined once.
//
// A font file is 4,784,128 bytes without a header: 65,536 glyph cells in
// code-point order (the cell of code point U starts at U * 72), then the
// width table, one unsigned byte per code point (the width of U is the byte
// at 0x480000 + U). All fields are single bytes, so no byte order arises.

#include <cstddef>
#include <cstdint>

namespace typoran {

// A code point of the font: a 16-bit UTF-16 code unit. Surrogates and
// unassigned values have cells too; nothing above U+FFFF has a place.
using CodePoint = std::uint16_t;

inline constexpr int kGlyphSize = 24;  // pixels per row and per column
inline constexpr int kBandRows = 8;    // rows held by one byte
inline constexpr int kBandCount = kGlyphSize / kBandRows;
inline constexpr std::size_t kGlyphCellBytes = std::size_t{kBandCount} * kGlyphSize;

inline constexpr std::size_t kCodePointCount = 0x10000;
inline constexpr std::size_t kGlyphTableBytes = kCodePointCount * kGlyphCellBytes;
inline constexpr std::size_t kWidthTableOffset = kGlyphTableBytes;
inline constexpr std::size_t kWidthTableBytes = kCodePointCount;
inline constexpr std::size_t kFontImageBytes = kWidthTableOffset + kWidthTableBytes;

static_assert(kGlyphSize % kBandRows == 0, "a cell is whole bands");
static_assert(kGlyphCellBytes == 72);
static_assert(kWidthTableOffset == 0x480000);
static_assert(kFontImageBytes == 4'784'128);

// File offset of the first byte of the cell of `cp`.
constexpr std::size_t GlyphCellOffset(CodePoint cp) { return std::size_t{cp} * kGlyphCellBytes; }

// File offset of the width byte of `cp`.
constexpr std::size_t WidthOffset(CodePoint cp) { return kWidthTableOffset + cp; }

static_assert(GlyphCellOffset(0xFFFF) + kGlyphCellBytes == kWidthTableOffset);
static_assert(WidthOffset(0xFFFF) + 1 == kFontImageBytes);

}  // namespace typoran
