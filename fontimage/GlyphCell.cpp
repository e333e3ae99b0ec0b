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

int GlyphCell::TopInkRow() const {
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (Pixel(x, y)) return y;
    return -1;
}

int GlyphCell::BottomInkRow() const {
    for (int y = kGlyphSize - 1; y >= 0; --y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (Pixel(x, y)) return y;
    return -1;
}

}  // namespace typoran
