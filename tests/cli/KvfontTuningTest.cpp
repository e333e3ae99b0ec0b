// kvfont's tools for people who tune their fonts, run as a user runs them:
// make's rendering choices, shift, output file, overrides and report;
// compare; show --export.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "generation/CharacterConversion.h"
#include "generation/ConversionRepertoire.h"
#include "making/FontFileWriter.h"
#include "platform/gdi/Surface.h"
#include "sheets/GlyphOverrides.h"
#include "sheets/GlyphSheet.h"
#include "tests/cli/KvfontRunner.h"
#include "tests/support/FreshSurfaceDrawing.h"

namespace typoran::cli {
namespace {

namespace fs = std::filesystem;
using testing_support::WriteWholeFile;

// The name make gives its output when no -o is passed for the face NanumGothic. DialogsFile writes
// its own copy under the same name, but in a separate temporary directory.
const std::string kNanumFile = "KVFONT(NanumGothic).FNT";

// The ranges are written out here instead of being asked of ConversionRepertoire, so the test has
// its own idea of what make may touch. U+AC00 to U+D7A3 is 11172 syllables; with 26 + 26 letters
// and 10 digits that makes 11234, the "converted" count the report test expects.
bool Converted(CodePoint cp) {
    return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
           (cp >= '0' && cp <= '9');
}

// A file that can't be read is recorded as a failure and a default image comes back instead of
// null, so callers may dereference the result without a check and the test still fails.
std::unique_ptr<FontImage> ReadFont(const fs::path& path) {
    auto image = ReadFontImageFile(path);
    EXPECT_TRUE(image) << image.failure().message;
    return image ? std::move(*image) : std::make_unique<FontImage>();
}

// NanumGothic converted as the dialog's job converts it, with none of
// kvfont's code: the conversion list drawn one character at a time with a
// font made for each, on a fresh surface, with the dialog's defaults; each
// cell and its width put into the base image by hand.
std::vector<unsigned char> DialogsFile() {
    // Thousands of characters are each drawn with a font of their own, so the work is done once,
    // on the first call, and kept in a static. Later calls get a copy of the same bytes. A failure
    // inside the lambda is reported only in the test that happened to call first.
    static const std::vector<unsigned char> bytes = [] {
        TempDirectory dir;
        auto strings = std::make_unique<CharStringTable>();
        BuildCharStringTable(*strings);
        GlyphStyle style;
        style.faceName = "NanumGothic";
        const DrawnCharacters drawn =
            testing_support::DrawnOneByOneOnFreshSurfaces(style, RepertoireCharacters(*strings));
        // Starting from the base image matters: the loop writes only the converted characters, and
        // every other cell and width must reach the file as the base has it.
        auto image = std::make_unique<FontImage>(BaseFontImage());
        for (int k = 0; k < kConvertedEntryCount; ++k) {
            const CodePoint cp = ConversionRepertoire(k).codePoint;
            // The k-th drawn glyph belongs to the k-th entry of ConversionRepertoire. The two
            // lists must keep the same order, or cells would land on the wrong code points.
            const DrawnGlyph& glyph = drawn.glyphs[std::size_t(k)];
            image->Cell(cp) = glyph.cell;
            // A negative rightmost column means the glyph has no ink; it gets width 0 and
            // WidthFromInk is not asked.
            image->SetWidth(cp, std::uint8_t(
                                    glyph.rightmostInkColumn < 0 ? 0 : WidthFromInk(glyph.rightmostInkColumn, cp)));
        }
        const auto written = WriteFontFile(dir / kNanumFile, *image);
        EXPECT_TRUE(written) << written.failure().message;
        return ReadWholeFile(dir / kNanumFile);
    }();
    return bytes;
}

TEST(KvfontMakeChoices, WithEveryOptionAtItsDefaultTheFileIsTheDialogsByteForByte) {
    // Checked before any comparison, so that a short or empty reference can't agree with an
    // equally short result.
    ASSERT_EQ(DialogsFile().size(), kFontImageBytes);
    // Each case either spells out a default or adds something that must not reach the font's
    // bytes: three jobs in place of the default number, a report written beside the font, another
    // file name, an override directory with no images in it.
    const struct {
        std::vector<std::string> args;
        std::string file;
    } cases[] = {
        {{}, kNanumFile},
        {{"--hinting", "native", "--shift-x", "0", "--shift-y=0", "--size", "24", "--weight", "bold"}, kNanumFile},
        // No font of the test configuration has bitmap strikes to refuse.
        {{"--no-embedded-bitmaps"}, kNanumFile},
        {{"--jobs", "3", "--report", "report.json"}, kNanumFile},
        {{"-o", "chosen.FNT"}, "chosen.FNT"},
        {{"--override", "empty"}, kNanumFile},
    };
    for (const auto& c : cases) {
        // --as-dialog is needed in each case, because make by itself renders legibly and fills
        // missing characters from a fallback face, which the dialog's file does not do.
        std::vector<std::string> args{"make", "--face", "NanumGothic", "--as-dialog"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(Describe(args));
        TempDirectory dir;
        fs::create_directory(dir / "empty");
        const Outcome made = Kvfont(args, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_TRUE(ReadWholeFile(dir / c.file) == DialogsFile());
    }
}

TEST(KvfontMakeChoices, TheDefaultIsLegibleWithMissingFallbackAndAsDialogIsBothUndone) {
    // A face that draws most of what it converts empty, so that the missing
    // rule shows: NanumSquare draws only the common syllables.
    const auto made = [](std::vector<std::string> options) {
        std::vector<std::string> args{"make", "--face", "NanumSquare", "--hangul", "-o", "made.FNT"};
        args.insert(args.end(), options.begin(), options.end());
        SCOPED_TRACE(Describe(args));
        // A new directory for each run, so a make that failed to write can't be hidden by the
        // made.FNT of an earlier call.
        TempDirectory dir;
        const Outcome outcome = Kvfont(args, dir.path());
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return ReadWholeFile(dir / "made.FNT");
    };
    const auto byDefault = made({});
    ASSERT_EQ(byDefault.size(), kFontImageBytes);
    EXPECT_TRUE(byDefault == made({"--legible", "--missing", "fallback"}));
    const auto asDialog = made({"--as-dialog"});
    // Without this difference the equalities around it would prove nothing: a face on which both
    // modes draw alike would pass them all.
    EXPECT_FALSE(byDefault == asDialog);
    EXPECT_TRUE(asDialog == made({"--plain", "--missing", "as-drawn"}));
    // Each undoes its half of the default, and other options say otherwise.
    EXPECT_FALSE(made({"--plain"}) == byDefault);
    // --plain on its own still fills missing characters, so it gives a third file: plain like
    // --as-dialog, but with the fallback of the default. It must differ from both.
    EXPECT_FALSE(made({"--plain"}) == asDialog);
    EXPECT_FALSE(made({"--missing", "as-drawn"}) == byDefault);
    // The specific options given after --as-dialog win over it, each for its own half, which leads
    // back to the default file.
    EXPECT_TRUE(made({"--as-dialog", "--legible", "--missing", "fallback"}) == byDefault);
}

TEST(KvfontMakeChoices, EachRenderingOptionMakesItsOwnFileChangingOnlyTheConvertedRanges) {
    // The empty first choice is make's default. The other choices are compared with it and with
    // one another, so an option that was accepted but ignored would show up as a duplicate.
    const std::vector<std::string> choices[] = {
        {},
        {"--hinting", "auto"},
        {"--hinting", "light"},
        {"--hinting", "none"},
        {"--threshold", "128"},
        {"--threshold", "64", "--hinting", "none"},
        {"--shift-y", "1"},
        {"--shift-x=-1"},
    };
    // One directory serves all choices and made.FNT is replaced on each pass. The status is
    // therefore asserted before the file is read; a failed run would otherwise leave the previous
    // choice's file to be read again.
    TempDirectory dir;
    std::set<std::vector<unsigned char>> files;
    for (const auto& choice : choices) {
        std::vector<std::string> args{"make", "--face", "NanumGothic", "-o", "made.FNT"};
        args.insert(args.end(), choice.begin(), choice.end());
        SCOPED_TRACE(Describe(args));
        const Outcome made = Kvfont(args, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        // insert returns false in `second` when the same bytes are already in the set, so one
        // insertion compares this file with all the earlier ones.
        EXPECT_TRUE(files.insert(ReadWholeFile(dir / "made.FNT")).second) << "the same file as an earlier choice";
        const auto image = ReadFont(dir / "made.FNT");
        int elsewhere = 0;
        // Counting in std::size_t and casting inside the loop lets it end even if kCodePointCount
        // is one more than a CodePoint can hold. Differences are summed and checked once, which
        // gives one failure instead of one for each code point.
        for (std::size_t u = 0; u < kCodePointCount; ++u) {
            const auto cp = CodePoint(u);
            if (!Converted(cp))
                elsewhere +=
                    image->Cell(cp) != BaseFontImage().Cell(cp) || image->Width(cp) != BaseFontImage().Width(cp);
        }
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST(KvfontMakeChoices, EachRangeMovesByItsOwnShiftAsTheOneShiftWouldMoveIt) {
    // Plain, and legible: each cell is judged by the part of it that its own
    // range's shift keeps, as the one shift keeps it.
    for (const char* rendering : {"--plain", "--legible"}) {
        SCOPED_TRACE(rendering);
        TempDirectory dir;
        // The files of one shift for everything, each read back.
        const auto makeWith = [&](std::vector<std::string> options) {
            // Each run writes the same made.FNT and made.json. The font is read back at once,
            // while made.json is left holding the report of the latest run, which the check after
            // the cases relies on.
            std::vector<std::string> args{"make", "--face",   "NanumGothic", rendering,
                                          "-o",   "made.FNT", "--report",    "made.json"};
            args.insert(args.end(), options.begin(), options.end());
            SCOPED_TRACE(Describe(args));
            const Outcome made = Kvfont(args, dir.path());
            EXPECT_EQ(made.status, 0) << made.err;
            return std::make_pair(ReadFont(dir / "made.FNT"), made.out);
        };
        // The reference images: unshifted, everything moved down 2, everything moved left 1. The
        // cases below point into them with raw pointers, so these owners must outlive the case
        // table.
        const auto still = makeWith({}).first, down = makeWith({"--shift-y", "2"}).first,
                   left = makeWith({"--shift-x", "-1"}).first;
        // A bare comparison is enough because it is asked only about converted characters, and
        // those below U+0080 are the letters and digits.
        const auto isLetterOrDigit = [](CodePoint cp) { return cp < 0x80; };
        // Each case names the reference its syllables must match and the one its letters and
        // digits must match. In the third, --shift-y 2 moves everything but --hangul-shift-y 0
        // leaves the syllables unmoved, so a range's shift replaces the general one and is not
        // added to it: 2 + 0 would have moved them by 2.
        const struct {
            std::vector<std::string> args;
            const FontImage *hangul, *letters;
            std::string shown;  // on the report's rendering line
        } cases[] = {
            {{"--ascii-shift-y", "2"}, still.get(), down.get(), " --range-shift U+0061-U+007A:0,2\n"},
            {{"--hangul-shift-x", "-1"}, left.get(), still.get(), " --range-shift U+AC00-U+D7A3:-1,0\n"},
            {{"--shift-y", "2", "--hangul-shift-y", "0"}, still.get(), down.get(), "--shift-y 2 --range-shift U+AC00"},
            {{"--range-shift", "U+0030-U+007A:0,2", "--range-shift", "U+AC00-U+D7A3:-1,0"},
             left.get(),
             down.get(),
             " --range-shift U+0030-U+007A:0,2 --range-shift U+AC00-U+D7A3:-1,0\n"},
            // The last range that holds a character wins.
            {{"--hangul-shift-x", "-1", "--range-shift", "U+AC00-U+D7A3:0,0"}, still.get(), still.get(), ""},
        };
        for (const auto& c : cases) {
            const auto [made, out] = makeWith(c.args);
            ASSERT_TRUE(made && c.hangul && c.letters);
            // Only a part of the output is looked for. Where the part ends in a newline it also
            // proves that no further range follows on that line.
            EXPECT_NE(out.find(c.shown), std::string::npos) << out;
            int differing = 0;
            for (int k = 0; k < kConvertedEntryCount; ++k) {
                const CodePoint cp = ConversionRepertoire(k).codePoint;
                const FontImage& expected = isLetterOrDigit(cp) ? *c.letters : *c.hangul;
                // A character counts once, whether its cell, its width or both differ, so the
                // total is a number of characters.
                differing += made->Cell(cp) != expected.Cell(cp) || made->Width(cp) != expected.Width(cp);
            }
            EXPECT_EQ(differing, 0) << Describe(c.args);
        }
        // This is the report of the last case in the table, so a case added after that one would
        // change what is expected here. It shows that --hangul-shift-x is recorded as the range
        // U+AC00-U+D7A3, and that both shifts of that range are kept in the order given, although
        // only the later takes effect.
        const auto json = nlohmann::json::parse(ReadText(dir / "made.json"));
        EXPECT_EQ(json["rendering"]["rangeShifts"],
                  nlohmann::json::parse(R"([{"range": "U+AC00-U+D7A3", "shiftX": -1, "shiftY": 0},
                                        {"range": "U+AC00-U+D7A3", "shiftX": 0, "shiftY": 0}])"));
    }
}

// Two files made with one shift each serve as references for a third that uses both, split by
// range.
TEST(KvfontMakeChoices, ARangeShiftMovesTheGlyphsAFallbackFaceDrawsToo) {
    // NanumSquare draws most syllables blank, and a fallback face draws
    // them again: each with the shift of its own range (drawn plain, as
    // above).
    TempDirectory dir;
    const auto makeWith = [&](std::vector<std::string> shift, const char* file) {
        std::vector<std::string> args{"make", "--face", "NanumSquare", "--hangul", "--plain", "-o", file};
        args.insert(args.end(), shift.begin(), shift.end());
        SCOPED_TRACE(Describe(args));
        const Outcome made = Kvfont(args, dir.path());
        EXPECT_EQ(made.status, 0) << made.err;
        // Of the 11172 syllables, 8693 have to come from the fallback face in each run. If the
        // face began to draw them itself, the comparison would still succeed without testing the
        // fallback, so the number is pinned.
        EXPECT_NE(made.out.find("missing characters drawn by a fallback face: 8693\n"), std::string::npos) << made.out;
        return ReadFont(dir / file);
    };
    const auto down = makeWith({"--shift-y", "1"}, "down.FNT"), up = makeWith({"--shift-y", "-1"}, "up.FNT");
    // The ranges meet between U+C5FF and U+C600 and cover all the syllables between them. Their
    // shifts are opposite, so a glyph moved by the wrong range's shift lands two rows away from
    // the expected place.
    const auto both =
        makeWith({"--range-shift", "U+AC00-U+C5FF:0,1", "--range-shift", "U+C600-U+D7A3:0,-1"}, "both.FNT");
    int differing = 0;
    for (CodePoint cp = 0xAC00; cp <= 0xD7A3; ++cp) {
        const FontImage& expected = cp < 0xC600 ? *down : *up;
        differing += both->Cell(cp) != expected.Cell(cp) || both->Width(cp) != expected.Width(cp);
    }
    EXPECT_EQ(differing, 0);
}

// The cell a glyph image file holds.
GlyphCell GlyphOfFile(const fs::path& path) {
    const auto cell = GlyphFromPng(ReadWholeFile(path));
    // An image that can't be decoded is recorded as a failure and read as a blank cell, so the
    // calling test runs on to its comparisons.
    EXPECT_TRUE(cell) << path << ": " << cell.failure().message;
    return cell ? *cell : GlyphCell();
}

// `cell` saved as an image editor might: RGBA, the paper transparent.
void SaveAsEditorWould(const GlyphCell& cell, const fs::path& path) {
    std::vector<png_byte> pixels;
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x) {
            const bool ink = cell.Pixel(x, y);
            // Ink is written as an opaque near-black (20, 20, 30) and paper as white with alpha 0.
            // The reader must therefore accept a dark colour that isn't exactly black, and must
            // take transparent pixels as paper.
            pixels.insert(pixels.end(), {png_byte(ink ? 20 : 255), png_byte(ink ? 20 : 255), png_byte(ink ? 30 : 255),
                                         png_byte(ink ? 255 : 0)});
        }
    // libpng's simplified interface needs the structure zeroed and its version set before use; the
    // braces and the next line do that.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = kGlyphSize;
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows are packed without gaps, as `pixels` is
    // filled. ASSERT_TRUE leaves only this helper when the write fails; the calling test goes on,
    // already marked as failed.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
}

// The round trip in three stages: export and take back unchanged, edit three images and take them
// back, then export the edited font. Each stage works on the files the one before left in `dir`.
TEST(KvfontOverride, AnExportedEditedAndReimportedGlyphComesBackExactlyAsEdited) {
    TempDirectory dir;
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic"}, dir.path()).status, 0);
    // The three exports go into one directory and must add to it, not replace it: 16 syllables, 3
    // letters and the space make the 20 images counted below. The space is included to show that a
    // glyph without ink is exported too.
    for (const char* range : {"U+AC00-U+AC0F", "U+0041-U+0043", "U+0020"}) {
        const Outcome exported = Kvfont({"show", kNanumFile, "--range", range, "--export", "glyphs"}, dir.path());
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.out, "glyphs\n");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "glyphs"), fs::directory_iterator()), 16 + 3 + 1);
    const auto original = ReadFont(dir / kNanumFile);
    EXPECT_EQ(GlyphOfFile(dir / "glyphs/U+AC05.png"), original->Cell(0xAC05));

    // Taken back unchanged, the glyphs give the same file: the widths of
    // the converted ones are measured again by the rule that measured
    // them, and the blank space keeps its width.
    const Outcome same =
        Kvfont({"make", "--face", "NanumGothic", "--override", "glyphs", "-o", "same.FNT"}, dir.path());
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_TRUE(ReadWholeFile(dir / "same.FNT") == ReadWholeFile(dir / kNanumFile));
    // Images that change nothing are still counted as overrides, hence 20, and they are listed in
    // code point order, not in the order of export.
    EXPECT_NE(same.out.find("glyphs overridden: 20: U+0020, U+0041 A, U+0042 B"), std::string::npos) << same.out;

    // Three glyphs edited: a syllable made to reach the last row and
    // column, a letter emptied on its left, and a mark of the base image
    // drawn anew, which takes the letters' width rule.
    GlyphCell syllable = GlyphOfFile(dir / "glyphs/U+AC00.png");
    for (int x = 0; x < kGlyphSize; ++x) syllable.SetPixel(x, kGlyphSize - 1, true);
    syllable.SetPixel(kGlyphSize - 1, 2, true);
    GlyphCell letter = GlyphOfFile(dir / "glyphs/U+0041.png");
    // Columns 0 to 11 are cleared, and ink further right stays where it is. The width is measured
    // from the rightmost ink, so emptying the left side alone must not shift the glyph or narrow
    // it.
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < 12; ++x) letter.SetPixel(x, y, false);
    GlyphCell mark;
    // A bar in column 3, rows 4 to 19. By the letters' rule its width is 3 + 2 = 5, the value
    // checked below.
    for (int y = 4; y < 20; ++y) mark.SetPixel(3, y, true);
    // The first two replace exported images; U+0021.png is new, so the directory now overrides a
    // character that make doesn't convert at all.
    SaveAsEditorWould(syllable, dir / "glyphs/U+AC00.png");
    SaveAsEditorWould(letter, dir / "glyphs/U+0041.png");
    SaveAsEditorWould(mark, dir / "glyphs/U+0021.png");

    const Outcome edited =
        Kvfont({"make", "--face", "NanumGothic", "--override", "glyphs", "-o", "edited.FNT"}, dir.path());
    ASSERT_EQ(edited.status, 0) << edited.err;
    const auto image = ReadFont(dir / "edited.FNT");
    EXPECT_EQ(image->Cell(0xAC00), syllable);
    // The syllable's ink reaches column 23 and its width is 24, the whole cell. The letters' rule
    // of rightmost column plus 2 would have given 25, so this also shows that syllables follow a
    // rule of their own.
    EXPECT_EQ(image->Width(0xAC00), 24);
    EXPECT_EQ(image->Cell('A'), letter);
    EXPECT_EQ(image->Width('A'), letter.RightmostInkColumn() + 2);
    EXPECT_EQ(image->Cell('!'), mark);
    EXPECT_EQ(image->Width('!'), 5);
    // The other exported glyphs are still in the override directory, so this covers them as well
    // as the characters that had no image: only the three edited code points may differ from the
    // first font.
    int others = 0;
    for (std::size_t u = 0; u < kCodePointCount; ++u) {
        const auto cp = CodePoint(u);
        if (cp != 0xAC00 && cp != 'A' && cp != '!')
            others += image->Cell(cp) != original->Cell(cp) || image->Width(cp) != original->Width(cp);
    }
    EXPECT_EQ(others, 0);

    // And exported again, they are the images as edited.
    ASSERT_EQ(Kvfont({"show", "edited.FNT", "--range", "U+0021-U+0041", "--export", "again"}, dir.path()).status, 0);
    EXPECT_EQ(GlyphOfFile(dir / "again/U+0041.png"), letter);
    EXPECT_EQ(GlyphOfFile(dir / "again/U+0021.png"), mark);
    EXPECT_NE(edited.out.find("glyphs with ink in the cell's last row (23): 1: U+AC00 가"), std::string::npos)
        << edited.out;
}

// One usable image among five unusable ones. make must look through all of them before it gives
// up, report each, and leave the font file already there as it was.
TEST(KvfontOverride, BadImagesAreListedWithTheirReasonsAndNothingIsWritten) {
    TempDirectory dir;
    fs::create_directory(dir / "glyphs");
    const auto good = [] {
        GlyphCell cell;
        cell.SetPixel(5, 5, true);
        return cell;
    }();
    ASSERT_TRUE(WritePng(GlyphPicture(good), dir / "glyphs/U+AC00.png"));
    ASSERT_TRUE(WritePng(RgbCanvas(16, 16, kWhite), dir / "glyphs/U+AC01.png"));
    WriteWholeFile(dir / "glyphs/U+AC02.png", {'n', 'o', 't'});
    ASSERT_TRUE(WritePng(GlyphPicture(good), dir / "glyphs/Hangul.png"));
    // The same code point as U+AC00.png in other letter case, which has to be seen as a duplicate.
    // The test needs a file system that tells the two names apart; otherwise this write would
    // replace the first file.
    ASSERT_TRUE(WritePng(GlyphPicture(good), dir / "glyphs/u+ac00.PNG"));
    // A well-formed name on a directory: the name alone must not be enough for an entry to be
    // taken as an image.
    fs::create_directory(dir / "glyphs/U+AC03.png");
    WriteWholeFile(dir / "glyphs/.notes", {'x'});  // a file manager's own: left alone
    // An old file under the name make would write. Its three bytes are compared at the end to show
    // that it was not replaced or cut short.
    WriteWholeFile(dir / kNanumFile, {'o', 'l', 'd'});

    const Outcome outcome = Kvfont({"make", "--face", "NanumGothic", "--override", "glyphs"}, dir.path());
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    for (const char* line : {
             "kvfont: glyphs/Hangul.png: the name is not a code point U+XXXX.png\n",
             "kvfont: glyphs/U+AC01.png: 16 x 16 pixels, not 24 x 24\n",
             "kvfont: glyphs/U+AC02.png: not a PNG image\n",
             "kvfont: glyphs/U+AC03.png: not a regular file\n",
             "kvfont: glyphs/u+ac00.PNG: names U+AC00, as U+AC00.png does\n",
             "kvfont: 5 of the files in \"glyphs\" cannot be used; nothing was written\n",
         })
        EXPECT_NE(outcome.err.find(line), std::string::npos) << "wanted " << line << "in\n" << outcome.err;
    // Five files and the closing summary make 6 lines. The exact count shows that neither the
    // usable U+AC00.png nor .notes drew a message.
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 6) << outcome.err;
    // The listing also shows that no partly written file was left beside the old one.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{kNanumFile, "glyphs"}));
    EXPECT_EQ(ReadWholeFile(dir / kNanumFile), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

TEST(KvfontMakeReport, NamesWhatTheFaceLackedWhatHasNoInkAndWhatTouchesTheEdge) {
    TempDirectory dir;
    fs::create_directory(dir / "glyphs");
    // A cell without ink, saved as the picture of 'A'. It overrides a letter the face can draw, so
    // the report has exactly one character without ink to name.
    ASSERT_TRUE(WritePng(GlyphPicture(GlyphCell()), dir / "glyphs/U+0041.png"));
    // DejaVu Sans has no Hangul syllables, so all 11172 are lacking. Under --as-dialog they stay
    // as the face draws them and no fallback steps in. The shifts of 3 and 4 push ordinary letters
    // against the lower and right edges of the cell.
    const Outcome made = Kvfont({"make", "--face", "DejaVu Sans", "--as-dialog", "--shift-y", "3", "--shift-x", "4",
                                 "--override", "glyphs", "--report", "report.json"},
                                dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const auto json = nlohmann::json::parse(ReadText(dir / "report.json"));
    EXPECT_EQ(json["file"], "./KVFONT(DejaVu Sans).FNT");
    EXPECT_EQ(json["face"]["family"], "DejaVu Sans");
    // Settings that were not given appear as null, not as a number, while the shifts are always
    // given as numbers and rangeShifts as an empty list. The whole object is compared, so a new
    // key in the report needs a change here.
    EXPECT_EQ(json["rendering"], nlohmann::json::parse(R"({"hinting": "native", "threshold": null,
                                 "embeddedBitmaps": true, "pixelSize": null, "legible": false, "shiftX": 4,
                                 "shiftY": 3, "rangeShifts": []})"));
    EXPECT_EQ(json["converted"], 11234);
    // An assertion that ends the test, because the next line indexes element 0: on a const json
    // array, an index past the end is undefined behaviour, not an exception. The size check below
    // guards lacked[0] and lacked[1] in the same way.
    ASSERT_FALSE(json["lacking"].empty());
    const auto& lacked = json["lacking"][0]["codePoints"];
    ASSERT_GE(lacked.size(), 2u);
    EXPECT_EQ(lacked[0], "U+AC00");
    EXPECT_EQ(lacked[1], "U+AC01");
    // Exactly one entry, although 11172 characters are lacking: a character the face lacks is
    // still drawn with ink, so "lacking" and "withoutInk" are separate lists.
    EXPECT_EQ(json["withoutInk"], nlohmann::json::array({"U+0041"}));
    EXPECT_EQ(json["overridden"], nlohmann::json::array({"U+0041"}));
    // Moved down 3 and right 4, the descenders reach the last row and W
    // the last column and past the cell.
    const auto listHolds = [&](const char* list, const char* cp) {
        return std::find(json[list].begin(), json[list].end(), cp) != json[list].end();
    };
    EXPECT_TRUE(listHolds("inkInLastRow", "U+0067")) << "g";
    EXPECT_TRUE(listHolds("inkInLastColumn", "U+0057")) << "W";
    // With ink in column 23, the letters' rule gives a width of 23 + 2 = 25, one more than the
    // cell's 24 columns.
    EXPECT_TRUE(listHolds("widthBeyondCell", "U+0057")) << "W";
    EXPECT_FALSE(listHolds("inkInLastRow", "U+0041")) << "the blank override";

    EXPECT_NE(made.out.find("characters the face lacks: 11172 of 11234\n"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("characters without ink: 1: U+0041 A\n"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("glyphs with ink in the cell's last row (23): "), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("glyphs overridden: 1: U+0041 A\n"), std::string::npos) << made.out;
}

// A decoded picture, row by row, with three bytes for each pixel and no padding. With a width of
// 10, the pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36. At doesn't check its arguments, so
// callers must stay inside width and height.
struct Picture {
    int width = 0, height = 0;
    std::vector<png_byte> rgb;
    Rgb At(int x, int y) const {
        const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

// libpng works in two steps here: the first reads the header and fills in the size, the second
// decodes into a buffer the caller has sized. If the first step fails, the failure is recorded and
// a picture of 0 x 0 comes back.
Picture ReadPicture(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    // Set between the two steps, so that libpng converts whatever the file holds to RGB.
    // PNG_IMAGE_SIZE depends on this format and must come after it.
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width), picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) << image.message;
    return picture;
}

// Whether `part` lies in `whole` with its top-left corner at (left, top).
bool Contains(const Picture& whole, const Picture& part, int left, int top) {
    // At has no bounds check, so this one has to come first; `left` and `top` are expected not to
    // be negative. A `part` of 0 x 0 passes as contained, but ReadPicture has then already
    // recorded its failure.
    if (left + part.width > whole.width || top + part.height > whole.height) return false;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            if (!(whole.At(left + x, top + y) == part.At(x, y))) return false;
    return true;
}

// Where each row of a comparison starts: at a grey line across the whole
// picture.
std::vector<int> RowStarts(const Picture& rows) {
    std::vector<int> starts;
    for (int y = 0; y < rows.height; ++y) {
        bool line = true;
        // The scan of a line stops at its first pixel of another colour. Only a line that is grey
        // from edge to edge counts, and each such line gives a start of its own, so the count is
        // right only while the separators are one pixel high.
        for (int x = 0; x < rows.width && line; ++x) line = rows.At(x, y) == kGridBorderColour;
        if (line) starts.push_back(y);
    }
    return starts;
}

TEST(KvfontCompare, DrawsOneLabelledRowPerChoiceAsThePlayerShowsIt) {
    TempDirectory dir;
    const Outcome compared = Kvfont({"compare", "--face", "NanumGothic", "-o", "rows.png"}, dir.path());
    ASSERT_EQ(compared.status, 0) << compared.err;
    EXPECT_EQ(compared.out.substr(0, compared.out.find('\n')), "rows.png");
    const Picture rows = ReadPicture(dir / "rows.png");
    const std::vector<int> starts = RowStarts(rows);
    // Row 0 is the base font, rows 1 to 9 are the choices with native hinting first, and row 10 is
    // --legible. The indices used below depend on this order.
    ASSERT_EQ(starts.size(), 11u) << "the base font, nine choices and --legible";
    // From a row's grey line down to its sample: the line itself (1 pixel), the gap, the label's
    // height of one glyph, and the gap below the label.
    const int sampleOffset = 1 + kComparisonRowGap + kGlyphSize + kComparisonLabelGap;

    // The base font's row, the native row and the --legible row are what
    // show draws of the base image, of the file make --plain writes and of
    // the one make writes by default.
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "--plain"}, dir.path()).status, 0);
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "-o", "default.FNT"}, dir.path()).status, 0);
    // compare was run above without --text or --scale, so this text and the scale of 3 have to
    // equal its defaults; otherwise the pictures drawn by show could not be found in its rows.
    const std::string sample =
        "가나다라마바사아자차카파타하\nABCDEFGHIJKLMN\n새아침 햇살가득 키라 Q7\nMorning Light KIRAV Q7\n0123456789";
    ASSERT_EQ(Kvfont({"show", "--base", "--text", sample, "--scale", "3", "-o", "base.png"}, dir.path()).status, 0);
    ASSERT_EQ(Kvfont({"show", kNanumFile, "--text", sample, "--scale", "3", "-o", "made.png"}, dir.path()).status, 0);
    EXPECT_TRUE(Contains(rows, ReadPicture(dir / "base.png"), kComparisonMargin, starts[0] + sampleOffset));
    EXPECT_TRUE(Contains(rows, ReadPicture(dir / "made.png"), kComparisonMargin, starts[1] + sampleOffset));
    ASSERT_EQ(Kvfont({"show", "default.FNT", "--text", sample, "--scale", "3", "-o", "default.png"}, dir.path()).status,
              0);
    EXPECT_TRUE(Contains(rows, ReadPicture(dir / "default.png"), kComparisonMargin, starts[10] + sampleOffset));

    // Every row's sample differs from every other's, and each row has its
    // label in the label colour.
    std::vector<std::vector<Rgb>> samples;
    for (std::size_t r = 0; r < starts.size(); ++r) {
        const int top = starts[r] + sampleOffset;
        // A sample ends one gap above the next grey line, and the last one at the bottom margin.
        // All samples then have the same height, so the comparison below is decided by the pixels
        // and not by the size.
        const int bottom = r + 1 < starts.size() ? starts[r + 1] - kComparisonRowGap : rows.height - kComparisonMargin;
        std::vector<Rgb> pixels;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < rows.width; ++x) pixels.push_back(rows.At(x, y));
        for (const auto& earlier : samples) EXPECT_NE(pixels, earlier) << "row " << r;
        samples.push_back(std::move(pixels));
        bool labelled = false;
        // One pixel of exactly the label colour between the grey line and the sample is enough.
        // The wording of the label is not examined.
        for (int y = starts[r] + 1; y < starts[r] + sampleOffset && !labelled; ++y)
            for (int x = 0; x < rows.width && !labelled; ++x) labelled = rows.At(x, y) == kComparisonLabelColour;
        EXPECT_TRUE(labelled) << "row " << r;
    }
}

TEST(KvfontCompare, ChoosesTheFaceAndRendersItAsMakeDoes) {
    // A face chosen by a font file, by an index into a collection, and by name with a size and
    // shifts. The same options go to compare and to make, so both must read them alike.
    const struct {
        std::vector<std::string> options;
        std::string family;  // the title names it
    } cases[] = {
        {{"--font-file", "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf"}, "NanumMyeongjo"},
        {{"--font-file", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "--face-index", "1"},
         "Noto Sans CJK KR"},
        {{"--face", "NanumGothic", "--pixel-size", "20", "--shift-x", "1", "--ascii-shift-y", "-2", "--range-shift",
          "U+AC00:0,3"},
         "NanumGothic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.options));
        TempDirectory dir;
        std::vector<std::string> compare{"compare", "--text", "가각A", "--scale", "1", "-o", "rows.png"};
        compare.insert(compare.end(), c.options.begin(), c.options.end());
        const Outcome compared = Kvfont(compare, dir.path());
        ASSERT_EQ(compared.status, 0) << compared.err;
        EXPECT_NE(compared.out.find("face: " + c.family + " ("), std::string::npos) << compared.out;
        std::vector<std::string> make{"make", "--plain", "-o", "made.FNT", "--report", "made.json"};
        make.insert(make.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Kvfont(make, dir.path()).status, 0);
        // The native row's label counts the glyphs kept, split, merged and
        // lost that make's report counts.
        const auto legibility = nlohmann::json::parse(ReadText(dir / "made.json"))["legibility"];
        // The report counts by group, while the row's label gives one figure for each outcome, so
        // the three groups are added up first.
        int kept = 0, split = 0, merged = 0, lost = 0;
        for (const char* group : {"syllables", "lettersAndDigits", "others"}) {
            kept += legibility[group]["estimatedStructureKept"].get<int>();
            split += legibility[group]["estimatedSplit"].get<int>();
            merged += legibility[group]["estimatedMerged"].get<int>();
            lost += legibility[group]["estimatedLost"].get<int>();
        }
        // The expected text runs on from the counts into the start of the next label, --plain
        // --hinting auto. That ties the counts to the row just before it, the native one; the same
        // numbers elsewhere in the output would not match.
        EXPECT_NE(compared.out.find("; about " + std::to_string(kept) + " kept, " + std::to_string(split) + " split, " +
                                    std::to_string(merged) + " merged, " + std::to_string(lost) +
                                    " lost\n  --plain --hinting auto"),
                  std::string::npos)
            << compared.out;
        EXPECT_NE(compared.out.find("\n  --legible   of the "), std::string::npos) << compared.out;
        ASSERT_EQ(Kvfont({"show", "made.FNT", "--text", "가각A", "--scale", "1", "-o", "made.png"}, dir.path()).status,
                  0);
        // The native row is what show draws of the file make --plain writes.
        const Picture rows = ReadPicture(dir / "rows.png");
        const std::vector<int> starts = RowStarts(rows);
        ASSERT_EQ(starts.size(), 11u);
        // The same sum as for the default scale: --scale 1 shrinks the samples but not the labels
        // and gaps above them.
        const int sampleOffset = 1 + kComparisonRowGap + kGlyphSize + kComparisonLabelGap;
        EXPECT_TRUE(Contains(rows, ReadPicture(dir / "made.png"), kComparisonMargin, starts[1] + sampleOffset));
    }

    // The picture never replaces the font file it draws.
    TempDirectory dir;
    // A copy of the installed font is used, so that if compare did write over its input, only the
    // copy in the temporary directory would be lost.
    fs::copy_file("/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf", dir / "face.ttf");
    const auto face = ReadWholeFile(dir / "face.ttf");
    const Outcome refused = Kvfont({"compare", "--font-file", "face.ttf", "-o", "face.ttf"}, dir.path());
    EXPECT_EQ(refused.status, 2);
    ExpectOneErrorLine(refused, "would be lost");
    EXPECT_EQ(ReadWholeFile(dir / "face.ttf"), face);
}

TEST(KvfontCompare, TakesItsOwnTextAndScale) {
    TempDirectory dir;
    const Outcome compared =
        Kvfont({"compare", "--face", "NanumGothic", "--text", "가A", "--scale", "1", "-o", "rows.png"}, dir.path());
    ASSERT_EQ(compared.status, 0) << compared.err;
    // Only the height is checked. It follows from the number of rows, the number of text lines and
    // the scale, so it would change if either option were ignored.
    const Picture rows = ReadPicture(dir / "rows.png");
    // The title, then eleven rows of a label and one line at one pixel per font pixel.
    const int row = kComparisonRowGap + 1 + kComparisonRowGap + kGlyphSize + kComparisonLabelGap + kGlyphSize;
    // The title takes one glyph's height between the top margin and the first row. Each of the
    // eleven rows brings its own two gaps, grey line, label, label gap and 24 pixels of sample.
    EXPECT_EQ(rows.height, kComparisonMargin + kGlyphSize + 11 * row + kComparisonMargin);
}

TEST(KvfontTuning, BadOptionsAndValuesGetOneLineAndStatusTwo) {
    // `part` need only occur in the error line. Several cases differ just in the value quoted
    // back, which shows that the message names what the user typed; \xFF is used because that byte
    // can't occur in valid UTF-8.
    const struct {
        std::vector<std::string> args;
        std::string part;
    } cases[] = {
        {{"make", "--face", "NanumGothic", "--hinting", "strong"},
         "--hinting takes native, auto, light or none, not 'strong'"},
        {{"make", "--face", "NanumGothic", "--threshold", "0"},
         "--threshold takes a whole number from 1 to 255, not '0'"},
        {{"make", "--face", "NanumGothic", "--threshold", "256"}, "not '256'"},
        {{"make", "--face", "NanumGothic", "--threshold", "12.5"}, "not '12.5'"},
        {{"make", "--face", "NanumGothic", "--threshold"}, "'--threshold' needs a value"},
        {{"make", "--face", "NanumGothic", "--shift-x", "9"}, "--shift-x takes a whole number from -8 to 8, not '9'"},
        {{"make", "--face", "NanumGothic", "--shift-y", "-9"}, "--shift-y takes a whole number from -8 to 8, not '-9'"},
        {{"make", "--face", "NanumGothic", "--shift-y", "+1"}, "not '+1'"},
        {{"make", "--face", "NanumGothic", "--no-embedded-bitmaps=yes"}, "takes no value"},
        {{"make", "--face", "NanumGothic", "--hangul-shift-y", "9"},
         "--hangul-shift-y takes a whole number from -8 to 8, not '9'"},
        {{"make", "--face", "NanumGothic", "--ascii-shift-x", "x"}, "--ascii-shift-x takes a whole number"},
        {{"make", "--face", "NanumGothic", "--range-shift", "U+AC00-U+D7A3"},
         "--range-shift takes U+XXXX-U+YYYY:DX,DY with DX and DY from -8 to 8, not 'U+AC00-U+D7A3'"},
        {{"make", "--face", "NanumGothic", "--range-shift", "U+AC00:1,9"}, "not 'U+AC00:1,9'"},
        {{"make", "--face", "NanumGothic", "--range-shift", "U+AC00:1"}, "not 'U+AC00:1'"},
        {{"make", "--face", "NanumGothic", "--range-shift", "U+D7A3-U+AC00:0,1"},
         "--range-shift 'U+D7A3-U+AC00:0,1': bad range 'U+D7A3-U+AC00'"},
        {{"make", "--face", "NanumGothic", "-C", ".", "-o", "x.FNT"}, "-C DIR or -o FILE, not both"},
        {{"make", "--face", "NanumGothic", "-o", ""}, "-o needs a file name"},
        {{"make", "--face", "NanumGothic", "-o", "missing/x.FNT"}, "No such file or directory"},
        {{"make", "--face", "NanumGothic", "-o", "sub"}, "Is a directory"},
        {{"make", "--face", "NanumGothic", "--report", "missing/r.json"}, "missing/r.json"},
        {{"make", "--face", "NanumGothic", "--override", "missing"}, "No such file or directory"},
        {{"make", "--face", "NanumGothic", "--override", "plain"}, "Not a directory"},
        {{"make", "--face", "NanumGothic", "--scale", "2"}, "unknown option '--scale'"},
        {{"compare", "--face", "NanumGothic"}, "compare needs -o OUT.png"},
        {{"compare", "-o", "x.png"}, "compare needs --face NAME"},
        {{"compare", "--face", "NanumGothic", "--hinting", "auto", "-o", "x.png"}, "unknown option '--hinting'"},
        {{"compare", "--face", "NanumGothic", "--scale", "17", "-o", "x.png"},
         "--scale takes a whole number from 1 to 16"},
        {{"compare", "--face", "NanumGothic", "--text", "\xFF", "-o", "x.png"}, "not valid UTF-8"},
        {{"compare", "--face", "NanumGothic", "--shift-x", "x", "-o", "x.png"}, "--shift-x"},
        {{"compare", "--face", "NanumGothic", "extra", "-o", "x.png"}, "operand"},
        {{"compare", "--face", "NanumGothic", "--face-index", "1", "-o", "x.png"}, "--face-index chooses a face"},
        {{"compare", "--face", "NanumGothic", "--pixel-size", "40", "-o", "x.png"}, "--pixel-size takes"},
        {{"show", "--base", "--text", "a", "--export", "out"}, "show exports a --range, not a --text"},
        {{"show", "--base", "--export", ""}, "--export needs a directory"},
        {{"show", "--base", "--range", "U+0041", "--export", "missing/out"}, "missing/out"},
        {{"show", "--base", "--range", "U+0041", "--export", "plain"}, "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        TempDirectory dir;
        // Every case gets a directory "sub" and a file "plain", the names some options point at to
        // be refused as the wrong kind of entry. Nothing called "missing" is created, so paths
        // through it must fail.
        fs::create_directory(dir / "sub");
        WriteWholeFile(dir / "plain", {0});
        const Outcome outcome = Kvfont(c.args, dir.path());
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        ExpectOneErrorLine(outcome, c.part);
        // Looking at the directory and not only at the status shows that a refused command left no
        // output and no temporary file, even when the error was found only on opening a path.
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"plain", "sub"}));
        EXPECT_TRUE(fs::is_empty(dir / "sub"));
    }
}

}  // namespace
}  // namespace typoran::cli
