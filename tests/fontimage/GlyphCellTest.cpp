/*
 * Checks how a cell of 24 by 24 pixels is packed into 72 bytes, by comparing single pixels with
 * bytes and bits worked out by hand, and how the ink measurements follow from them.
 */
#include "fontimage/GlyphCell.h"

#include <gtest/gtest.h>

namespace typoran {
namespace {

// The cell is three bands of 8 rows, with one byte for each column: byte = row / 8 * 24 + column,
// bit = row % 8. Column 12, row 20 gives 2 * 24 + 12 = 60 and bit 4.
struct PixelPlace {
    int column, row;
    std::size_t byte;
    int bit;
};

// The corners of the cell and the edges of its bands.
constexpr PixelPlace kPlaces[] = {
    {0, 0, 0, 0},    {23, 0, 23, 0}, {0, 7, 0, 7},    {0, 8, 24, 0},  {5, 10, 29, 2},
    {23, 15, 47, 7}, {0, 16, 48, 0}, {12, 20, 60, 4}, {0, 23, 48, 7}, {23, 23, 71, 7},
};

TEST(GlyphCell, EachPixelIsOneBitOfItsBandByte) {
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(testing::Message() << "column " << place.column << ", row " << place.row);
        GlyphCell cell;
        cell.SetPixel(place.column, place.row, true);
        GlyphCell::Bytes expected{};
        expected[place.byte] = static_cast<std::uint8_t>(1u << place.bit);
        EXPECT_EQ(cell.bytes(), expected);
        EXPECT_TRUE(cell.Pixel(place.column, place.row));
        EXPECT_EQ(cell.InkPixelCount(), 1);
        EXPECT_EQ(cell.RightmostInkColumn(), place.column);
        EXPECT_EQ(cell.LeftmostInkColumn(), place.column);
        EXPECT_EQ(cell.TopInkRow(), place.row);
        EXPECT_EQ(cell.BottomInkRow(), place.row);
        // The same pixel, asked for.
        const auto onlyThis = [&](int column, int row) { return column == place.column && row == place.row; };
        EXPECT_EQ(GlyphCell::FromPixels(onlyThis).bytes(), expected);
        cell.SetPixel(place.column, place.row, false);
        EXPECT_TRUE(cell.IsEmpty());
    }
}

TEST(GlyphCell, SettingOnePixelLeavesItsByteNeighboursAlone) {
    GlyphCell cell;
    for (int row = 8; row < 16; ++row) cell.SetPixel(3, row, true);
    cell.SetPixel(3, 11, false);
    // Rows 8 to 15 of column 3 share byte 24 + 3 = 27. Row 11 is bit 3, so clearing it turns 0xFF
    // into 0xF7.
    EXPECT_EQ(cell.bytes()[27], 0b1111'0111);
    EXPECT_EQ(cell.InkPixelCount(), 7);
}

TEST(GlyphCell, EmptyCellHasNoInkExtent) {
    const GlyphCell cell;
    EXPECT_TRUE(cell.IsEmpty());
    // Column 0 and row 0 are real places, so -1 stands for no ink.
    EXPECT_EQ(cell.RightmostInkColumn(), -1);
    EXPECT_EQ(cell.TopInkRow(), -1);
}

}  // namespace
}  // namespace typoran
