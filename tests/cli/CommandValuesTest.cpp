// The commands that give a value (faces, make, check, compare) tell the
// same thing in their text and in their JSON: both come from one value, so
// the web page and the terminal cannot drift apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/gdi/FontResolution.h"
#include "tests/cli/KvfontRunner.h"

namespace typoran::cli {
namespace {

// The tests run the commands inside this process: AsText gathers what the terminal would show,
// AsValue the JSON value. Most tests run the same arguments through both and look for the numbers
// of one in the lines of the other. The commands name this font by its path, and check is also
// given it as an input that is not a font file of the kind it reads.
const std::string kNanumGothic = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// What a run as a command line gave. The status is -1 until a run has set it.
struct Told {
    int status = -1;
    std::string text;  // standard output of the command line
    std::string err;
};

// What a run for a value gave. The raw text is kept beside the parsed value because the make test
// compares it character for character with the report file.
struct Valued {
    int status = -1;
    nlohmann::json value;  // null when none was given
    std::string json;
    std::string err;
};

Told AsText(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = RunCommandLine(views, out, err, "test");
    return {status, out.str(), err.str()};
}

Valued AsValue(const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream err;
    Valued valued;
    valued.status = RunCommandForValue(views, valued.json, err);
    valued.err = err.str();
    // Parsing an empty text would throw, so a run without a value leaves `value` null.
    if (!valued.json.empty()) valued.value = nlohmann::json::parse(valued.json);
    return valued;
}

// The line ends are dropped and a final one adds no empty line, but empty lines in between are
// kept, so an index counts lines from the top of the output.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Lines and array entries are matched by position, so both must list the families in the same
// order.
TEST(CommandValues, FacesListTheFamiliesOfTheirLinesWithTheSameCoverage) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"faces"}, {"faces", "--hangul"}}) {
        SCOPED_TRACE(Describe(args));
        const Told told = AsText(args);
        const Valued valued = AsValue(args);
        ASSERT_EQ(told.status, 0) << told.err;
        ASSERT_EQ(valued.status, 0) << valued.err;
        const std::vector<std::string> lines = Lines(told.text);
        // Asserted because the loop uses one index for both lists.
        ASSERT_EQ(valued.value.size(), lines.size());
        ASSERT_FALSE(lines.empty());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const nlohmann::json& face = valued.value[i];
            EXPECT_TRUE(lines[i].starts_with(face["family"].get<std::string>() + "\tHangul: ")) << lines[i];
            // Each side is a truth value, so this fails if the line says all when the count is not
            // 11,172, and also the other way round. The next two checks work alike.
            EXPECT_EQ(lines[i].find("Hangul: all 11,172") != std::string::npos, face["hangul"] == 11172) << lines[i];
            EXPECT_EQ(lines[i].find("Hangul: none") != std::string::npos, face["hangul"] == 0) << lines[i];
            EXPECT_EQ(lines[i].ends_with("letters and digits: yes"), face["lettersAndDigits"].get<bool>()) << lines[i];
        }
    }
}

TEST(CommandValues, MakeGivesTheReportItsReportOptionWrites) {
    const TempDirectory dir;
    const std::string font = (dir / "f.FNT").string();
    const Valued valued = AsValue({"make", "--font-file", kNanumGothic, "--ascii", "-o", font});
    ASSERT_EQ(valued.status, 0) << valued.err;
    // Read now, because the second run writes to the same path. Both runs use that path so that
    // their reports can be equal even where they name the file.
    const auto madeForValue = ReadWholeFile(font);
    const Told told =
        AsText({"make", "--font-file", kNanumGothic, "--ascii", "-o", font, "--report", (dir / "r.json").string()});
    ASSERT_EQ(told.status, 0) << told.err;
    // The value and the report file must agree in every character, layout included, not just in
    // what they parse to.
    EXPECT_EQ(valued.json, ReadText(dir / "r.json"));
    EXPECT_EQ(ReadWholeFile(font), madeForValue);
    EXPECT_TRUE(told.text.starts_with(font + "\nface: ")) << told.text;
}

TEST(CommandValues, CompareCountsEachRowAsItsLabelSays) {
    const TempDirectory dir;
    const std::vector<std::string> args{"compare", "--font-file",           kNanumGothic, "--text", "가A",
                                        "-o",      (dir / "c.png").string()};
    const Told told = AsText(args);
    const Valued valued = AsValue(args);
    ASSERT_EQ(told.status, 0) << told.err;
    ASSERT_EQ(valued.status, 0) << valued.err;
    const std::vector<std::string> lines = Lines(told.text);
    const nlohmann::json& rows = valued.value["rows"];
    // The path, the face, "rows:", the base font's row, then one a row.
    ASSERT_EQ(lines.size(), 4 + rows.size());
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_EQ(lines[1], "face: " + valued.value["face"]["family"].get<std::string>() + " (" +
                            valued.value["face"]["fontFile"].get<std::string>() + ")");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::json& row = rows[i];
        const std::string& line = lines[4 + i];
        SCOPED_TRACE(line);
        // The label has three forms: a legible row is `--legible`, a row with a null threshold
        // shows its hinting, and any other shows its threshold. `legible` is tested first, as it
        // decides alone.
        const std::string choice = row["legible"].get<bool>() ? "--legible"
                                   : row["threshold"].is_null()
                                       ? "--plain --hinting " + row["hinting"].get<std::string>()
                                       : "--plain --threshold " + std::to_string(row["threshold"].get<int>());
        EXPECT_TRUE(line.starts_with("  " + choice)) << choice;
        // The counts are searched as one joined text, so their order and wording are checked along
        // with the numbers.
        EXPECT_NE(line.find(std::to_string(row["withoutInk"].get<int>()) + " without ink, " +
                            std::to_string(row["inkInLastRow"].get<int>()) + " ink in the last row, " +
                            std::to_string(row["inkInLastColumn"].get<int>()) + " in the last column, " +
                            std::to_string(row["widthBeyondCell"].get<int>()) + " wider than the cell; about " +
                            std::to_string(row["structureKept"].get<int>()) + " kept, " +
                            std::to_string(row["split"].get<int>()) + " split, " +
                            std::to_string(row["merged"].get<int>()) + " merged, " +
                            std::to_string(row["lost"].get<int>()) + " lost"),
                  std::string::npos);
    }
}

TEST(CommandValues, CheckTellsTheDifferencesAndTheVerdictOfItsText) {
    const TempDirectory dir;
    const std::string font = (dir / "f.FNT").string();
    // Made with `--ascii` only, so the Hangul cells are expected to show no differences below
    // while the letters and digits do.
    ASSERT_EQ(AsText({"make", "--font-file", kNanumGothic, "--ascii", "-o", font}).status, 0);
    const std::vector<std::string> args{"check", font, "--against", kNanumGothic, "--size", "24"};
    const Told told = AsText(args);
    const Valued valued = AsValue(args);
    // The two runs must agree on the status; no particular one is asked for.
    ASSERT_EQ(valued.status, told.status) << valued.err;
    const nlohmann::json& differences = valued.value["differences"];
    EXPECT_EQ(differences["hangul"]["cells"], 0);
    const int letters = differences["lettersAndDigits"]["cells"];
    EXPECT_GT(letters, 0);
    const std::vector<std::string> lines = Lines(told.text);
    // Guards the use of lines[4] below.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_TRUE(lines[4].starts_with("  letters and digits (A-Z a-z 0-9)")) << lines[4];
    // The total is padded to a column, hence the spaces before 62, the number of A-Z, a-z and 0-9.
    EXPECT_NE(lines[4].find(" " + std::to_string(letters) + " of    62"), std::string::npos) << lines[4];
    const nlohmann::json& verdict = valued.value["legibility"];
    EXPECT_EQ(verdict["lettersAndDigits"]["judged"], 62);
    EXPECT_NE(told.text.find("Judged against the outlines of " + verdict["against"]["family"].get<std::string>()),
              std::string::npos)
        << told.text;
    // Each glyph listed in the text starts with two spaces and `U+`, and there must be as many as
    // entries in `furthest`.
    const auto glyphLines = std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.starts_with("  U+"); });
    EXPECT_EQ(std::size_t(glyphLines), verdict["furthest"].size()) << told.text;

    // The --against file is taken back when the run ends.
    EXPECT_TRUE(platform::PrivateFontFamilies(kNanumGothic.c_str()).empty());

    // No font file: check's answer, status 1, and no value.
    const Valued none = AsValue({"check", kNanumGothic});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.json.empty());
}

// Covers a command without a value, a request for help, an unknown command and an unknown option.
// Each gives status 2, no JSON and a single line of error.
TEST(CommandValues, OnlyTheCommandsThatTellSomethingGiveAValue) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"basic"}, {"faces", "--help"}, {"bogus"}, {"faces", "--bogus"}}) {
        SCOPED_TRACE(Describe(args));
        const Valued valued = AsValue(args);
        EXPECT_EQ(valued.status, 2);
        EXPECT_TRUE(valued.json.empty());
        EXPECT_EQ(Lines(valued.err).size(), 1u) << valued.err;
    }
}

}  // namespace
}  // namespace typoran::cli
