/*
 * Draws on an RgbCanvas, has WritePng make a file of it, and compares what libpng decodes from
 * that file with the canvas pixel by pixel. The failing writes aim at a missing directory and at a
 * read-only file; a listing of the directory afterwards shows that nothing was added beside the
 * older file.
 */
#include "io/PngImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

using testing_support::ReadWholeFile;
using testing_support::TempDirectory;
using testing_support::WriteWholeFile;

// Reads a PNG back as 8-bit RGB with libpng's own reader.
std::optional<RgbCanvas> ReadPng(const std::filesystem::path& path) {
    png_image image{};
    // libpng's simplified reader refuses an image whose version is not set, and wants the rest
    // zeroed.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
    RgbCanvas canvas(int(image.width), int(image.height), kWhite);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // A row stride of 0 above means rows packed without padding, three bytes a pixel: in
            // an image 5 wide, pixel (4, 2) starts at byte (2 * 5 + 4) * 3 = 42.
            const png_byte* p = &bytes[(std::size_t(y) * image.width + std::size_t(x)) * 3];
            canvas.FillRect(x, y, 1, 1, Rgb{p[0], p[1], p[2]});
        }
    return canvas;
}

TEST(RgbCanvas, FillRectPaintsOnlyWhatLiesInside) {
    RgbCanvas canvas(4, 3, kWhite);
    // Columns -2 to 1 and rows 1 to 5 are asked for; columns 0 and 1 of rows 1 and 2 remain, four
    // pixels.
    canvas.FillRect(-2, 1, 4, 5, Rgb{1, 2, 3});  // overhangs the left and bottom edges
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.Pixel(x, y), (x < 2 && y >= 1) ? (Rgb{1, 2, 3}) : kWhite) << x << "," << y;
}

TEST(WritePng, WritesPixelsThatReadBackTheSame) {
    TempDirectory dir;
    RgbCanvas canvas(5, 3, kWhite);
    // Opposite corners differ in colour and the bar has three unequal channels, so a flipped
    // picture or swapped red and blue cannot compare equal.
    canvas.FillRect(0, 0, 1, 1, Rgb{255, 0, 0});
    canvas.FillRect(4, 2, 1, 1, Rgb{0, 0, 255});
    canvas.FillRect(1, 1, 3, 1, Rgb{10, 200, 30});

    ASSERT_TRUE(WritePng(canvas, dir / "out.png"));
    const auto back = ReadPng(dir / "out.png");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 5);
    ASSERT_EQ(back->height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back->Pixel(x, y), canvas.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.png"});
}

TEST(WritePng, AFailureKeepsTheOlderFileAndLeavesNoTemporaryFile) {
    TempDirectory dir;
    const RgbCanvas canvas(2, 2, kBlack);

    const auto missing = WritePng(canvas, dir / "missing" / "out.png");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.failure().message.find("missing/out.png"), std::string::npos) << missing.failure().message;

    // A read-only file is kept, as the font files are.
    WriteWholeFile(dir / "kept.png", {1, 2, 3});
    std::filesystem::permissions(dir / "kept.png", std::filesystem::perms::owner_read);
    // A rename over a file needs write permission on its directory, not on the file, so the mode
    // alone would not stop a replacement made that way.
    EXPECT_FALSE(WritePng(canvas, dir / "kept.png"));
    EXPECT_EQ(ReadWholeFile(dir / "kept.png"), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.png"});
}

}  // namespace
}  // namespace typoran
