// The icons of the hicolor theme are the one 16 x 16 design at every size:
// each pixel of the N x N icon is the pixel of the 16 x 16 one beneath it,
// with no blur at the edges of the design's pixels.

#include <gtest/gtest.h>

#include <string>

#include "io/PngImage.h"
#include "tests/support/TempDirectory.h"

namespace typoran::cli {
namespace {

std::vector<std::uint8_t> Icon(int size) {
    const std::string path =
        std::string(TYPORAN_ICON_DIRECTORY) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/typoran.png";
    const auto grey = DecodeGreyPng(testing_support::ReadWholeFile(path), size, size);
    EXPECT_TRUE(grey) << path << ": " << (grey ? "" : grey.failure().message);
    return grey ? *grey : std::vector<std::uint8_t>();
}

TEST(Icons, AreTheOneDesignAtEverySize) {
    const std::vector<std::uint8_t> design = Icon(16);
    ASSERT_EQ(design.size(), 16u * 16u);
    for (int size : {32, 48, 64, 128, 256}) {
        const std::vector<std::uint8_t> icon = Icon(size);
        ASSERT_EQ(icon.size(), std::size_t(size) * std::size_t(size)) << size;
        const int scale = size / 16;
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differing += icon[std::size_t(y * size + x)] != design[std::size_t(y / scale * 16 + x / scale)];
        EXPECT_EQ(differing, 0) << size << " x " << size;
    }
}

}  // namespace
}  // namespace typoran::cli
