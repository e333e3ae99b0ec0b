// The program icon IDR_MAINFRAME: 16 x 16 pixels, 32 bits per pixel. A
// bitmap glyph 가 on a white cell in a blue frame: what the program makes.

#include <array>
#include <cstdint>
#include <string_view>

#include "resources/ResourceData.h"
#include "resources/resource.h"

namespace typoran::resources {

namespace {

constexpr int kSide = 16;

// One character per pixel: '.' clear, 'B' frame, 'W' cell, 'K' ink.
// clang-format off
constexpr std::string_view kPicture[kSide] = {
    "................",
    "..BBBBBBBBBBBB..",
    ".BWWWWWWWWWWWWB.",
    ".BWKKKKKWWWKWWB.",
    ".BWWWWWKWWWKWWB.",
    ".BWWWWWKWWWKWWB.",
    ".BWWWWKWWWWKKKB.",
    ".BWWWWKWWWWKWWB.",
    ".BWWWKWWWWWKWWB.",
    ".BWWKWWWWWWKWWB.",
    ".BWKWWWWWWWKWWB.",
    ".BWWWWWWWWWKWWB.",
    ".BWWWWWWWWWWWWB.",
    ".BWWWWWWWWWWWWB.",
    "..BBBBBBBBBBBB..",
    "................",
};
// clang-format on

constexpr std::uint32_t Colour(char pixel) {
    switch (pixel) {
        case 'B':
            return 0xFF2B5797;
        case 'W':
            return 0xFFFFFFFF;
        case 'K':
            return 0xFF101010;
        default:
            return 0x00000000;
    }
}

constexpr std::array<std::uint32_t, kSide * kSide> Pixels() {
    std::array<std::uint32_t, kSide * kSide> pixels{};
    for (int y = 0; y < kSide; ++y) {
        if (kPicture[y].size() != kSide) throw "every row of the picture has 16 pixels";
        for (int x = 0; x < kSide; ++x) pixels[std::size_t(y * kSide + x)] = Colour(kPicture[y][std::size_t(x)]);
    }
    return pixels;
}

constexpr auto kPixels = Pixels();

constexpr IconResource kIcons[] = {
    {IDR_MAINFRAME, LANG_KOREAN_KOREA, kSide, kSide, 32, kPixels},
};

}  // namespace

std::span<const IconResource> Icons() { return kIcons; }

}  // namespace typoran::resources
