// The web page's entry points, run natively: a make split into slices
// drawn apart and finished from the records writes what one make writes;
// bad font files are refused with one line and leave nothing; a call
// leaves no font of its own behind; the faces of a file are listed.

#include "web/core/WebCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gdi/FontResolution.h"
#include "tests/support/TempDirectory.h"

namespace typoran::web {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;
using testing_support::TempDirectory;

// Tests that use this font need it installed at this path. It is also pasted unescaped into the
// JSON requests below, so it must hold no quote or backslash.
const std::string kNanumGothic = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// Takes its first list by value, so the caller's arguments stay as they were. Nested calls read
// from the inside out: the verb, then the options, then the outputs, in that order.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

struct SplitCase {
    const char* name;
    std::vector<std::string> makeArgs;  // without -o and --report
    // A negative entry counts back from the total: with 100 characters, -1 becomes 99 and leaves
    // the last one a slice of its own. Resolved starts must rise and stay below the total, because
    // slice lengths are their differences.
    std::vector<int> splits;            // where the slices start after the first
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase. A failure then shows the case's name.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class DrawnInSlices : public ::testing::TestWithParam<SplitCase> {};

// The plain make is the reference. The same options are then counted, drawn slice by slice and
// finished from the joined records, and both results are compared byte for byte.
TEST_P(DrawnInSlices, WritesTheBytesAndReportOfOneMake) {
    const SplitCase& c = GetParam();
    const TempDirectory whole, sliced;
    const CommandResult made = RunKvfont(
        With({"make"}, With(c.makeArgs, {"-o", (whole / "f.FNT").string(), "--report", (whole / "r.json").string()})));
    ASSERT_EQ(made.status, 0) << made.err;

    std::string err;
    // A refused count gives -1 with the reason in err, so the check for more than zero catches
    // both a refusal and an empty selection.
    const int total = CharacterCount(c.makeArgs, err);
    ASSERT_GT(total, 0) << err;
    std::vector<std::uint8_t> records;
    // Turns the splits into boundaries, from 0 to the total. For a total of 192 and a split at 100
    // they are 0, 100, 192: slices of 100 and 92 characters.
    std::vector<int> starts{0};
    for (const int split : c.splits) starts.push_back(split < 0 ? total + split : split);
    starts.push_back(total);
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        auto slice = DrawCharacters(c.makeArgs, starts[i], starts[i + 1] - starts[i]);
        ASSERT_TRUE(slice) << slice.failure().message;
        // Each character has one record of fixed size. Appending the slices in order therefore
        // gives the finishing step one unbroken run of records for the whole selection.
        EXPECT_EQ(slice->size(), std::size_t(starts[i + 1] - starts[i]) * kDrawnRecordBytes);
        records.insert(records.end(), slice->begin(), slice->end());
    }
    // The file names match those of the first make, so that only the folder has to be taken out
    // before the reports are compared.
    const std::vector<std::string> outputs{"-o", (sliced / "f.FNT").string(), "--report", (sliced / "r.json").string()};
    const CommandResult finished = MakeFromDrawn(With(c.makeArgs, outputs), records);
    ASSERT_EQ(finished.status, 0) << finished.err;

    EXPECT_EQ(ReadWholeFile(sliced / "f.FNT"), ReadWholeFile(whole / "f.FNT"));
    // The report and the printed text differ only in the path written.
    const auto withoutFolder = [](std::string text, const TempDirectory& folder) {
        // Searches from the beginning after each erasure until the folder no longer occurs. It
        // ends because each round shortens the text.
        for (std::size_t at; (at = text.find(folder.path().string())) != std::string::npos;)
            text.erase(at, folder.path().string().size());
        return text;
    };
    const auto bytes = [](const fs::path& path) {
        const auto read = ReadWholeFile(path);
        return std::string(read.begin(), read.end());
    };
    EXPECT_EQ(withoutFolder(bytes(sliced / "r.json"), sliced), withoutFolder(bytes(whole / "r.json"), whole));
    // Its value is the report it wrote.
    EXPECT_EQ(finished.value, bytes(sliced / "r.json"));
    EXPECT_TRUE(finished.out.empty()) << finished.out;
    // Compared with no folder removed, so the messages of the two ways must agree without naming
    // their different output folders.
    EXPECT_EQ(finished.err, made.err);
}

// The splits cover a first slice of a single character, a cut inside a range and a last slice of a
// single character.
INSTANTIATE_TEST_SUITE_P(
    Makes, DrawnInSlices,
    ::testing::Values(
        SplitCase{"Default", {"--font-file", kNanumGothic}, {1, 5000}},
        SplitCase{"Range", {"--font-file", kNanumGothic, "--range", "U+3040-U+30FF"}, {100}},
        SplitCase{"Legible", {"--font-file", kNanumGothic, "--legible", "--ascii", "--range", "U+AC00-U+ACFF"}, {-1}}),
    [](const auto& info) { return std::string(info.param.name); });

// This selection has 62 characters. Starting at 60 and asking for 3 runs one past the end, and a
// start of -1 is refused even though its two characters would reach into the selection. The
// records are one short, 61 for 62, and the refusal must leave the folder empty.
TEST(WebCore, ASliceOrRecordsThatDoNotFitAreRefused) {
    const std::vector<std::string> args{"--font-file", kNanumGothic, "--ascii"};
    EXPECT_FALSE(DrawCharacters(args, 60, 3));
    EXPECT_FALSE(DrawCharacters(args, -1, 2));
    const TempDirectory folder;
    const std::vector<std::uint8_t> short_(kDrawnRecordBytes * 61);
    const CommandResult result = MakeFromDrawn(With(args, {"-C", folder.path().string()}), short_);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(WebCore, AFontFileThatIsNoFontIsOneLineAndNoFile) {
    const TempDirectory folder, out;
    // Opening the stream is enough to create a file of zero bytes. The picture's string is given
    // its length, 16, because it holds NUL bytes and would otherwise end at the first.
    std::ofstream(folder / "empty.ttf").flush();
    // The start of a PNG, named as a font.
    std::ofstream(folder / "picture.ttf", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (const char* name : {"empty.ttf", "picture.ttf"}) {
        SCOPED_TRACE(name);
        const CommandResult result =
            RunKvfont({"make", "--font-file", (folder / name).string(), "-C", out.path().string()});
        EXPECT_EQ(result.status, 2);
        // Counting line ends checks that the message is exactly one line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty());
        EXPECT_TRUE(out.Entries().empty());
        EXPECT_FALSE(FacesOfFile((folder / name).string()));
    }
}

TEST(WebCore, AFontFileIsTakenBackWhenTheCallEnds) {
    const TempDirectory out;
    // The second round would meet anything the first left registered, so the same file has to work
    // twice in one process.
    for (int run = 0; run < 2; ++run) {
        const CommandResult result =
            RunKvfont({"make", "--font-file", kNanumGothic, "--ascii", "-o", (out / "f.FNT").string()});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(platform::PrivateFontFamilies(kNanumGothic.c_str()).empty());
    }
    std::string err;
    // 26 capitals, 26 small letters and 10 digits. Counting opens the font too, so it has to give
    // it back as a make does.
    EXPECT_EQ(CharacterCount({"--font-file", kNanumGothic, "--ascii"}, err), 62);
    EXPECT_TRUE(platform::PrivateFontFamilies(kNanumGothic.c_str()).empty());
    EXPECT_EQ(CharacterCount({"--font-file", kNanumGothic, "--bogus"}, err), -1);
    EXPECT_NE(err.find("--bogus"), std::string::npos) << err;
}

TEST(WebCore, TheFacesOfAFileAreListedWithTheirCoverage) {
    const auto one = FacesOfFile(kNanumGothic);
    ASSERT_TRUE(one) << one.failure().message;
    EXPECT_EQ(*one, R"([{"index":0,"family":"NanumGothic","families":["NanumGothic","나눔고딕"],"style":"Regular",)"
                    R"("weight":400,"bitmapOnly":false,"hangul":11172,"allCommonHangul":true,)"
                    R"("lettersAndDigits":true}])");
    const auto collection = FacesOfFile("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    ASSERT_TRUE(collection) << collection.failure().message;
    // Faces are numbered from 0: index 9 present and index 10 absent means ten faces.
    EXPECT_NE(collection->find(R"("index":9,"family":"Noto Sans Mono CJK HK")"), std::string::npos) << *collection;
    EXPECT_EQ(collection->find(R"("index":10)"), std::string::npos);
    EXPECT_TRUE(platform::PrivateFontFamilies("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc").empty());
    // A bitmap font of KS X 1001, its Hangul read through that code.
    const auto bitmap = FacesOfFile("/usr/share/fonts/X11/75dpi/gulim16b.pcf.gz");
    ASSERT_TRUE(bitmap) << bitmap.failure().message;
    // 2350 is the number of Hangul syllables in KS X 1001, against the 11172 of Unicode found in
    // the outline font above.
    EXPECT_NE(bitmap->find(R"("weight":700,"bitmapOnly":true,"hangul":2350)"), std::string::npos) << *bitmap;
}

// The request of the page, made through its arguments, and the command line
// it shows: kvfont's own words.
TEST(WebCore, ARequestIsMadeAsTheCommandLineItStandsFor) {
    const TempDirectory out;
    const std::string request = R"({"fontFile":")" + kNanumGothic + R"(","hangul":false,"ascii":true,"shiftX":"1",)" +
                                R"("outputFile":")" + (out / "f.FNT").string() + R"("})";
    const auto args = RequestArguments("make", request);
    ASSERT_TRUE(args) << args.failure().message;
    // The arguments come in an order of their own: shiftX stands before outputFile in the request,
    // yet --shift-x follows -o here.
    EXPECT_EQ(*args, (std::vector<std::string>{"--font-file", kNanumGothic, "--ascii", "-o", (out / "f.FNT").string(),
                                               "--shift-x", "1"}));
    // Only the word with a space gains quotes; the others pass unchanged.
    EXPECT_EQ(ShellWords({"kvfont", "make", "--font-file", "나눔 고딕.ttf"}),
              (std::vector<std::string>{"kvfont", "make", "--font-file", "'나눔 고딕.ttf'"}));
    EXPECT_EQ(RunKvfontForValue(With({"make"}, *args)).status, 0);
    const auto none = RequestArguments("make", R"({"face":"NanumGothic","hangul":false,"ascii":false})");
    ASSERT_FALSE(none);
    EXPECT_NE(none.failure().message.find("nothing to convert"), std::string::npos);
    EXPECT_FALSE(RequestArguments("bogus", "{}"));
}

// Widens each UTF-16 unit by itself without joining surrogate pairs, so the texts given here must
// stay within the Basic Multilingual Plane.
std::vector<std::uint32_t> Units(const std::u16string& text) { return {text.begin(), text.end()}; }

TEST(WebCore, APreviewConvertsOnlyTheCharactersShownThatTheMakeConverts) {
    const std::string file = R"({"fontFile":")" + kNanumGothic + R"(",)";
    // In the first case "!" is neither Hangul nor a letter or digit, so it drops out, and the rest
    // is sorted by code point. In the second, U+0021 and U+0022 join into one range while "1" and
    // "b" drop out. With digitsEqual a single "5" brings in all ten digits. When nothing shown is
    // converted, U+FFFF stands alone; a request that converts nothing, or has a malformed range,
    // is refused.
    const struct {
        std::string request;
        std::u16string shown;
        std::vector<std::string> ranges;  // of the preview; empty: refused
    } cases[] = {
        {file + R"("hangul":true,"ascii":true})", u"가A!", {"U+0041", "U+AC00"}},
        {file + R"("hangul":true,"ranges":["U+0021-U+0022"],"directory":"/out","report":"r.json","jobs":4})",
         u"가1!b\"",
         {"U+0021-U+0022", "U+AC00"}},
        {file + R"("ascii":true,"digitsEqual":true})", u"5x", {"U+0030-U+0039", "U+0078"}},
        {file + R"("hangul":true})", u"!A", {"U+FFFF"}},
        {file + R"("hangul":false,"ascii":false})", u"A", {}},
        {file + R"("ranges":["U+ZZZZ"]})", u"A", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const auto args = PreviewArguments(c.request, Units(c.shown), "/tmp/p.FNT");
        if (c.ranges.empty()) {
            EXPECT_FALSE(args);
            continue;
        }
        ASSERT_TRUE(args) << args.failure().message;
        std::vector<std::string> expected{"--font-file", kNanumGothic};
        for (const std::string& range : c.ranges) expected.insert(expected.end(), {"--range", range});
        // The preview's own output path and single job take the place of the request's directory,
        // report and jobs.
        expected.insert(expected.end(), {"-o", "/tmp/p.FNT", "-j", "1"});
        if (c.request.find("digitsEqual") != std::string::npos) expected.push_back("--digits-equal");
        EXPECT_EQ(*args, expected);
    }
}

TEST(WebCore, APreviewDrawsTheCellsAndWidthsOfTheWholeMake) {
    const TempDirectory out;
    const std::string request =
        R"({"fontFile":")" + kNanumGothic + R"(","ascii":true,"digitsEqual":true,"legible":true})";
    const auto whole = RequestArguments("make", request);
    const auto preview = PreviewArguments(request, Units(u"A1 "), (out / "p.FNT").string());
    ASSERT_TRUE(whole && preview);
    ASSERT_EQ(RunKvfont(With(With({"make"}, *whole), {"-o", (out / "w.FNT").string()})).status, 0);
    const CommandResult previewed = RunKvfontForValue(With({"make"}, *preview));
    ASSERT_EQ(previewed.status, 0) << previewed.err;
    const auto a = ReadWholeFile(out / "w.FNT"), b = ReadWholeFile(out / "p.FNT");
    ASSERT_EQ(a.size(), b.size());
    // A cell is 72 bytes, found at the character's code times 72: "A" is 65, so its cell begins at
    // byte 4680.
    const auto cell = [](const std::vector<unsigned char>& font, char c) {
        return std::vector<unsigned char>(font.begin() + c * 72, font.begin() + c * 72 + 72);
    };
    EXPECT_EQ(cell(b, 'A'), cell(a, 'A'));
    EXPECT_EQ(cell(b, '1'), cell(a, '1'));
    // The widths follow the 65536 cells of 72 bytes, which end at 0x480000, one byte a character.
    // All ten digits are compared although only "1" is shown, because equal widths depend on every
    // digit.
    for (char digit = '0'; digit <= '9'; ++digit) EXPECT_EQ(b[0x480000 + digit], a[0x480000 + digit]) << digit;
}

// The review lists the glyphs that lost their structure, the worst first,
// and one of them judged again from its own cell is judged the same; the
// same cell emptied loses everything, and the outline comes at 8 times.
TEST(WebCore, TheReviewFlagsTheWorstFirstAndACellIsJudgedAgainAsInIt) {
    const TempDirectory out;
    const std::vector<std::string> args{
        "--font-file", kNanumGothic, "--plain", "--range", "U+AC00-U+AC3F", "-o", (out / "f.FNT").string(), "-j", "1"};
    ASSERT_EQ(RunKvfont(With({"make"}, args)).status, 0);
    const auto review = ReviewGlyphs(args, (out / "f.FNT").string());
    ASSERT_TRUE(review) << review.failure().message;
    const auto value = nlohmann::json::parse(*review);
    // U+AC00 to U+AC3F is 0x40 characters, all of which must be judged.
    EXPECT_EQ(value["judged"], 64);
    const auto& flagged = value["flagged"];
    // Must stop the test when it fails, since the first entry is read below.
    ASSERT_GT(flagged.size(), 0u);
    for (std::size_t i = 1; i < flagged.size(); ++i)
        EXPECT_GE(flagged[i - 1]["faults"].get<int>(), flagged[i]["faults"].get<int>()) << i;

    const auto& worst = flagged[0];
    // Drops the leading "U+" and reads the rest as hexadecimal: "U+AC00" gives 44032, whose cell
    // begins at byte 3170304.
    const std::uint32_t cp = std::stoul(worst["codePoint"].get<std::string>().substr(2), nullptr, 16);
    const auto font = ReadWholeFile(out / "f.FNT");
    const std::vector<std::uint8_t> cell(font.begin() + cp * 72, font.begin() + cp * 72 + 72);
    // The shifts the review reports are handed back with the cell, so that the single judgement is
    // made under the same placement.
    const int shiftX = value["shiftX"], shiftY = value["shiftY"];
    const auto again = JudgeGlyph(args, cp, cell, shiftX, shiftY);
    ASSERT_TRUE(again) << again.failure().message;
    auto judged = nlohmann::json::parse(again->json);
    EXPECT_TRUE(judged["judged"]);
    EXPECT_FALSE(judged["kept"]);
    for (const char* key : {"split", "merged", "lost", "specks", "faults", "pieces", "holes"})
        EXPECT_EQ(judged[key], worst[key]) << key;
    const auto& box = judged["outline"];
    // The coverage holds one element for each pixel of the outline's box.
    EXPECT_EQ(again->coverage.size(), box["width"].get<std::size_t>() * box["height"].get<std::size_t>());

    const auto blank = JudgeGlyph(args, cp, std::vector<std::uint8_t>(72, 0), shiftX, shiftY);
    ASSERT_TRUE(blank);
    judged = nlohmann::json::parse(blank->json);
    EXPECT_TRUE(judged["lost"]);
    EXPECT_EQ(judged["pieces"], 0);
    // A cell one byte short of 72 is refused.
    EXPECT_FALSE(JudgeGlyph(args, cp, std::vector<std::uint8_t>(71, 0), shiftX, shiftY));
}

#ifndef TYPORAN_FONTCONFIG
// Without fontconfig the installed fonts are the files of TYPORAN_FONT_DIRS,
// read again by a call once they changed (the page adds the user's).
TEST(WebCore, FontsAddedToTheFoldersAreSeenByTheNextCall) {
    const TempDirectory folder;
    const char* before = std::getenv("TYPORAN_FONT_DIRS");
    // Copied before setenv, which may invalidate the pointer getenv returned. The optional keeps
    // an unset variable apart from an empty one, so that it can be unset again.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("TYPORAN_FONT_DIRS", folder.path().c_str(), 1);
    const CommandResult none = RunKvfont({"faces"});
    // The copy has no font extension, yet the next call must list its face.
    fs::copy_file(kNanumGothic, folder / "font-0");
    const CommandResult one = RunKvfont({"faces"});
    // Put back before the expectations, so a failed one cannot leave the temporary folder set for
    // other tests.
    if (kept)
        ::setenv("TYPORAN_FONT_DIRS", kept->c_str(), 1);
    else
        ::unsetenv("TYPORAN_FONT_DIRS");
    RunKvfont({"faces"});  // the folders of the other tests again

    EXPECT_EQ(none.out.find("NanumGothic"), std::string::npos) << none.out;
    EXPECT_NE(one.out.find("NanumGothic"), std::string::npos) << one.out;
    const TempDirectory out;
    EXPECT_EQ(RunKvfont({"make", "--face", "NanumGothic", "--ascii", "-C", out.path().string()}).status, 0);
}
#endif

}  // namespace
}  // namespace typoran::web
