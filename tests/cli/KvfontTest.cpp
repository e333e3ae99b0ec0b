// The kvfont program as a user meets it: the real binary, run through the
// shell, with its output, status and files looked at afterwards.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fontimage/BaseFontImage.h"
#include "fontimage/FontFileName.h"
#include "sheets/GlyphSheet.h"
#include "tests/cli/KvfontRunner.h"
#include "tests/support/TempDirectory.h"

namespace typoran::cli {
namespace {

using testing_support::ReadWholeFile;
using testing_support::TempDirectory;
using testing_support::WriteWholeFile;

// Copies the base image into the vector type that ReadWholeFile gives, so a test can compare a
// file with it using a plain ==.
std::vector<unsigned char> BaseBytes() {
    const auto bytes = BaseFontImage().Bytes();
    return {bytes.begin(), bytes.end()};
}

// Writes the image's bytes with no header or trailer, so the file holds just what Bytes() gives.
// Tests use it to plant fonts without going through kvfont.
void WriteFont(const std::filesystem::path& path, const FontImage& image) {
    WriteWholeFile(path, std::vector<unsigned char>(image.Bytes().begin(), image.Bytes().end()));
}

// The width and height a PNG file declares, after checking its signature.
std::pair<int, int> PngSize(const std::filesystem::path& path) {
    // Parses only as much of PNG as the size needs; the pixels are not decoded, so a wrong drawing
    // of the right size passes here.
    const auto bytes = ReadWholeFile(path);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes are the signature (8), the IHDR chunk's length and type (4 + 4) and the width and
    // height (4 + 4). The size is tested first, so neither the signature comparison nor the reads
    // at 16 to 23 can run past the end.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        // ADD_FAILURE records the failure and lets the function return a value, which a fatal
        // ASSERT_ macro could not do here. The caller then goes on with a size of 0 by 0.
        ADD_FAILURE() << path << " is not a PNG file";
        return {0, 0};
    }
    // PNG stores its integers with the most significant byte first: the bytes 00 00 01 91 give 1 *
    // 256 + 145 = 401.
    const auto big = [&](std::size_t at) {
        return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 | int(bytes[at + 3]);
    };
    return {big(16), big(20)};  // the IHDR chunk comes first
}

// The picture size expected for a grid: every cell brings one extra pixel for a line, and one more
// pixel closes the last column and row. Scaling comes last, so the lines grow with the cells: one
// cell at scale 1 is kGridCellWidth + 2 pixels wide.
std::pair<int, int> GridSize(int columns, int rows, int scale) {
    return {(columns * (kGridCellWidth + 1) + 1) * scale, (rows * (kGridCellHeight + 1) + 1) * scale};
}

// Help and version succeed with status 0, write nothing to standard error and touch no file. The
// "show --base --help" case has no -o, which is an error elsewhere, so help must win over the
// check for missing options.
TEST(Kvfont, GivesHelpAndVersionOnStandardOutput) {
    TempDirectory dir;
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> parts;
    } cases[] = {
        {{"--help"}, {"basic", "show", "check", "--version"}},
        {{"basic", "--help"}, {"Usage: kvfont basic", "-C, --directory DIR"}},
        {{"show", "--help"}, {"Usage: kvfont show", "--range RANGE", "--text TEXT", "--scale N", "-o, --output"}},
        {{"show", "--base", "--help"}, {"Usage: kvfont show"}},
        {{"check", "--help"}, {"Usage: kvfont check FILE", "Exit status"}},
        {{"--version"}, {"1.0.0\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = Kvfont(c.args, dir.path());
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        for (const auto& part : c.parts) EXPECT_NE(outcome.out.find(part), std::string::npos) << outcome.out;
    }
    // The loop only searches for parts of the output; this comparison shows that the version is
    // all that is printed.
    EXPECT_EQ(Kvfont({"--version"}, dir.path()).out, "1.0.0\n");
    // The captured output lives in a directory of its own, so an entry found here could only come
    // from kvfont.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

TEST(KvfontBasic, WritesTheBaseImageAndPrintsThePath) {
    TempDirectory dir;
    std::filesystem::create_directory(dir / "into");
    WriteWholeFile(dir / "into" / BasicFontFileName(), {1, 2, 3});  // an older file is replaced

    const Outcome into = Kvfont({"basic", "-C", "into"}, dir.path());
    EXPECT_EQ(into.status, 0) << into.err;
    EXPECT_EQ(into.err, "");
    // The printed path keeps the directory as it was given, relative to where kvfont ran; without
    // -C it starts with "./", as the second run expects.
    EXPECT_EQ(into.out, "into/" + BasicFontFileName() + "\n");
    EXPECT_TRUE(ReadWholeFile(dir / "into" / BasicFontFileName()) == BaseBytes());

    const Outcome here = Kvfont({"basic"}, dir.path());
    EXPECT_EQ(here.status, 0) << here.err;
    EXPECT_EQ(here.out, "./" + BasicFontFileName() + "\n");
    EXPECT_TRUE(ReadWholeFile(dir / BasicFontFileName()) == BaseBytes());
    // The complete listing also shows that neither write left a temporary file behind.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{BasicFontFileName(), "into"}));
}

// First checks a file equal to the base image, then one with known edits. In each table row the
// first pair of figures counts cells whose pixels differ and the second counts widths, so the
// edits give each range different numbers for the two.
TEST(KvfontCheck, CountsWhatDiffersFromTheBaseImageByRange) {
    TempDirectory dir;
    ASSERT_EQ(Kvfont({"basic"}, dir.path()).status, 0);
    const Outcome same = Kvfont({"check", BasicFontFileName()}, dir.path());
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err, "");
    EXPECT_NE(same.out.find("is a font file"), std::string::npos) << same.out;
    // The three totals cover all 65536 code points: 11172 syllables + 62 letters and digits +
    // 54302 others. A change to how the ranges are divided must keep that sum.
    EXPECT_TRUE(std::regex_search(same.out, std::regex("Hangul syllables.* 0 of 11172 +0 of 11172"))) << same.out;
    EXPECT_TRUE(std::regex_search(same.out, std::regex("letters and digits.* 0 of +62 +0 of +62"))) << same.out;
    EXPECT_TRUE(std::regex_search(same.out, std::regex("everything else +0 of 54302 +0 of 54302"))) << same.out;
    EXPECT_EQ(same.out.find("differs at"), std::string::npos) << same.out;

    auto changed = std::make_unique<FontImage>(BaseFontImage());
    // Inverting a pixel makes the cell differ from the base whatever the base holds there, so each
    // flip of a new code point adds exactly one to its range.
    const auto flip = [&](CodePoint cp) { changed->Cell(cp).SetPixel(3, 17, !changed->Cell(cp).Pixel(3, 17)); };
    // Adding one always changes the width, since even 255 wraps to 0 in the cast.
    const auto widen = [&](CodePoint cp) { changed->SetWidth(cp, std::uint8_t(changed->Width(cp) + 1)); };
    // U+D7A3 gets both edits and so counts once in each column: 2 cells and 1 width for Hangul.
    flip(0xAC00), flip(0xD7A3), widen(0xD7A3);  // the edges of the Hangul range
    widen('0'), widen('z');
    // With the two widths above, letters and digits come to 3 cells and 2 widths, placed at edges
    // of the digit, capital and small letter runs.
    flip('Z'), flip('a'), flip('9');
    for (CodePoint cp = 0x20; cp < 0x2A; ++cp) flip(cp);  // ten cells elsewhere
    // U+D7A4 is the first code point past the Hangul range, so an end that is off by one would
    // move this width into the wrong row. U+FFFF is the last code point of the font.
    widen(0xFFFF), widen(0xD7A4);                         // and two widths
    WriteFont(dir / "changed.FNT", *changed);

    const Outcome differs = Kvfont({"check", "changed.FNT"}, dir.path());
    EXPECT_EQ(differs.status, 0) << differs.err;
    EXPECT_TRUE(std::regex_search(differs.out, std::regex("Hangul syllables.* 2 of 11172 +1 of 11172"))) << differs.out;
    EXPECT_TRUE(std::regex_search(differs.out, std::regex("letters and digits.* 3 of +62 +2 of +62"))) << differs.out;
    EXPECT_TRUE(std::regex_search(differs.out, std::regex("everything else +10 of 54302 +2 of 54302"))) << differs.out;
    // The list joins cells and widths: 10 flipped + 2 widened = 12 code points. Eight are named,
    // which leaves U+0028, U+0029, U+D7A4 and U+FFFF as the 4 more.
    EXPECT_NE(differs.out.find("U+0020 U+0021 U+0022 U+0023 U+0024 U+0025 U+0026 U+0027 and 4 more"), std::string::npos)
        << differs.out;
}

// The merged count on the line of check's table that starts with `range`; -1 when there is none.
int TableFigure(const std::string& out, const std::string& range) {
    // `range` is pasted into the pattern as it is, so it must hold no characters special to a
    // regular expression. The percentage is matched but not captured, which makes the last figure
    // group 4.
    std::smatch match;
    if (!std::regex_search(out, match,
                           std::regex("  " + range + " +([0-9]+) +([0-9]+) +[0-9.]+ % +([0-9]+) +([0-9]+)")))
        return -1;
    return std::stoi(match[4]);  // merged, after split
}

// Makes the same face twice, plain and legible, and has check compare both with the outlines. It
// needs kvfont make to find NanumGothic.
TEST(KvfontCheck, JudgesLegibilityAgainstTheOutlineAndSaysStatusThreeWhenStrokesMerged) {
    TempDirectory dir;
    // These are ASSERTs because every later step reads the two files.
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "--plain", "-o", "plain.FNT"}, dir.path()).status, 0);
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "--legible", "-o", "legible.FNT"}, dir.path()).status, 0);

    const Outcome plain = Kvfont({"check", "plain.FNT", "--face", "NanumGothic", "-o", "worst.png"}, dir.path());
    EXPECT_EQ(plain.status, 3) << plain.err;
    EXPECT_NE(plain.out.find("Judged against the outlines of NanumGothic"), std::string::npos) << plain.out;
    EXPECT_TRUE(std::regex_search(plain.out, std::regex("Hangul syllables +11172 "))) << plain.out;
    EXPECT_TRUE(std::regex_search(plain.out, std::regex("U\\+[0-9A-F]{4} +\\S+ +pieces +[0-9]+ of +[0-9]+ .*merged")))
        << plain.out;
    EXPECT_GT(ReadWholeFile(dir / "worst.png").size(), 0u);
    // Standard output that carries the picture carries nothing else.
    const Outcome piped = Kvfont({"check", "plain.FNT", "--face", "NanumGothic", "-o", "-"}, dir.path());
    // The verdict keeps status 3 when the picture goes to standard output; the report then moves
    // to standard error.
    EXPECT_EQ(piped.status, 3) << piped.err;
    EXPECT_TRUE(piped.out.starts_with("\x89PNG")) << piped.out.substr(0, 80);
    EXPECT_NE(piped.err.find("Judged against the outlines of NanumGothic"), std::string::npos) << piped.err;

    // The plain rendering merges strokes in thousands of syllables, --legible in few.
    const Outcome legible = Kvfont({"check", "legible.FNT", "--face", "NanumGothic"}, dir.path());
    const int merged = TableFigure(plain.out, "Hangul syllables");
    const int mergedLegibly = TableFigure(legible.out, "Hangul syllables");
    EXPECT_GT(merged, 1000) << plain.out;
    // Needed beside the next comparison: a missing table row gives -1, and -1 * 20 would pass as
    // fewer merged syllables.
    EXPECT_GE(mergedLegibly, 0) << legible.out;
    // Legible may merge less than one twentieth of what plain does: with 2000 merged in plain, at
    // most 99.
    EXPECT_LT(mergedLegibly * 20, merged) << legible.out;

    // --size has no meaning without outlines to judge against, so it is refused as misuse with
    // status 2, apart from the 3 of a bad verdict.
    const Outcome misuse = Kvfont({"check", "plain.FNT", "--size", "24"}, dir.path());
    EXPECT_EQ(misuse.status, 2);
    ExpectOneErrorLine(misuse, "--against or --face");
}

TEST(KvfontCheck, RefusesWhatIsNotAFontFileWithStatusOne) {
    TempDirectory dir;
    WriteWholeFile(dir / "empty.FNT", {});
    // One byte too few and one too many pin the accepted length to exactly kFontImageBytes.
    WriteWholeFile(dir / "short.FNT", std::vector<unsigned char>(kFontImageBytes - 1));
    WriteWholeFile(dir / "long.FNT", std::vector<unsigned char>(kFontImageBytes + 1));
    std::filesystem::create_directory(dir / "folder.FNT");
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {"missing.FNT", "No such file"},
        {"empty.FNT", "0 bytes"},
        {"short.FNT", std::to_string(kFontImageBytes - 1) + " bytes"},
        {"long.FNT", std::to_string(kFontImageBytes + 1) + " bytes"},
        {"folder.FNT", "directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome outcome = Kvfont({"check", c.file}, dir.path());
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        // Both calls look at the same single line, which must name the file as well as the reason.
        ExpectOneErrorLine(outcome, c.file);
        ExpectOneErrorLine(outcome, c.reason);
    }
}

TEST(Kvfont, MisuseGetsOneLineOnStandardErrorAndStatusTwo) {
    TempDirectory dir;
    // font.FNT is valid, so the cases that use it fail for their arguments alone. short.FNT is one
    // byte long, and "plain" is a file standing where a directory is wanted.
    WriteWholeFile(dir / "font.FNT", BaseBytes());
    WriteWholeFile(dir / "short.FNT", {0});
    WriteWholeFile(dir / "plain", {0});
    const std::vector<std::string> before = dir.Entries();

    // Several cases sit just outside a limit: U+10000 is one past the last code point, and scales
    // 0 and 17 lie on either side of 1 to 16. An unreadable font is status 2 for show, while check
    // answers the same file with 1.
    const struct {
        std::vector<std::string> args;
        std::string part;
    } cases[] = {
        {{}, "no command"},
        {{"frob"}, "unknown command 'frob'"},
        {{"--frob"}, "unknown option '--frob'"},
        {{"basic", "--bogus"}, "unknown option '--bogus'"},
        {{"basic", "-o", "x"}, "unknown option '-o'"},
        {{"basic", "-C"}, "'-C' needs a value"},
        {{"basic", "-C", "missing"}, "Cannot write into \"missing\": No such file or directory"},
        {{"basic", "-C", "plain"}, "Cannot write into \"plain\": Not a directory"},
        {{"basic", "-C", ""}, "-C needs a directory name"},
        {{"basic", "extra"}, "no operands"},
        {{"show", "--base", "--range", "U+0050-U+0040", "-o", "x.png"}, "bad range 'U+0050-U+0040'"},
        {{"show", "--base", "--range", "U+10000", "-o", "x.png"}, "bad range 'U+10000'"},
        {{"show", "--base", "--range", "AC00", "-o", "x.png"}, "bad range 'AC00'"},
        {{"show", "--base", "--range=", "-o", "x.png"}, "bad range ''"},
        {{"show", "--base", "--scale", "0", "-o", "x.png"}, "--scale"},
        {{"show", "--base", "--scale", "17", "-o", "x.png"}, "'17'"},
        {{"show", "--base", "--scale", "3x", "-o", "x.png"}, "'3x'"},
        {{"show", "--base", "-o", "x.png", "--scale"}, "'--scale' needs a value"},
        {{"show", "--base"}, "-o"},
        {{"show", "--base", "-o"}, "'-o' needs a value"},
        {{"show", "-o", "x.png"}, "FILE or --base"},
        {{"show", "font.FNT", "--base", "-o", "x.png"}, "not both"},
        {{"show", "font.FNT", "font.FNT", "-o", "x.png"}, "one FILE"},
        {{"show", "--base", "--text", "a", "--range", "U+41", "-o", "x.png"}, "not both"},
        {{"show", "--base", "--text", "a\xF0\x9F\x98\x80", "-o", "x.png"}, "U+1F600"},
        {{"show", "--base", "--text", "ab\xC3", "-o", "x.png"}, "not valid UTF-8"},
        {{"show", "short.FNT", "-o", "x.png"}, "not a font file"},
        {{"show", "missing.FNT", "-o", "x.png"}, "missing.FNT"},
        {{"show", "--base", "-o", "nowhere/x.png"}, "nowhere/x.png"},
        {{"show", "--base", "-o", "plain/x.png"}, "plain/x.png"},
        {{"show", "--base", "--range", "U+0000-U+FFFF", "--scale", "16", "-o", "x.png"}, "more than kvfont draws"},
        {{"check"}, "needs a FILE"},
        {{"check", "font.FNT", "font.FNT"}, "one FILE"},
        {{"check", "--bogus", "font.FNT"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = Kvfont(c.args, dir.path());
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        ExpectOneErrorLine(outcome, c.part);
        // Most of the show cases name a usable output file, so this proves that the error is found
        // before anything is left on disk.
        EXPECT_EQ(dir.Entries(), before);
    }
}

// Expected sizes follow from at most 16 columns and as many rows as the range needs: U+0020-U+007F
// is 96 cells, so 6 rows; U+D7A0-U+D7B0 is 17 cells, so a second row for one cell. A single code
// point gives a grid of one column.
TEST(KvfontShow, WritesAGridPictureOfTheRange) {
    TempDirectory dir;
    WriteFont(dir / "font.FNT", BaseFontImage());
    const struct {
        std::vector<std::string> args;
        std::pair<int, int> size;
    } cases[] = {
        {{"--base"}, GridSize(16, 16, 3)},  // U+AC00-U+ACFF at scale 3
        {{"font.FNT", "--range", "U+0020-U+007F", "--scale", "4"}, GridSize(16, 6, 4)},
        {{"--range=U+41", "--base", "--scale=1"}, GridSize(1, 1, 1)},
        {{"--base", "--range", "U+FFF0-U+FFFF", "--scale", "16"}, GridSize(16, 1, 16)},
        {{"--base", "--range", "u+d7a0-u+d7b0", "--scale", "2"}, GridSize(16, 2, 2)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"show"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Every case writes the same name, so each round after the first also replaces an existing
        // picture.
        args.insert(args.end(), {"-o", "grid.png"});
        SCOPED_TRACE(Describe(args));
        const Outcome outcome = Kvfont(args, dir.path());
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.out, "grid.png\n");
        EXPECT_EQ(PngSize(dir / "grid.png"), c.size);
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"font.FNT", "grid.png"}));
    }
}

TEST(KvfontShow, DrawsTextWithTheWidthsOfTheFile) {
    TempDirectory dir;
    auto font = std::make_unique<FontImage>();
    // A single pixel in the corner gives each glyph ink that says nothing of its advance, so the
    // picture's width has to come from the widths set below.
    for (CodePoint cp : {CodePoint{'H'}, CodePoint{'i'}, CodePoint{0xAC00}}) font->Cell(cp).SetPixel(0, 0, true);
    font->SetWidth('H', 11);
    font->SetWidth('i', 5);
    font->SetWidth(0xAC00, 23);
    WriteFont(dir / "font.FNT", *font);

    // "Hi" ends its line at 16; "가가" ends at 46.
    const Outcome outcome =
        Kvfont({"show", "font.FNT", "--text", "Hi\n\xEA\xB0\x80\xEA\xB0\x80", "--scale", "2", "-o", "text.png"},
               dir.path());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The longest line decides the width, 23 + 23 = 46 against 11 + 5 = 16, and the line break in
    // the text gives two rows of kGlyphSize. Scale 2 doubles both.
    EXPECT_EQ(PngSize(dir / "text.png"), std::make_pair(46 * 2, 2 * kGlyphSize * 2));
}

TEST(Kvfont, AFailedWriteLeavesNoPartialOrTemporaryFile) {
    TempDirectory dir;
    // Both targets exist beforehand with known contents, so a write that truncates the old file
    // before failing would show.
    WriteWholeFile(dir / "grid.png", {'o', 'l', 'd'});
    WriteWholeFile(dir / BasicFontFileName(), {'o', 'l', 'd'});
    const std::vector<std::string> before = dir.Entries();
    // Files may grow to one block of 512 or 1024 bytes: far less than either
    // file. SIGXFSZ is ignored, so a write past the limit fails with EFBIG.
    const std::string limit = "trap '' XFSZ; ulimit -f 1;";

    const std::vector<std::string> cases[] = {
        {"show", "--base", "--range", "U+0000-U+0FFF", "--scale", "1", "-o", "grid.png"},
        {"basic"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(Describe(args));
        // The limit is set in the shell that then becomes the program, so it does not touch the
        // test process. It covers the captured output too, so the error line must stay under 512
        // bytes.
        const Outcome outcome = Kvfont(args, dir.path(), limit);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        ExpectOneErrorLine(outcome, "File too large");
        // An unchanged listing rules out a leftover temporary file; the two reads below show that
        // the old contents survived as well.
        EXPECT_EQ(dir.Entries(), before);
        EXPECT_EQ(ReadWholeFile(dir / "grid.png"), (std::vector<unsigned char>{'o', 'l', 'd'}));
        EXPECT_EQ(ReadWholeFile(dir / BasicFontFileName()), (std::vector<unsigned char>{'o', 'l', 'd'}));
    }
}

}  // namespace
}  // namespace typoran::cli
