// The glyph images of overrides: how a PNG becomes a cell, how a file name
// becomes a code point, how an override's width is measured or given.

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sheets/GlyphOverrides.h"
#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

// A glyph with ink at the four corners, along a diagonal and in a block,
// so that a flipped, shifted or transposed reading shows.
GlyphCell SampleGlyph() {
    GlyphCell cell;
    for (int i = 0; i < kGlyphSize; ++i) cell.SetPixel(i, (i * 7) % kGlyphSize, true);
    for (auto [x, y] : {std::pair{0, 0}, {23, 0}, {0, 23}, {23, 23}}) cell.SetPixel(x, y, true);
    for (int y = 3; y < 9; ++y)
        for (int x = 12; x < 15; ++x) cell.SetPixel(x, y, true);
    return cell;
}

// `cell` encoded by libpng's own writer in `format`, each pixel given by
// `ink` or `paper` (`channels` bytes, or 16-bit values for a linear format).
std::vector<std::uint8_t> Encode(const GlyphCell& cell, png_uint_32 format, std::vector<std::uint16_t> ink,
                                 std::vector<std::uint16_t> paper, int width = kGlyphSize, int height = kGlyphSize) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    const bool linear = (format & PNG_FORMAT_FLAG_LINEAR) != 0;
    const std::size_t channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
    std::vector<std::uint8_t> bytes8;
    std::vector<std::uint16_t> bytes16;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool isInk = GlyphCell::Contains(x, y) && cell.Pixel(x, y);
            for (std::size_t c = 0; c < channels; ++c) {
                const std::uint16_t value = (isInk ? ink : paper)[c];
                if (linear)
                    bytes16.push_back(value);
                else
                    bytes8.push_back(std::uint8_t(value));
            }
        }
    const void* pixels = linear ? static_cast<const void*>(bytes16.data()) : bytes8.data();
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr)) << image.message;
    std::vector<std::uint8_t> png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, nullptr)) << image.message;
    png.resize(size);
    return png;
}

TEST(GlyphFromPng, DarkPixelsAreInkInEveryKindOfPng) {
    const GlyphCell glyph = SampleGlyph();
    const struct {
        const char* what;
        png_uint_32 format;
        std::vector<std::uint16_t> ink, paper;
    } cases[] = {
        {"grey", PNG_FORMAT_GRAY, {0}, {255}},
        {"grey, ink just dark enough", PNG_FORMAT_GRAY, {127}, {128}},
        {"RGB, black on yellow", PNG_FORMAT_RGB, {0, 0, 0}, {255, 255, 0}},
        {"RGB, dark blue on light grey", PNG_FORMAT_RGB, {0, 0, 90}, {200, 200, 200}},
        {"RGBA, paper transparent black", PNG_FORMAT_RGBA, {0, 0, 0, 255}, {0, 0, 0, 0}},
        {"grey and alpha, ink mostly opaque", PNG_FORMAT_GA, {0, 230}, {0, 0}},
        {"16-bit linear grey", PNG_FORMAT_LINEAR_Y, {0}, {65535}},
        {"BGR", PNG_FORMAT_BGR, {10, 10, 10}, {250, 250, 250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = GlyphFromPng(Encode(glyph, c.format, c.ink, c.paper));
        ASSERT_TRUE(read) << read.failure().message;
        EXPECT_EQ(*read, glyph);
    }
}

TEST(GlyphFromPng, RefusesWhatIsNotA24By24Png) {
    const GlyphCell glyph = SampleGlyph();
    const std::vector<std::uint8_t> good = Encode(glyph, PNG_FORMAT_GRAY, {0}, {255});
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<std::uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    std::vector<std::uint8_t> corrupted = good;
    for (std::size_t i = 40; i < corrupted.size() - 12; ++i) corrupted[i] ^= 0x5A;  // the image data, not the header
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"nothing", {}, "not a PNG image"},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 24, 0, 24, 0}, "not a PNG image"},
        {"the signature alone", signatureOnly, "damaged"},
        {"cut short", truncated, "damaged"},
        {"damaged data", corrupted, "damaged"},
        {"too narrow", Encode(glyph, PNG_FORMAT_GRAY, {0}, {255}, 23, 24), "23 x 24 pixels, not 24 x 24"},
        {"too tall", Encode(glyph, PNG_FORMAT_GRAY, {0}, {255}, 24, 25), "24 x 25 pixels, not 24 x 24"},
        {"large", Encode(glyph, PNG_FORMAT_GRAY, {0}, {255}, 2000, 3000), "2000 x 3000 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = GlyphFromPng(c.bytes);
        ASSERT_FALSE(read);
        EXPECT_NE(read.failure().message.find(c.reason), std::string::npos) << read.failure().message;
    }
}

// `png` with a chunk of `type` and `data` put in after its header (IHDR
// is 8 + 25 bytes long), its length and CRC as the format wants.
std::vector<std::uint8_t> WithChunkAfterHeader(std::vector<std::uint8_t> png, std::string_view type,
                                               const std::vector<std::uint8_t>& data, std::uint32_t length) {
    std::vector<std::uint8_t> chunk{std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8),
                                    std::uint8_t(length)};
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, uInt(chunk.size() - 4));
    chunk.insert(chunk.end(),
                 {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8), std::uint8_t(crc)});
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

TEST(GlyphFromPng, SkipsTheChunksThatDoNotDecideThePixels) {
    const GlyphCell glyph = SampleGlyph();
    const std::vector<std::uint8_t> png = Encode(glyph, PNG_FORMAT_GRAY, {0}, {255});
    const std::vector<std::uint8_t> text{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    // An editor's note, and one whose text is not even well formed: neither is read.
    for (const auto& withText :
         {WithChunkAfterHeader(png, "tEXt", text, std::uint32_t(text.size())),
          WithChunkAfterHeader(png, "zTXt", {1, 2, 3, 4, 5}, 5), WithChunkAfterHeader(png, "prVt", {9}, 1)}) {
        const auto read = GlyphFromPng(withText);
        ASSERT_TRUE(read) << read.failure().message;
        EXPECT_EQ(*read, glyph);
    }
    // A chunk that says it is far longer than the file: found by the
    // fuzzer, when libpng allocated the nine megabytes it declared.
    const auto past = GlyphFromPng(WithChunkAfterHeader(png, "tEXt", text, 8'999'032));
    ASSERT_FALSE(past);
    EXPECT_EQ(past.failure().message, "damaged: a chunk runs past the end of the file");
}

TEST(GlyphPicture, ReadsBackAsTheSameCell) {
    testing_support::TempDirectory dir;
    const GlyphCell glyph = SampleGlyph();
    ASSERT_TRUE(WritePng(GlyphPicture(glyph), dir / "U+0041.png"));
    const auto read = GlyphFromPng(testing_support::ReadWholeFile(dir / "U+0041.png"));
    ASSERT_TRUE(read) << read.failure().message;
    EXPECT_EQ(*read, glyph);
}

TEST(CodePointOfGlyphFileName, TakesUPlusHexDigitsAndThePngExtension) {
    const struct {
        const char* name;
        std::optional<CodePoint> cp;
    } cases[] = {
        {"U+AC00.png", 0xAC00},
        {"u+ac00.PNG", 0xAC00},
        {"U+41.png", 0x41},
        {"U+0.png", 0},
        {"U+FFFF.Png", 0xFFFF},
        {"U+10000.png", {}},
        {"AC00.png", {}},
        {"U+AC00", {}},
        {"U+AC00.png.bak", {}},
        {"U+.png", {}},
        {"U+AC00-U+AC01.png", {}},
        {" U+AC00.png", {}},
        {"U+AC0G.png", {}},
        {".png", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePointOfGlyphFileName(c.name), c.cp) << c.name;
    EXPECT_EQ(GlyphFileName(0x41), "U+0041.png");
    EXPECT_EQ(GlyphFileName(0xd7a3), "U+D7A3.png");
}

TEST(OverrideWidth, IsMeasuredByTheRuleOfTheRange) {
    const auto inkAt = [](int column) {
        GlyphCell cell;
        cell.SetPixel(column, 12, true);
        return cell;
    };
    const struct {
        CodePoint cp;
        GlyphCell cell;
        int width;
    } cases[] = {
        {0xAC00, inkAt(23), 24},                            // a syllable: one past the ink
        {0xD7A3, inkAt(0), 1},    {'A', inkAt(23), 25},     // a letter: two past it, beyond the cell
        {'0', inkAt(5), 7},       {0x4E00, inkAt(20), 22},  // anything else: as a letter
        {0xD7A4, inkAt(20), 22},                            // just past the syllables
        {0xABFF, inkAt(20), 22},                            // just before them
        {0xAC00, GlyphCell(), 9},                           // no ink: the width it had
        {' ', GlyphCell(), 9},
    };
    for (const auto& c : cases) EXPECT_EQ(OverrideWidth(c.cp, c.cell, 9), c.width) << std::hex << c.cp;
}

// The widths file beside two pictures: its good lines give the widths, each
// bad line is a problem that names it, and the pictures are read all the same.
TEST(ReadGlyphOverrides, TakesTheWidthsFileLineByLine) {
    const struct {
        const char* name;
        std::string widths;
        std::optional<int> widthA, widthGa;
        std::string problem;  // "" for none; else the start of the one problem's reason
    } cases[] = {
        {"two widths, a note, a blank line, CRLF", "# widths\r\nU+0041 30\r\n\r\nU+AC00 0\r\n", 30, 0, ""},
        {"lower-case code point, blanks around", "  u+ac00\t17  \n", std::nullopt, 17, ""},
        {"the widest", "U+0041 255\n", 255, std::nullopt, ""},
        {"past a byte", "U+0041 256\n", std::nullopt, std::nullopt, "line 1: not"},
        {"no width", "U+0041\n", std::nullopt, std::nullopt, "line 1: not"},
        {"a word more", "U+0041 3 4\n", std::nullopt, std::nullopt, "line 1: not"},
        {"a negative width", "U+0041 -3\n", std::nullopt, std::nullopt, "line 1: not"},
        {"twice", "U+0041 3\nU+0041 4\n", 3, std::nullopt, "line 2: gives U+0041 a width again"},
        {"no picture of it", "U+0042 3\n", std::nullopt, std::nullopt, "line 1: U+0042 has no picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDirectory directory;
        const auto write = [&](const std::string& name, const std::string& bytes) {
            std::ofstream(directory / name, std::ios::binary) << bytes;
        };
        const std::vector<std::uint8_t> png = Encode(SampleGlyph(), PNG_FORMAT_GRAY, {0}, {255});
        write("U+0041.png", std::string(png.begin(), png.end()));
        write("U+AC00.png", std::string(png.begin(), png.end()));
        write("widths.txt", c.widths);
        const auto read = ReadGlyphOverrides(directory.path());
        ASSERT_TRUE(read);
        ASSERT_EQ(read->glyphs.size(), 2u);
        EXPECT_EQ(read->glyphs[0].cell, SampleGlyph());
        const auto width = [](const GlyphOverride& g) -> std::optional<int> { return g.width; };
        EXPECT_EQ(width(read->glyphs[0]), c.widthA);
        EXPECT_EQ(width(read->glyphs[1]), c.widthGa);
        if (c.problem.empty()) {
            EXPECT_TRUE(read->problems.empty());
        } else {
            ASSERT_EQ(read->problems.size(), 1u);
            EXPECT_EQ(read->problems[0].file.filename(), "widths.txt");
            EXPECT_EQ(read->problems[0].reason.rfind(c.problem, 0), 0u) << read->problems[0].reason;
        }
    }
}

// A given width is the one the image gets, a blank cell's too; without one
// the width is measured.
TEST(ApplyOverrides, TakesTheGivenWidthOverTheMeasuredOne) {
    const auto image = std::make_unique<FontImage>();  // 4.7 MB: not on the stack
    image->SetWidth('A', 9);
    image->SetWidth('B', 9);
    const std::vector<GlyphOverride> overrides{{'A', GlyphCell(), std::uint8_t{4}}, {'B', SampleGlyph(), std::nullopt}};
    ApplyOverrides(*image, overrides);
    EXPECT_EQ(image->Width('A'), 4);
    EXPECT_EQ(image->Width('B'), OverrideWidth('B', SampleGlyph(), 9));
}

}  // namespace
}  // namespace typoran
