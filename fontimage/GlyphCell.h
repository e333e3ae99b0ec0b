#pragma once
// One 24 x 24 glyph at one bit per pixel: the only code that knows the bands.
//
// Rows are numbered 0-23 from the top, columns 0-23 from the left. The cell
// is three bands of eight rows: band b covers rows 8b..8b+7 and is bytes
// 24b..24b+23. Byte 24b + x holds column x of band b; its bit i (value 2^i,
// bit 0 the least significant) is the pixel at column x, row 8b + i. So the
// least significant bit is the top row of the band. A set bit is ink.
// Examples: (column 0, row 0) is bit 0 of byte 0; (5, 10) is bit 2 of byte
// 29; (23, 23) is bit 7 of byte 71.

#include <array>
#include <cstdint>
#include <span>

#include "fontimage/FontImageLayout.h"

namespace typoran {

class GlyphCell {
public:
    using Bytes = std::array<std::uint8_t, kGlyphCellBytes>;

    GlyphCell() = default;  // an empty cell: 72 zero bytes
    explicit GlyphCell(std::span<const std::uint8_t, kGlyphCellBytes> bytes);
    // The cell whose pixel at (column, row) is ink where inkAt(column, row)
    // says so, asked row by row, each row from the left: a band's bytes are
    // made a row at a time, which the compiler can do for many columns at
    // once. Inline: the rasterizer makes every converted glyph this way.
    template <typename InkAt>
    static GlyphCell FromPixels(const InkAt& inkAt) {
        GlyphCell cell;
        for (int row = 0; row < kGlyphSize; ++row) {
            std::uint8_t* band = cell.bytes_.data() + ByteIndex(0, row);
            const unsigned bit = unsigned(row % kBandRows);
            for (int column = 0; column < kGlyphSize; ++column)
                band[column] = static_cast<std::uint8_t>(band[column] | (unsigned{bool(inkAt(column, row))} << bit));
        }
        return cell;
    }

    // Whether the pixel at (column, row) is ink. Both must lie in 0..23.
    bool Pixel(int column, int row) const { return (bytes_[ByteIndex(column, row)] >> (row % kBandRows)) & 1u; }
    // Inline: the rasterizer sets every pixel of every converted glyph.
    void SetPixel(int column, int row, bool ink) {
        const auto mask = static_cast<std::uint8_t>(1u << (row % kBandRows));
        auto& byte = bytes_[ByteIndex(column, row)];
        byte = ink ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
    }

    // Whether (column, row) lies inside the cell; callers that take outside
    // coordinates test this before calling Pixel or SetPixel.
    static constexpr bool Contains(int column, int row) {
        return column >= 0 && column < kGlyphSize && row >= 0 && row < kGlyphSize;
    }

    bool IsEmpty() const;
    // The rightmost / bottom-most / ... column or row holding ink, or -1 for
    // an empty cell.
    int RightmostInkColumn() const;
    int LeftmostInkColumn() const;
    int TopInkRow() const;
    int BottomInkRow() const;
    int InkPixelCount() const;

    const Bytes& bytes() const { return bytes_; }
    Bytes& bytes() { return bytes_; }

    friend bool operator==(const GlyphCell&, const GlyphCell&) = default;

private:
    static constexpr std::size_t ByteIndex(int column, int row) {
        return std::size_t(row / kBandRows) * kGlyphSize + std::size_t(column);
    }

    Bytes bytes_{};
};

static_assert(sizeof(GlyphCell) == kGlyphCellBytes, "a cell is its 72 bytes and nothing else");

}  // namespace typoran
