// kvfont make beyond the dialog: a font file used without installing it,
// any range, on top of any font file, and no silent blanks; run as a user
// runs it over the fonts of the test configuration, font files outside it
// and small fonts written by the tests.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

#include "codepoints/CodePointRange.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "platform/gdi/FontFiles.h"
#include "platform/gdi/KsX1001.h"
#include "platform/gdi/ThreadFaces.h"
#include "tests/cli/KvfontRunner.h"
#include "tests/support/BdfFont.h"
#include "tests/support/TinyTrueType.h"

namespace typoran::cli {
namespace {

namespace fs = std::filesystem;
using testing_support::BdfFont;
using testing_support::BdfText;

// The tests open these files by absolute path, so each must be installed exactly there.
// NanumGothic and its bold are separate files, which lets one case ask for a weight the file lacks
// and another for the weight it has.
const char kNanumGothic[] = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
const char kNanumGothicBold[] = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
const char kNotoCjkBold[] = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const char kBaekmukGulim[] = "/usr/share/fonts/X11/75dpi/gulim24.pcf.gz";

// A failed read is recorded with EXPECT, which does not end the calling test, and comes back as
// null. Callers therefore check the pointer with ASSERT_TRUE before they dereference it. The
// failure text is only evaluated when the expectation fails, so a good read never asks for it.
std::unique_ptr<FontImage> Read(const fs::path& path) {
    auto image = ReadFontImageFile(path);
    EXPECT_TRUE(image) << image.failure().message;
    return image ? std::move(*image) : nullptr;
}

// A character counts as changed when its pixels or its width differ, so a run that altered only
// the width is caught too.
bool Differs(const FontImage& a, const FontImage& b, CodePoint cp) {
    return a.Cell(cp) != b.Cell(cp) || a.Width(cp) != b.Width(cp);
}

// The code points where `image` differs from `other` that `inside` does not hold.
int DifferencesOutside(const FontImage& image, const FontImage& other, const std::function<bool(CodePoint)>& inside) {
    int count = 0;
    // The predicate is asked first, so code points it holds are not compared at all. Each
    // remaining difference adds 1 through the bool, and a result of 0 means the two images agree
    // everywhere outside the set.
    for (unsigned u = 0; u < kCodePointCount; ++u)
        count += !inside(CodePoint(u)) && Differs(image, other, CodePoint(u));
    return count;
}

TEST(KvfontFontFile, AFileFontconfigDoesNotKnowMakesTheFileOfItsInstalledFace) {
    TempDirectory dir;
    // The bold file is the one copied because --face without --weight is expected to take the bold
    // of an installed face. A copy of the regular file would give other bytes than installed.FNT.
    fs::copy_file(kNanumGothicBold, dir / "copy.ttf");
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "-o", "installed.FNT"}, dir.path()).status, 0);
    // The number of workers may only change how the work is divided, so one and four must both
    // give the bytes of the installed face. Neither run has -o: the file is named after the face,
    // and the second run replaces that of the first.
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(testing::Message() << jobs << " workers");
        const Outcome made = Kvfont({"make", "--font-file", "copy.ttf", "--jobs", jobs}, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        // The command gets the relative name copy.ttf, while the report is expected to show the
        // full path, next to the face name read from the file.
        EXPECT_NE(made.out.find("face: NanumGothic (" + (dir / "copy.ttf").string() + ")"), std::string::npos)
            << made.out;
        // Comparing inside EXPECT_TRUE, not with EXPECT_EQ, keeps a mismatch from printing the
        // contents of two binary files.
        EXPECT_TRUE(ReadWholeFile(dir / "KVFONT(NanumGothic).FNT") == ReadWholeFile(dir / "installed.FNT"));
    }
}

// A font file is drawn at its own weight unless --weight is given; bold
// asked of a regular-only file is emboldened, and the report says so.
TEST(KvfontFontFile, IsDrawnAtItsOwnWeightUnlessTold) {
    // The rows cover a regular file left alone, the same file forced to bold, and a bold file left
    // alone. Only the second needs emboldening, since the third already holds the weight it is
    // drawn at.
    const struct {
        const char* file;
        const char* weight;  // --weight, or null
        const char* drawn;
        bool synthesized;
    } cases[] = {
        {kNanumGothic, nullptr, "normal", false},
        {kNanumGothic, "bold", "bold", true},
        {kNanumGothicBold, nullptr, "bold", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " --weight " << (c.weight ? c.weight : "(none)"));
        TempDirectory dir;
        std::vector<std::string> args{"make", "--font-file", c.file, "--ascii", "-o", "made.FNT", "--report", "r.json"};
        if (c.weight != nullptr) args.insert(args.end(), {"--weight", c.weight});
        const Outcome made = Kvfont(args, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        const auto json = nlohmann::json::parse(ReadText(dir / "r.json"));
        EXPECT_EQ(json["weight"], c.drawn);
        EXPECT_EQ(json["weightSynthesized"], c.synthesized);
        // For the second row this looks for "weight: bold, synthesized", and for the third
        // "weight: bold, the face's own". The text must therefore tell the two ways of getting
        // bold apart, as the JSON does.
        EXPECT_NE(made.out.find(std::string("weight: ") + c.drawn +
                                (c.synthesized ? ", synthesized" : ", the face's own")),
                  std::string::npos)
            << made.out;
        // The second run names the weight the first one reported. Equal bytes show that leaving
        // --weight out and asking for the file's own weight lead to the same drawing, not merely
        // to the same word in the report.
        const Outcome told =
            Kvfont({"make", "--font-file", c.file, "--ascii", "-o", "told.FNT", "--weight", c.drawn}, dir.path());
        ASSERT_EQ(told.status, 0) << told.err;
        EXPECT_TRUE(ReadWholeFile(dir / "made.FNT") == ReadWholeFile(dir / "told.FNT"));
    }
}

TEST(KvfontFontFile, AFaceOfACollectionIsChosenByItsIndex) {
    TempDirectory dir;
    ASSERT_EQ(Kvfont({"make", "--face", "Noto Sans CJK KR", "--ascii", "-o", "installed.FNT"}, dir.path()).status, 0);
    // Indexes count from 0, so 1 is the second face of the collection. With no -o the output is
    // named after the chosen face, so a wrong index would miss the file name read below as well as
    // the pixels.
    const Outcome made = Kvfont({"make", "--font-file", kNotoCjkBold, "--face-index", "1", "--ascii"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(ReadWholeFile(dir / "KVFONT(Noto Sans CJK KR).FNT") == ReadWholeFile(dir / "installed.FNT"));
}

TEST(KvfontFontFile, BaekmukGulimGivesItsCommonSyllablesPixelForPixel) {
    ASSERT_TRUE(fs::exists(kBaekmukGulim)) << "xfonts-baekmuk is installed by build.sh";
    TempDirectory dir;
    const Outcome made = Kvfont({"make", "--font-file", kBaekmukGulim, "--hangul", "--report", "r.json"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("bitmap strike: 23 pixels high, baseline 19"), std::string::npos) << made.out;
    // There are 11172 Hangul syllables from U+AC00 to U+D7A3, and the face holds the 2,350 common
    // ones: 11172 - 2350 = 8822.
    EXPECT_NE(made.out.find("characters the face lacks: 8822 of 11172"), std::string::npos) << made.out;
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir / "r.json"))["strike"],
              nlohmann::json::parse(R"({"height": 23, "ascent": 19})"));
    const auto image = Read(dir / "KVFONT(Gulim).FNT");
    ASSERT_TRUE(image);

    // Each of the 2,350 syllables is the strike's bitmap, placed on the
    // baseline 19 rows below the cell's top, nothing more or less.
    platform::ThreadFace* face = platform::FaceOnThisThread(platform::FontFile::Named(kBaekmukGulim, 0));
    // The expected cells are built here straight from FreeType, without going through the command,
    // so the test does not compare the converter with itself.
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(face->SetSize(0));
    int compared = 0;
    for (CodePoint cp = 0xAC00; cp <= 0xD7A3; ++cp) {
        // A code of 0 marks a syllable outside the common 2,350. The face has no glyph for it, so
        // there is no strike bitmap to compare its cell with.
        if (platform::KsX1001Code(cp) == 0) continue;
        const FT_UInt glyph = face->GlyphIndex(cp);
        ASSERT_NE(glyph, 0u) << std::hex << unsigned(cp);
        ASSERT_EQ(FT_Load_Glyph(face->face(), glyph, FT_LOAD_DEFAULT), 0);
        const FT_GlyphSlot slot = face->face()->glyph;
        // The cell starts without ink and gets only the strike's pixels, so an extra pixel in the
        // converted cell fails the comparison just as a lost one does.
        GlyphCell expected{};
        for (unsigned row = 0; row < slot->bitmap.rows; ++row)
            for (unsigned column = 0; column < slot->bitmap.width; ++column) {
                // The bitmap holds one bit per pixel, leftmost pixel in the highest bit, and each
                // row starts pitch bytes after the one before. Column 10, for example, is in byte
                // 1 of its row under the mask 0x80 >> 2, which is 0x20.
                const unsigned char byte = slot->bitmap.buffer[row * unsigned(slot->bitmap.pitch) + column / 8];
                // FreeType gives bitmap_top as the distance from the baseline up to the bitmap's
                // first row, while cell rows count downwards. With the baseline at 19, a glyph
                // whose bitmap_top is 18 starts at y = 19 - 18 + 0 = 1.
                const int x = slot->bitmap_left + int(column), y = 19 - slot->bitmap_top + int(row);
                // Ink that falls outside the cell is dropped from the expected picture, and the
                // bounds have to be checked before SetPixel is given the position.
                if ((byte & (0x80 >> (column % 8))) && x >= 0 && x < kGlyphSize && y >= 0 && y < kGlyphSize)
                    expected.SetPixel(x, y, true);
            }
        ASSERT_TRUE(image->Cell(cp) == expected) << std::hex << unsigned(cp);
        ++compared;
    }
    // The count guards the loop itself: if KsX1001Code returned 0 for too many syllables, the
    // comparisons would pass by being skipped.
    EXPECT_EQ(compared, 2350);
}

TEST(KvfontRange, ConvertsOnlyThoseCellsAndWidths) {
    TempDirectory dir;
    // The second range lies inside the first: its character is converted once.
    const std::vector<std::string> args{"make",   "--face", "Noto Sans CJK KR", "--range", "U+3040-U+309F", "--range",
                                        "U+3041", "-o",     "kana.FNT"};
    const Outcome made = Kvfont(args, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    // Three chunks of characters take three workers, and that is no shortage.
    EXPECT_EQ(made.err, "");
    // U+3040 to U+309F is 0x60 = 96 characters. Had U+3041 from the second range been counted
    // again, the total would be 97.
    EXPECT_NE(made.out.find("characters the face lacks: 3 of 96"), std::string::npos) << made.out;
    const auto image = Read(dir / "kana.FNT");
    ASSERT_TRUE(image);
    const auto inRange = [](CodePoint cp) { return cp >= 0x3040 && cp <= 0x309F; };
    // This shows only that nothing outside the range was touched. It would also hold for a file
    // equal to the base, so the next checks look at a character inside the range.
    EXPECT_EQ(DifferencesOutside(*image, BaseFontImage(), inRange), 0);
    // あ is drawn and measured as a letter: its rightmost ink column plus two.
    EXPECT_FALSE(image->Cell(0x3042).IsEmpty());
    // Columns count from 0, so a glyph whose last ink is in column 19 covers 20 columns and gets
    // the width 21, which leaves one blank column after it.
    EXPECT_EQ(image->Width(0x3042), image->Cell(0x3042).RightmostInkColumn() + 2);

    // With --widths keep the widths stay the base's.
    ASSERT_EQ(Kvfont({"make", "--face", "Noto Sans CJK KR", "--range", "U+3040-U+309F", "--widths", "keep", "-o",
                      "kept.FNT"},
                     dir.path())
                  .status,
              0);
    const auto kept = Read(dir / "kept.FNT");
    ASSERT_TRUE(kept);
    for (CodePoint cp = 0x3040; cp <= 0x309F; ++cp) ASSERT_EQ(kept->Width(cp), BaseFontImage().Width(cp));
    // Keeping the widths must not change the drawing: the cell is the same one as in the run that
    // measured the widths.
    EXPECT_TRUE(kept->Cell(0x3042) == image->Cell(0x3042));
}

// U+3097 is unassigned, but this face draws it (a newer Unicode, or a
// face's own use): what the face itself draws is kept.
BdfFont FaceWithAnUnassignedGlyph() {
    BdfFont font;
    font.family = "Typoran Unassigned";
    // Each of the 16 rows is four pixels wide with ink in columns 0 and 3. The test that converts
    // this glyph recognizes it by its rightmost ink column, 3.
    font.glyphs.push_back({0x3097, std::vector<std::string>(16, "#..#")});
    font.glyphs.push_back({'A', std::vector<std::string>(16, "#...#")});
    return font;
}

TEST(KvfontBitmapFont, ItsStrikeIsTakenPixelForPixelWhateverTheRendering) {
    // Strokes a pixel apart, which the legible rendering of an outline would
    // judge: a strike has no outline to keep, and is taken as it is.
    TempDirectory dir;
    BdfFont font;
    font.family = "Typoran Striped";
    font.glyphs.push_back({'A', std::vector<std::string>(16, "#.#.#")});
    WriteText(dir / "striped.bdf", BdfText(font));
    // Returns the bytes of the file made with one extra option, or with none when the option is
    // empty. The status is checked with EXPECT because ASSERT returns without a value, which a
    // lambda that returns the bytes cannot do.
    const auto made = [&](const std::string& option, const char* file) {
        std::vector<std::string> args{"make", "--font-file", "striped.bdf", "--range", "U+0041", "-o", file};
        if (!option.empty()) args.push_back(option);
        EXPECT_EQ(Kvfont(args, dir.path()).status, 0) << Describe(args);
        return ReadWholeFile(dir / file);
    };
    const auto byDefault = made("", "default.FNT");
    EXPECT_TRUE(byDefault == made("--plain", "plain.FNT"));
    EXPECT_TRUE(byDefault == made("--legible", "legible.FNT"));
    const auto image = Read(dir / "default.FNT");
    ASSERT_TRUE(image);
    // Columns 0, 2 and 4 hold ink and columns 1 and 3 do not, as in the pattern #.#.# given above.
    // A rendering that moved or merged the strokes would change one of these five pixels.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image->Cell('A').Pixel(x, 10), x % 2 == 0) << x;
}

TEST(KvfontRange, WhatNoFaceShouldDrawAndTheFaceLacksKeepsTheStartingGlyph) {
    TempDirectory dir;
    WriteText(dir / "unassigned.bdf", BdfText(FaceWithAnUnassignedGlyph()));
    std::vector<std::string> controls;
    // These are the 33 characters from U+007F to U+009F, named in ascending order because the
    // report's list is compared element by element.
    for (CodePoint cp = 0x7F; cp <= 0x9F; ++cp) controls.push_back(CodePointName(cp));
    // The second list is the exact content expected in the report's "skipped" array. It must not
    // be empty, since its first name is used to build the expected output line.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> skipped;
    } cases[] = {
        // Unassigned kana, which a fallback face would draw as a box.
        {{"--face", "NanumGothic", "--range", "U+3040-U+30FF"}, {"U+3040", "U+3097", "U+3098"}},
        // NanumGothic has U+0000-U+001F (blank), but no face should draw the others.
        {{"--face", "NanumGothic", "--range", "U+0000-U+001F", "--range", "U+007F-U+009F"}, controls},
        {{"--face", "NanumGothic", "--range", "U+007F-U+009F", "--missing", "fallback"}, controls},
        {{"--face", "NanumGothic", "--range", "U+FFF0-U+FFFF"},
         {"U+FFF0", "U+FFF1", "U+FFF2", "U+FFF3", "U+FFF4", "U+FFF5", "U+FFF6", "U+FFF7", "U+FFF8", "U+FFFE",
          "U+FFFF"}},
        // Last: its file is looked at below.
        {{"--font-file", "unassigned.bdf", "--range", "U+3096-U+3098", "--missing", "base"}, {"U+3098"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"make", "-o", "made.FNT", "--report", "made.json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(Describe(args));
        const Outcome made = Kvfont(args, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        const auto json = nlohmann::json::parse(ReadText(dir / "made.json"));
        EXPECT_EQ(json["skipped"], c.skipped);
        // A character kept because no face should draw it must not be reported as lacking as well,
        // or it would be counted under two headings.
        for (const auto& entry : json["lacking"])
            for (const auto& cp : entry["codePoints"])
                EXPECT_EQ(std::find(c.skipped.begin(), c.skipped.end(), cp), c.skipped.end()) << cp;
        const auto image = Read(dir / "made.FNT");
        ASSERT_TRUE(image);
        for (const std::string& name : c.skipped) {
            const CodePoint cp = ParseCodePoint(name).value();
            // The report alone is not enough: both the cell and the width of every skipped
            // character must still be those of the built-in base.
            EXPECT_FALSE(Differs(*image, BaseFontImage(), cp)) << name;
        }
        // For the first case the line starts with 3 and its list with U+3040. Only the first name
        // is checked here, as the whole list was compared in the JSON.
        EXPECT_NE(made.out.find(std::to_string(c.skipped.size()) +
                                " drawn by no face and kept from the starting file (unassigned, controls or "
                                "noncharacters): " +
                                c.skipped.front()),
                  std::string::npos)
            << made.out;
    }
    // The face's own glyph for U+3097 is drawn.
    const auto image = Read(dir / "made.FNT");
    ASSERT_TRUE(image);
    // Column 3 is the last ink of the #..# rows, so the cell holds the face's glyph. U+3098, in
    // the same range but absent from the face, was checked above to keep the base's.
    EXPECT_EQ(image->Cell(0x3097).RightmostInkColumn(), 3);
}

TEST(KvfontBase, TwoCommandsLayerOneFacesHangulUnderAnothersLetters) {
    TempDirectory dir;
    // The same Hangul file is made twice because the layering step below overwrites mine.FNT. The
    // untouched hangul.FNT remains as the reference for what the first layer looked like.
    ASSERT_EQ(Kvfont({"make", "--face", "NanumMyeongjo", "--hangul", "-o", "mine.FNT"}, dir.path()).status, 0);
    ASSERT_EQ(Kvfont({"make", "--face", "NanumMyeongjo", "--hangul", "-o", "hangul.FNT"}, dir.path()).status, 0);
    ASSERT_EQ(Kvfont({"make", "--face", "DejaVu Sans", "--ascii", "-o", "letters.FNT"}, dir.path()).status, 0);
    // The base and the output are the same file, so the command has to read all it needs from
    // mine.FNT before replacing it.
    const Outcome layered =
        Kvfont({"make", "--base", "mine.FNT", "--face", "DejaVu Sans", "--ascii", "-o", "mine.FNT"}, dir.path());
    ASSERT_EQ(layered.status, 0) << layered.err;
    EXPECT_NE(layered.out.find("started from: mine.FNT"), std::string::npos) << layered.out;
    const auto mine = Read(dir / "mine.FNT"), hangul = Read(dir / "hangul.FNT"), letters = Read(dir / "letters.FNT");
    ASSERT_TRUE(mine && hangul && letters);
    const auto isLetterOrDigit = [](CodePoint cp) {
        return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9');
    };
    EXPECT_EQ(DifferencesOutside(*mine, *hangul, isLetterOrDigit), 0) << "the Hangul and the rest of the first";
    // With the predicate reversed, only letters and digits are compared, this time with the second
    // face. Together with the check before it, every code point of the layered file is traced to
    // one of the two sources.
    EXPECT_EQ(DifferencesOutside(*mine, *letters, [&](CodePoint cp) { return !isLetterOrDigit(cp); }), 0)
        << "the letters of the second";
    // The exact listing also shows that writing over the base left no temporary file in the
    // directory.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"hangul.FNT", "letters.FNT", "mine.FNT"}));
}

// An outline face that has A-Z but maps B to a glyph without ink, as
// display faces that draw only some characters do. (A bitmap face's glyph
// without ink is a blank it holds on purpose: MakeFontTest.)
std::vector<unsigned char> LettersWithBlankB() {
    std::vector<testing_support::TinyGlyph> glyphs;
    for (char32_t c = 'A'; c <= 'Z'; ++c) {
        std::vector<testing_support::TinyContour> contours;
        // B is still added to the font below, with an advance but no contours. That makes it a
        // character the face has and draws empty, which is a different case from one it lacks.
        if (c != 'B') contours.push_back(testing_support::TinyRectangle(200, 0, 1000, 1600));
        glyphs.push_back({c, contours, 1200});
    }
    const auto font = testing_support::TinyTrueType::Make("Typoran Blank B", 2400, 1900, 500, glyphs);
    return {font.begin(), font.end()};
}

TEST(KvfontMissing, NoCharacterComesOutBlankButWithMissingAsDrawn) {
    TempDirectory dir;
    testing_support::WriteWholeFile(dir / "blank-b.ttf", LettersWithBlankB());
    const auto blankB = [](const FontImage& image) { return image.Cell('B').IsEmpty(); };
    // Both spellings must leave characters as the face draws them, so they share one set of
    // expectations.
    for (const char* asDrawn : {"--as-dialog", "--missing=as-drawn"}) {
        SCOPED_TRACE(asDrawn);
        const Outcome made =
            Kvfont({"make", "--font-file", "blank-b.ttf", "--ascii", asDrawn, "-o", "plain.FNT"}, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_NE(made.out.find("characters the face draws without ink: 1: U+0042 B"), std::string::npos) << made.out;
        EXPECT_NE(made.out.find("--missing base"), std::string::npos) << "the report suggests the options";
        // The first line after the file's name tells the blank and the
        // lower-case letters and digits the face lacks, drawn by another.
        EXPECT_TRUE(
            made.out.starts_with("plain.FNT\nwarning: 37 of 62 converted characters are missing in Typoran "
                                 "Blank B (lacked or drawn empty): 36 drawn by "))
            << made.out;
        EXPECT_NE(made.out.find(", 1 left blank\nface: "), std::string::npos) << made.out;
        const auto image = Read(dir / "plain.FNT");
        ASSERT_TRUE(image);
        EXPECT_TRUE(blankB(*image)) << "as the dialog";
    }
    {
        const Outcome made = Kvfont({"make", "--font-file", "blank-b.ttf", "--ascii", "--missing", "base", "-o",
                                     "base.FNT", "--report", "base.json"},
                                    dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        const auto image = Read(dir / "base.FNT");
        ASSERT_TRUE(image);
        // B, the lower-case letters and the digits (which the face lacks) keep the base's.
        for (CodePoint cp : {CodePoint('B'), CodePoint('a'), CodePoint('z'), CodePoint('5')})
            EXPECT_FALSE(Differs(*image, BaseFontImage(), cp)) << char(cp);
        // Without this check a file equal to the base would pass: A must come from the face, as it
        // has ink there.
        EXPECT_TRUE(Differs(*image, BaseFontImage(), 'A'));
        const auto missing = nlohmann::json::parse(ReadText(dir / "base.json"))["missing"];
        EXPECT_EQ(missing["treatment"], "base") << missing;
        EXPECT_EQ(missing["drawnEmpty"], nlohmann::json::array({"U+0042"})) << missing;
        // This stops the test before element 0 of a const array is read, which nlohmann::json does
        // not check for an empty one.
        ASSERT_FALSE(missing["keptFromBase"].empty()) << missing;
        // The list runs in code point order, so the digit 0 comes before B, although B is the only
        // one of them the face maps.
        EXPECT_EQ(missing["keptFromBase"][0], "U+0030") << missing;
    }
    // --missing fallback is the default.
    for (const std::vector<std::string>& missing :
         {std::vector<std::string>{"--missing", "fallback"}, std::vector<std::string>{}}) {
        std::vector<std::string> args{"make", "--font-file", "blank-b.ttf", "--ascii", "-o", "fallback.FNT"};
        args.insert(args.end(), missing.begin(), missing.end());
        SCOPED_TRACE(Describe(args));
        const Outcome made = Kvfont(args, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        // Here B is drawn by a fallback too, so the number is 37 and not the 36 of the as-drawn
        // runs.
        EXPECT_NE(made.out.find("missing characters drawn by a fallback face: 37\n"), std::string::npos) << made.out;
        EXPECT_TRUE(
            made.out.starts_with("fallback.FNT\nwarning: 37 of 62 converted characters are missing in "
                                 "Typoran Blank B (lacked or drawn empty): 37 drawn by "))
            << made.out;
        const auto image = Read(dir / "fallback.FNT");
        ASSERT_TRUE(image);
        EXPECT_FALSE(blankB(*image));
        // The width has to follow the glyph the fallback drew: its last ink column plus 2, the
        // same rule as for a character the face draws itself.
        EXPECT_EQ(image->Width('B'), image->Cell('B').RightmostInkColumn() + 2);
    }
}

TEST(KvfontMissing, AFaceOfTheCommonSyllablesOnlyLeavesNoBlankSyllable) {
    // NanumSquare maps the syllables beyond the 2,350 common ones (and a
    // few more) to empty glyphs.
    TempDirectory dir;
    const Outcome plain =
        Kvfont({"make", "--face", "NanumSquare", "--hangul", "--as-dialog", "-o", "plain.FNT"}, dir.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    // This first run proves that the face really has empty syllables, so the zero counts below
    // mean something. It leaves 11172 - 8693 = 2479 syllables not counted as empty, 129 more than
    // the common 2,350.
    EXPECT_NE(plain.out.find("characters the face draws without ink: 8693"), std::string::npos) << plain.out;
    for (const char* missing : {"base", "fallback"}) {
        SCOPED_TRACE(missing);
        const Outcome made =
            Kvfont({"make", "--face", "NanumSquare", "--hangul", "--missing", missing, "-o", "made.FNT"}, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_NE(made.out.find("characters without ink: 0\n"), std::string::npos) << made.out;
        const auto image = Read(dir / "made.FNT");
        ASSERT_TRUE(image);
        int blank = 0;
        // The blanks are counted in the written file as well, so the test does not rest on the
        // number the command reports about itself.
        for (CodePoint cp = 0xAC00; cp <= 0xD7A3; ++cp) blank += image->Cell(cp).IsEmpty();
        EXPECT_EQ(blank, 0);
    }
}

// A face's name comes from its font file and may hold anything: every
// command that shows it shows it as Report shows a file name, so that no
// byte of it steers the terminal.
TEST(KvfontFontFile, AFaceNameThatWouldSteerTheTerminalIsShownHarmlessly) {
    TempDirectory dir;
    BdfFont font;
    // ESC ]0; up to BEL sets a terminal's window title, and ESC [31m turns its text red. No hex
    // escape here is followed by a hex digit, which C++ would otherwise take as part of the same
    // escape.
    font.family = "Evil\x1B]0;owned\x07\x1B[31mFace";
    font.glyphs.push_back({'A', std::vector<std::string>(16, "#...#")});
    WriteText(dir / "evil.bdf", BdfText(font));
    // The check command below needs a finished file, so this one is made before the loop.
    ASSERT_EQ(Kvfont({"make", "--font-file", "evil.bdf", "--range", "U+0041", "--missing", "base", "-o", "evil.FNT"},
                     dir.path())
                  .status,
              0);
    const std::vector<std::string> commands[] = {
        {"make", "--font-file", "evil.bdf", "--range", "U+0041", "--missing", "base", "-o", "again.FNT"},
        {"check", "evil.FNT", "--against", "evil.bdf"},
        {"compare", "--font-file", "evil.bdf", "--text", "A", "-o", "c.png"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(Describe(args));
        const Outcome outcome = Kvfont(args, dir.path());
        // What is shown matters here, not the verdict, so 3 is accepted beside 0. The status 2
        // that refused input gets would mean the command stopped early, and it fails the test.
        EXPECT_TRUE(outcome.status == 0 || outcome.status == 3) << outcome.err;
        const std::string shown = outcome.out + outcome.err;
        // Each control byte becomes one space and the printable rest stays. The BEL and the ESC
        // after it stand side by side, hence the two spaces after "owned".
        EXPECT_NE(shown.find("Evil ]0;owned  [31mFace"), std::string::npos) << shown;
        EXPECT_EQ(shown.find_first_of("\x1B\x07"), std::string::npos) << shown;
    }
}

TEST(KvfontFontFile, BadInputGetsOneLineAndLeavesNothingBehind) {
    TempDirectory dir;
    WriteText(dir / "notes.ttf", "not a font\n");
    WriteText(dir / "short.FNT", "not a font file either\n");
    WriteText(dir / "letters.bdf", BdfText(FaceWithAnUnassignedGlyph()));
    ASSERT_EQ(::mkfifo((dir / "fifo.ttf").c_str(), 0600), 0);  // no writer: opening it would wait for ever
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "--ascii", "-o", "start.FNT"}, dir.path()).status, 0);
    // The listing is taken once all the input files exist, so any name that appears later was left
    // by a refused command.
    const std::vector<std::string> before = dir.Entries();
    // Each row gives the arguments and a fragment the one error line must contain. Most rows have
    // no -o, so a command that went ahead would add a file named after its face and change the
    // listing.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"make", "--font-file", "missing.ttf"}, "No such file or directory"},
        {{"make", "--font-file", "."}, "Is a directory"},
        {{"make", "--font-file", "fifo.ttf"}, "not a regular file"},
        {{"make", "--font-file", "/dev/zero"}, "not a regular file"},
        {{"make", "--font-file", "notes.ttf"}, "is not a font kvfont can read"},
        {{"make", "--font-file", "letters.bdf", "--face-index", "1"}, "holds 1 face; --face-index takes 0, not 1"},
        {{"make", "--font-file", kNotoCjkBold, "--face-index", "10"}, "--face-index takes 0 to 9"},
        {{"make", "--font-file", "letters.bdf", "--face", "NanumGothic"}, "not both"},
        {{"make", "--face", "NanumGothic", "--face-index", "1"}, "--face-index"},
        {{"make", "--face", "NanumGothic", "--pixel-size", "7"}, "--pixel-size"},
        {{"make", "--face", "NanumGothic", "--pixel-size", "33"}, "--pixel-size"},
        {{"make", "--face", "NanumGothic", "--range", "U+D7FF-U+E000"}, "surrogates"},
        {{"make", "--face", "NanumGothic", "--range", "U+3040-"}, "U+3040-"},
        // Two code points no character is assigned to: no face draws them.
        {{"make", "--face", "NanumGothic", "--range", "U+0378-U+0379"}, "no installed face draws"},
        {{"make", "--face", "NanumGothic", "--widths", "wide"}, "--widths takes keep"},
        {{"make", "--face", "NanumGothic", "--missing", "blank"}, "--missing takes fallback, base or as-drawn"},
        {{"make", "--face", "NanumGothic", "--base", "missing.FNT"}, "missing.FNT"},
        {{"make", "--face", "NanumGothic", "--base", "short.FNT"}, "short.FNT"},
        {{"make", "--font-file", "letters.bdf", "-o", "letters.bdf"}, "letters.bdf"},
        {{"make", "--face", "NanumGothic", "--base", "start.FNT", "--report", "start.FNT"}, "start.FNT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = Kvfont(c.args, dir.path());
        EXPECT_EQ(outcome.status, 2);
        ExpectOneErrorLine(outcome, c.said);
        EXPECT_EQ(dir.Entries(), before);
    }
}

TEST(KvfontPixelSize, ScalesTheEmAndSaysSo) {
    TempDirectory dir;
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "--ascii", "-o", "cell.FNT"}, dir.path()).status, 0);
    const Outcome made =
        Kvfont({"make", "--face", "NanumGothic", "--ascii", "--pixel-size", "16", "-o", "em16.FNT"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("--pixel-size 16"), std::string::npos) << made.out;
    const auto cell = Read(dir / "cell.FNT"), em16 = Read(dir / "em16.FNT");
    ASSERT_TRUE(cell && em16);
    // At an em of 16 instead of 20.9 the capital is narrower.
    EXPECT_LT(em16->Cell('H').RightmostInkColumn(), cell->Cell('H').RightmostInkColumn());
}

}  // namespace
}  // namespace typoran::cli
