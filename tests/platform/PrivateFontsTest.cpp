// Private font resources (a font file used without installing it), bitmap
// fonts drawn from their strikes, the KS X 1001 code of Korean bitmap
// fonts, the wide-character text output and the pixel-size choice.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/FontResolution.h"
#include "platform/gdi/KsX1001.h"
#include "platform/gdi/TextRendering.h"
#include "tests/platform/Drawing.h"
#include "tests/support/BdfFont.h"
#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The 24-pixel Gulim of Debian's xfonts-baekmuk: a PCF font in KS X 1001,
// outside the tests' font configuration.
const char kBaekmukGulim[] = "/usr/share/fonts/X11/75dpi/gulim24.pcf.gz";

void WriteText(const fs::path& path, const std::string& text) {
    WriteWholeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

const std::vector<std::string> kBlockA = {
    "#......#", "##....##", "#.#..#.#", "#..##..#", "#......#", "########", "#......#", "#......#",
    "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#",
};
const std::vector<std::string> kBlockB = {
    "########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......",
    "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "########",
};

// A test bitmap font in a file of its own: 16 rows, ascent 14.
struct BitmapFontFile {
    TempDirectory dir;
    fs::path path;
    explicit BitmapFontFile(const BdfFont& font, const std::string& name = "test.bdf") : path(dir / name) {
        WriteText(path, BdfText(font));
    }
};

BdfFont UnicodeBitmapFont() {
    BdfFont font;
    font.glyphs = {{'A', kBlockA}, {'B', kBlockB}};
    return font;
}

// Removes the private font resource `path` when the test ends, however it
// ends, as often as it is still added with `flags`: a font left added would
// be matched by every later test of the same process.
struct RemovedAtEnd {
    std::string path;
    DWORD flags = FR_PRIVATE;
    ~RemovedAtEnd() {
        while (RemoveFontResourceExA(path.c_str(), flags, nullptr)) {}
    }
};

// Whether the ink drawn in `dc` is exactly `rows` with its top-left corner at (x, y).
void ExpectInkIs(HDC dc, int x, int y, const std::vector<std::string>& rows) {
    const auto surface = platform::SurfaceOf(dc);
    for (int row = 0; row < surface->height(); ++row)
        for (int column = 0; column < surface->width(); ++column) {
            const int r = row - y, c = column - x;
            const bool wanted = r >= 0 && c >= 0 && r < int(rows.size()) && c < int(rows[0].size()) &&
                                rows[std::size_t(r)][std::size_t(c)] == '#';
            ASSERT_EQ(GetPixel(dc, column, row) == kBlack, wanted) << "pixel " << column << ", " << row;
        }
}

std::vector<std::string> FamiliesListed() {
    std::vector<std::string> names;
    SurfaceContext dc(1, 1);
    EnumFontFamiliesA(
        dc, nullptr,
        [](const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
            reinterpret_cast<std::vector<std::string>*>(data)->push_back(font->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&names));
    return names;
}

bool Listed(const std::string& family) {
    const auto names = FamiliesListed();
    return std::find(names.begin(), names.end(), family) != names.end();
}

TEST(PrivateFont, IsFoundByItsFamilyOnlyWhileAdded) {
    const BitmapFontFile file(UnicodeBitmapFont());
    const std::string path = file.path.string();
    const RemovedAtEnd added{path};
    {
        const Font font(FontArguments{"Typoran Test Bitmap"});
        EXPECT_TRUE(platform::ResolutionOf(font.get()).substitute);
    }
    EXPECT_FALSE(Listed("Typoran Test Bitmap"));

    ASSERT_EQ(AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr), 1);
    ASSERT_EQ(AddFontResourceExA(path.c_str(), FR_PRIVATE, nullptr), 1) << "a second count";
    {
        const Font font(FontArguments{"typoran test bitmap"});
        const auto resolution = platform::ResolutionOf(font.get());
        EXPECT_FALSE(resolution.substitute);
        EXPECT_TRUE(resolution.privateFont);
        EXPECT_EQ(resolution.family, "Typoran Test Bitmap");
        EXPECT_EQ(resolution.file, path);
        EXPECT_EQ(resolution.strikeHeight, 16);
        EXPECT_EQ(resolution.strikeAscent, 14);
    }
    EXPECT_TRUE(Listed("Typoran Test Bitmap"));
    EXPECT_EQ(platform::PrivateFontFamilies(path.c_str()), std::vector<std::string>{"Typoran Test Bitmap"});

    EXPECT_TRUE(RemoveFontResourceExA(path.c_str(), FR_PRIVATE, nullptr));
    {
        const Font font(FontArguments{"Typoran Test Bitmap"});
        EXPECT_FALSE(platform::ResolutionOf(font.get()).substitute) << "one count is left";
    }
    EXPECT_TRUE(RemoveFontResourceExA(path.c_str(), FR_PRIVATE, nullptr));
    {
        const Font font(FontArguments{"Typoran Test Bitmap"});
        EXPECT_TRUE(platform::ResolutionOf(font.get()).substitute);
    }
    EXPECT_FALSE(Listed("Typoran Test Bitmap"));
    EXPECT_FALSE(RemoveFontResourceExA(path.c_str(), FR_PRIVATE, nullptr));
    EXPECT_TRUE(platform::PrivateFontFamilies(path.c_str()).empty());
}

TEST(PrivateFont, IsRefusedForWhatIsNoFontOrNotPrivate) {
    TempDirectory dir;
    WriteText(dir / "notes.ttf", "not a font at all\n");
    WriteText(dir / "empty.bdf", "");
    const std::string font = (dir / "font.bdf").string();
    WriteText(font, BdfText(UnicodeBitmapFont()));
    const std::string missing = (dir / "missing.ttf").string(), notes = (dir / "notes.ttf").string(),
                      empty = (dir / "empty.bdf").string(), directory = dir.path().string();
    int reserved = 0;
    const struct {
        const char* what;
        const char* path;
        DWORD flags;
        void* reserved;
    } cases[] = {
        {"a missing file", missing.c_str(), FR_PRIVATE, nullptr},
        {"a text file", notes.c_str(), FR_PRIVATE, nullptr},
        {"an empty file", empty.c_str(), FR_PRIVATE, nullptr},
        {"a directory", directory.c_str(), FR_PRIVATE, nullptr},
        {"no path", nullptr, FR_PRIVATE, nullptr},
        {"not private", font.c_str(), 0, nullptr},
        {"not enumerated only", font.c_str(), FR_NOT_ENUM, nullptr},
        {"an unknown flag", font.c_str(), FR_PRIVATE | 0x100, nullptr},
        {"reserved not null", font.c_str(), FR_PRIVATE, &reserved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AddFontResourceExA(c.path, c.flags, c.reserved), 0);
    }
    const Font substitute(FontArguments{"Typoran Test Bitmap"});
    EXPECT_TRUE(platform::ResolutionOf(substitute.get()).substitute) << "nothing was added";
}

TEST(PrivateFont, NotEnumeratedWhenAddedSo) {
    const BitmapFontFile file(UnicodeBitmapFont());
    const RemovedAtEnd added{file.path.string(), FR_PRIVATE | FR_NOT_ENUM};
    ASSERT_EQ(AddFontResourceExA(file.path.c_str(), FR_PRIVATE | FR_NOT_ENUM, nullptr), 1);
    EXPECT_FALSE(Listed("Typoran Test Bitmap"));
    const Font font(FontArguments{"Typoran Test Bitmap"});
    EXPECT_FALSE(platform::ResolutionOf(font.get()).substitute) << "but found by name";
    EXPECT_TRUE(RemoveFontResourceExA(file.path.c_str(), FR_PRIVATE | FR_NOT_ENUM, nullptr));
}

TEST(PrivateFont, ACopyOfAnInstalledFontComesFirstAndDrawsTheSame) {
    TempDirectory dir;
    const fs::path copy = dir / "copy.ttf";
    fs::copy_file("/usr/share/fonts/truetype/nanum/NanumGothic.ttf", copy);
    const std::string text = "가힣Agj09";
    std::vector<COLORREF> installed;
    {
        SurfaceContext dc(200, 30);
        const Font font(FontArguments{"NanumGothic"});
        ASSERT_NE(platform::ResolutionOf(font.get()).file, copy.string());
        ASSERT_TRUE(DrawText(dc, font.get(), 1, 2, text));
        installed = Pixels(dc);
    }
    const RemovedAtEnd added{copy.string()};
    ASSERT_EQ(AddFontResourceExA(copy.c_str(), FR_PRIVATE, nullptr), 1);
    SurfaceContext dc(200, 30);
    const Font font(FontArguments{"NanumGothic"});
    const auto resolution = platform::ResolutionOf(font.get());
    EXPECT_EQ(resolution.file, copy.string());
    EXPECT_EQ(resolution.strikeHeight, 0) << "an outline font";
    ASSERT_TRUE(DrawText(dc, font.get(), 1, 2, text));
    EXPECT_EQ(Pixels(dc), installed);
}

TEST(BitmapFont, IsDrawnFromItsStrikeUnscaledAtAnyHeightAndWeight) {
    const BitmapFontFile file(UnicodeBitmapFont());
    const RemovedAtEnd added{file.path.string()};
    ASSERT_EQ(AddFontResourceExA(file.path.c_str(), FR_PRIVATE, nullptr), 1);
    const struct {
        int height;
        int weight;
    } cases[] = {{16, FW_NORMAL}, {24, FW_NORMAL}, {24, FW_BOLD}, {10, FW_NORMAL}, {-16, FW_NORMAL}, {40, FW_BOLD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", weight " << c.weight);
        const Font font(FontArguments{"Typoran Test Bitmap", c.height, c.weight});
        SurfaceContext dc(40, 40);
        ASSERT_TRUE(DrawText(dc, font.get(), 3, 5, "A"));
        // The glyph's top row is the strike's ascent above its baseline,
        // which lies the strike's ascent below the cell's top.
        ExpectInkIs(dc, 3, 5, kBlockA);
    }
}

TEST(KsX1001, CodesAreTheCodePageBytesBothInA1ToFEMinus8080) {
    const struct {
        char32_t codePoint;
        std::uint16_t code;
    } cases[] = {
        {0xAC00, 0x3021},  // 가: B0 A1
        {0xD79D, 0x487E},  // 힝: C8 FE, the last syllable of the set
        {0xD7A3, 0},       // 힣: C6 52
        {0xAC01, 0x3022},  // 각: B0 A2
        {0x3000, 0x2121},  // the ideographic space: A1 A1
        {0xAC02, 0},       // 갂: 81 41, one of the syllables code page 949 adds
        {'A', 0},          // ASCII: one byte
        {0x0E01, 0},       // Thai: not in code page 949
        {0x1F600, 0},      // beyond the Basic Multilingual Plane
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::KsX1001Code(c.codePoint), c.code) << std::hex << unsigned(c.codePoint);
    int syllables = 0;
    for (char32_t u = 0xAC00; u <= 0xD7A3; ++u) syllables += platform::KsX1001Code(u) != 0;
    EXPECT_EQ(syllables, 2350);
}

TEST(KsX1001, ABitmapFontIsReadThroughItsCode) {
    BdfFont ksc;
    ksc.family = "Typoran Test Korean";
    ksc.registry = "KSC5601.1987";
    ksc.encoding = "0";
    // 0x3021 is 가's code; were it read as a code point it would be U+3021.
    // 0x00C1 is 갂's bytes 81 41 minus 0x8080, which is no code of the set.
    ksc.glyphs = {{0x3021, kBlockA}, {0x00C1, kBlockB}};
    const BitmapFontFile file(ksc);
    const RemovedAtEnd added{file.path.string()};
    ASSERT_EQ(AddFontResourceExA(file.path.c_str(), FR_PRIVATE, nullptr), 1);
    const Font font(FontArguments{"Typoran Test Korean"});
    {
        SurfaceContext dc(40, 40);
        ASSERT_TRUE(DrawText(dc, font.get(), 2, 3, "가"));
        ExpectInkIs(dc, 2, 3, kBlockA);
    }
    EXPECT_EQ(platform::FamilyDrawing(font.get(), 0xAC00), "Typoran Test Korean");
    EXPECT_NE(platform::FamilyDrawing(font.get(), 0x3021), "Typoran Test Korean");
    EXPECT_NE(platform::FamilyDrawing(font.get(), 0xAC02), "Typoran Test Korean");
}

TEST(KsX1001, BaekmukGulimDrawsItsCommonSyllablesOnly) {
    ASSERT_TRUE(fs::exists(kBaekmukGulim)) << "xfonts-baekmuk is installed by build.sh";
    const RemovedAtEnd added{kBaekmukGulim};
    ASSERT_EQ(AddFontResourceExA(kBaekmukGulim, FR_PRIVATE, nullptr), 1);
    EXPECT_EQ(platform::PrivateFontFamilies(kBaekmukGulim), std::vector<std::string>{"Gulim"});
    const Font font(FontArguments{"Gulim", 24, FW_BOLD});
    const auto resolution = platform::ResolutionOf(font.get());
    EXPECT_FALSE(resolution.substitute);
    EXPECT_EQ(resolution.strikeHeight, 23);
    EXPECT_EQ(resolution.strikeAscent, 19);
    int drawnByGulim = 0;
    for (char32_t u = 0xAC00; u <= 0xD7A3; ++u) drawnByGulim += platform::FamilyDrawing(font.get(), u) == "Gulim";
    EXPECT_EQ(drawnByGulim, 2350);
    SurfaceContext dc(30, 30);
    ASSERT_TRUE(DrawText(dc, font.get(), 0, 0, "가"));
    EXPECT_TRUE(ExtentOf(dc, kBlack));
}

TEST(TextOutW, DrawsAsTextOutADoesAndBeyondCodePage949) {
    const Font font(FontArguments{"NanumGothic"});
    const struct {
        std::string bytes;  // code page 949
        std::u16string units;
    } cases[] = {
        {Cp949("가힣 Ag"), u"가힣 Ag"},
        {std::string("A\0B", 3), std::u16string(u"A\0B", 3)},  // a zero draws nothing
    };
    for (const auto& c : cases) {
        SurfaceContext narrow(120, 30), wide(120, 30);
        HGDIOBJ previous = SelectObject(narrow, font.get());
        ASSERT_TRUE(TextOutA(narrow, 2, 3, c.bytes.data(), int(c.bytes.size())));
        SelectObject(narrow, previous);
        previous = SelectObject(wide, font.get());
        ASSERT_TRUE(TextOutW(wide, 2, 3, c.units.data(), int(c.units.size())));
        SelectObject(wide, previous);
        EXPECT_EQ(Pixels(wide), Pixels(narrow));
    }

    // Code page 949 has neither the Arabic alef, which a fallback face of
    // the configuration draws, nor the Thai ko kai, which no face has and
    // so draws as the missing-glyph box.
    for (const char16_t unit : {u'\u0627', u'\u0E01'}) {
        SurfaceContext dc(40, 30);
        HGDIOBJ previous = SelectObject(dc, font.get());
        ASSERT_TRUE(TextOutW(dc, 2, 3, &unit, 1));
        SelectObject(dc, previous);
        EXPECT_TRUE(ExtentOf(dc, kBlack)) << std::hex << unsigned(unit);
    }
    EXPECT_EQ(platform::FamilyDrawing(font.get(), 0x0627), "DejaVu Sans");
    SurfaceContext dc(10, 10);
    EXPECT_FALSE(TextOutW(nullptr, 0, 0, u"A", 1));
    EXPECT_FALSE(TextOutW(dc, 0, 0, nullptr, 1));
    EXPECT_TRUE(TextOutW(dc, 0, 0, nullptr, 0));
}

TEST(PixelSize, GivesTheEmInPixelsAndCentresTheTypographicBoxInTheCell) {
    // An em of 16 pixels draws the glyphs of an em height of 16 (a font
    // height of -16), only moved down: the cell stays 24 rows and the
    // face's ascender-to-descender box is centred in it.
    const std::string text = "가Agj";
    const Font emFont(FontArguments{"NanumGothic", -16});
    const Font cellFont(FontArguments{"NanumGothic", 24});
    const auto inkAt = [&](HFONT font, int y, const platform::RenderingChoices& choices) {
        const platform::TextRendering rendering{choices};
        SurfaceContext dc(120, 60);
        EXPECT_TRUE(DrawText(dc, font, 2, y, text, &rendering));
        std::vector<COLORREF> pixels = Pixels(dc);
        for (COLORREF& pixel : pixels)
            if (pixel != kBlack) pixel = kWhite;
        return pixels;
    };
    platform::RenderingChoices em16;
    em16.pixelSize = 16;
    const platform::TypographicBox box = platform::ResolutionOf(cellFont.get()).typographicBox;
    ASSERT_GT(box.unitsPerEm, 0);
    const platform::PixelSizePlacement placement = platform::PlaceAtPixelSize(box, 24, 16);
    EXPECT_TRUE(placement.fits);
    const std::vector<COLORREF> placed = inkAt(cellFont.get(), 20, em16);
    int matches = 0;
    for (int y = 0; y < 40; ++y) matches += inkAt(emFont.get(), y, {}) == placed;
    EXPECT_EQ(matches, 1);
}

TEST(PixelSize, KeepsTheEmBoxOfACjkFaceInsideTheCell) {
    // Noto Sans CJK KR's typographic box is its em: at every em up to the
    // cell no ink of the syllables leaves the 24 rows (its usWinAscent
    // put their bottom below the cell); above it the box is top-aligned,
    // the top kept and the descender cut.
    const Font font(FontArguments{"Noto Sans CJK KR", 24});
    const platform::TypographicBox box = platform::ResolutionOf(font.get()).typographicBox;
    EXPECT_EQ(box.ascent + box.descent, box.unitsPerEm);
    for (const int pixelSize : {16, 21, 24, 28}) {
        SCOPED_TRACE(pixelSize);
        platform::TextRendering rendering;
        rendering.choices.pixelSize = pixelSize;
        const platform::PixelSizePlacement placement = platform::PlaceAtPixelSize(box, 24, pixelSize);
        EXPECT_EQ(placement.fits, pixelSize <= 24);
        SurfaceContext dc(200, 60);
        ASSERT_TRUE(DrawText(dc, font.get(), 2, 10, "뷁쀍똥휃읊", &rendering));
        const auto ink = ExtentOf(dc, kBlack);
        ASSERT_TRUE(ink);
        EXPECT_GE(ink->top, 10);
        if (placement.fits) {
            EXPECT_LE(ink->bottom, 10 + 23);
            // Centred: the margins above and below the ink differ by little.
            EXPECT_LE(std::abs((ink->top - 10) - (10 + 23 - ink->bottom)), 2);
        } else {
            EXPECT_LE(ink->top - 10, 1) << "top-aligned";
        }
    }
}

}  // namespace
}  // namespace typoran
