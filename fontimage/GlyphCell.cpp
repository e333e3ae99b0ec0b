/*
 * Searches a cell's 72 bytes for ink without visiting single pixels. A column is one byte in each
 * band, so the column searches test whole bytes, while the row searches first merge a band's
 * columns with BandInk and then locate a bit in the result. Each search stops at its first hit.
 */
#include "fontimage/GlyphCell.h"

#include <algorithm>
#include <bit>

namespace typoran {

GlyphCell::GlyphCell(std::span<const std::uint8_t, kGlyphCellBytes> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

bool GlyphCell::IsEmpty() const {
    return std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t b) { return b == 0; });
}

int GlyphCell::InkPixelCount() const {
    int count = 0;
    for (auto b : bytes_) count += std::popcount(b);
    return count;
}

int GlyphCell::RightmostInkColumn() const {
    for (int x = kGlyphSize - 1; x >= 0; --x)
        for (int b = 0; b < kBandCount; ++b)
            if (bytes_[std::size_t(b) * kGlyphSize + std::size_t(x)] != 0) return x;
    return -1;
}

int GlyphCell::LeftmostInkColumn() const {
    for (int x = 0; x < kGlyphSize; ++x)
        for (int b = 0; b < kBandCount; ++b)
            if (bytes_[std::size_t(b) * kGlyphSize + std::size_t(x)] != 0) return x;
    return -1;
}

// A band's rows with ink: bit i set when row 8b + i has ink somewhere.
static unsigned BandInk(const GlyphCell::Bytes& bytes, int band) {
    unsigned rows = 0;
    for (int x = 0; x < kGlyphSize; ++x) rows |= bytes[std::size_t(band) * kGlyphSize + std::size_t(x)];
    return rows;
}

// With ink in row 10 alone, band 1 gives rows = 4, and 8 + countr_zero(4) is 10.
int GlyphCell::TopInkRow() const {
    for (int band = 0; band < kBandCount; ++band)
        if (const unsigned rows = BandInk(bytes_, band); rows != 0) return band * kBandRows + std::countr_zero(rows);
    return -1;
}

// bit_width counts from one, hence the - 1: for row 10 it gives 3, and 8 + 3 - 1 is 10.
int GlyphCell::BottomInkRow() const {
    for (int band = kBandCount - 1; band >= 0; --band)
        if (const unsigned rows = BandInk(bytes_, band); rows != 0) return band * kBandRows + std::bit_width(rows) - 1;
    return -1;
}

}  // namespace typoran
