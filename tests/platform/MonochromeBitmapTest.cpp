#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

#include "platform/gdi/MonochromeBitmap.h"
#include "tests/platform/Drawing.h"

namespace typoran::platform {
namespace {

// A 10 x 3 bitmap, two bytes a row plus two of padding: row 0 has its
// left-most pixel (bit 128 of byte 0) and its ninth (bit 128 of byte 1),
// row 1 the eighth (bit 1 of byte 0), row 2 the tenth (bit 64 of byte 1).
constexpr std::array<unsigned char, 12> kTopFirst = {
    0x80, 0x80, 0xFF, 0xFF,  // row 0 (the padding bytes are never read as pixels)
    0x01, 0x00, 0xFF, 0xFF,  // row 1
    0x00, 0x40, 0xFF, 0xFF,  // row 2
};
const std::set<std::pair<int, int>> kInk = {{0, 0}, {8, 0}, {7, 1}, {9, 2}};

std::set<std::pair<int, int>> InkAt(const Surface& surface) {
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.Pixel(x, y) == testing_support::kBlack) ink.insert({x, y});
    return ink;
}

FT_Bitmap Bitmap(unsigned char* buffer, int pitch) {
    FT_Bitmap bitmap{};
    bitmap.rows = 3;
    bitmap.width = 10;
    bitmap.pitch = pitch;
    bitmap.buffer = buffer;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    return bitmap;
}

TEST(MonochromeBitmap, MostSignificantBitIsTheLeftmostPixelForBothFlows) {
    auto topFirst = kTopFirst;
    // The same image stored bottom row first, as a negative pitch says.
    std::array<unsigned char, 12> bottomFirst{};
    for (int row = 0; row < 3; ++row) std::copy_n(kTopFirst.begin() + 4 * row, 4, bottomFirst.begin() + 4 * (2 - row));

    for (auto [buffer, pitch] : {std::pair{topFirst.data(), 4}, std::pair{bottomFirst.data(), -4}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        Surface surface(12, 5);
        DrawMonochromeBitmap(Bitmap(buffer, pitch), 0, 0, testing_support::kBlack, surface);
        EXPECT_EQ(InkAt(surface), kInk);
    }
}

TEST(MonochromeBitmap, IsPlacedByItsTopLeftAndClipped) {
    auto buffer = kTopFirst;
    Surface surface(9, 3);
    // Moved one right and one up: (0,0) falls above the surface, (8,0) too,
    // (9,2) beyond its right edge.
    DrawMonochromeBitmap(Bitmap(buffer.data(), 4), 1, -1, testing_support::kBlack, surface);
    EXPECT_EQ(InkAt(surface), (std::set<std::pair<int, int>>{{8, 0}}));
}

TEST(MonochromeBitmap, PaintsOnlyInkInTheInkColour) {
    auto buffer = kTopFirst;
    Surface surface(10, 3);
    surface.Fill(RECT{0, 0, 10, 3}, RGB(9, 9, 9));
    DrawMonochromeBitmap(Bitmap(buffer.data(), 4), 0, 0, RGB(200, 0, 0), surface);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(surface.Pixel(x, y), kInk.count({x, y}) ? RGB(200, 0, 0) : RGB(9, 9, 9)) << x << "," << y;
}

}  // namespace
}  // namespace typoran::platform
