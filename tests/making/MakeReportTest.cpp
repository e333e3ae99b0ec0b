// The report of kvfont make, as a person reads it and as JSON.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "codepoints/Utf8.h"
#include "making/MakeReport.h"

namespace typoran {
namespace {

// A report filled in by hand, with no MakeFont run behind it, which the text test and the JSON
// test both read. Its lists need not agree with one another as a real run's would, but the counts
// and lines those tests expect come from these very values, so a change here must be followed in
// both.
MakeReport SmallReport() {
    MakeReport report;
    report.written = "out/KVFONT(Face).FNT";
    // Quotes, a backslash in the family below and a letter beyond ASCII: the text prints them as
    // they stand, while the JSON has to escape the quotes and the backslash to parse back.
    report.resolution.requestedFamily = "Fäce \"1\"";
    report.resolution.family = "Fallback\\Sans";
    report.resolution.file = "/fonts/fallback.ttf";
    report.resolution.substitute = true;
    report.size = 22;
    report.bold = false;
    report.hangul = false;
    // This assigns the whole rendering at once, so pixelSize, which the braces leave out, has to
    // be set after it; set earlier, it would be lost.
    report.rendering = {platform::Hinting::Light, 96, false};
    report.shiftX = -2;
    report.shiftY = 3;
    // The higher range stands first on purpose or not, but both outputs are expected in this
    // order, not sorted by code point.
    report.rangeShifts = {{{0xAC00, 0xD7A3}, POINT{1, -1}}, {{'A', 'Z'}, POINT{0, -2}}};
    report.converted = 62;
    // The key "" stands for no face at all. These three and the two skipped code points below make
    // up the text's "5 of 62".
    report.lacking = {{"", {'Q'}}, {"Other", {'A', 'B'}}};
    report.withoutInk = {'Q'};
    // Ten entries, two more than the text names before it ends with "and 2 more"; the JSON is
    // expected to give all ten. They are out of code point order, and both outputs keep them so.
    report.inkInLastRow = {'g', 'j', 'p', 'q', 'y', 'Q', 'J', '_', '0', ','};
    report.widthBeyondCell = {'W'};
    // One code point with nothing to show beside its number and one with a glyph: the text gives
    // U+0020 bare but puts 가 after U+AC00.
    report.overridden = {0x20, 0xAC00};
    // A strike makes the text say "bitmap strike" and gives the JSON an object with height and
    // ascent; a default report has null there.
    report.resolution.strikeHeight = 23;
    report.resolution.strikeAscent = 19;
    report.rendering.pixelSize = 16;
    report.ranges = {{0x3041, 0x3096}, {0x20AC, 0x20AC}};
    report.base = "start.FNT";
    report.keepWidths = true;
    // This also words the text's account of Q under lacking: with "fallback" it is "kept from the
    // starting file", with an empty treatment "drawn by no installed face".
    report.missingTreatment = "fallback";
    report.drawnEmpty = {0x3041, 0x3042};
    // Under --missing fallback Q, which no face has, kept the start's, as
    // did あ, which the fallback face draws without ink too.
    report.keptFromBase = {'Q', 0x3042};
    // Between them the two reasons account for the two code points of keptFromBase.
    // KeptBecause::MissingBase is left out, and the JSON must still show it as an empty list.
    report.keptBecause = {{KeptBecause::NoOtherFace, {'Q'}}, {KeptBecause::FallbackWithoutInk, {0x3042}}};
    report.drawnByFallback = {{"Fallback", {0x3041}}, {"Other", {'A', 'B'}}};
    // U+3097 lies one past the end of the range U+3041-U+3096 above. Skipped code points get their
    // own line in the text and their own list in the JSON, outside lacking, though the text's
    // total of lacking characters includes them.
    report.skipped = {0x0085, 0x3097};
    return report;
}

// Looks for each wanted piece anywhere in the text, so the order of the separate pieces is not
// checked. Where order matters, as in the account of the missing characters, several lines are
// joined into one piece. A piece's closing newline also makes sure that nothing follows it on its
// line.
TEST(ReportText, NamesWhatWasLackingEmptyOrAtTheEdge) {
    const std::string text = ReportText(SmallReport());
    for (const char* line : {
             "face: Fallback\\Sans (/fonts/fallback.ttf)\n",
             "note: no installed family is named \"Fäce \"1\"\"; \"Fallback\\Sans\" was used instead\n",
             "bitmap strike: 23 pixels high, baseline 19 below the cell's top, drawn unscaled\n",
             "rendering: --hinting light --threshold 96 --no-embedded-bitmaps --pixel-size 16 --shift-x -2 "
             "--shift-y 3 --range-shift U+AC00-U+D7A3:1,-1 --range-shift U+0041-U+005A:0,-2\n",
             "started from: start.FNT\n",
             "ranges converted: the letters and digits, U+3041-U+3096 U+20AC\n",
             "widths: kept from the starting file\n",
             "characters the face lacks: 5 of 62\n",
             "  2 drawn by no face and kept from the starting file (unassigned, controls or noncharacters): U+0085, "
             "U+3097\n",
             "characters the face draws without ink: 2: U+3041 ぁ, U+3042 あ\n",
             "  1 kept from the starting file: U+0051 Q\n  2 drawn by Other: U+0041 A, U+0042 B\n",
             "missing characters kept from the starting file (--missing fallback): 2: U+0051 Q, U+3042 あ\n"
             "  1 that no other installed face draws: U+0051 Q\n"
             "  1 that the fallback face draws without ink too: U+3042 あ\n"
             "missing characters drawn by a fallback face: 3\n"
             "  1 drawn by Fallback: U+3041 ぁ\n"
             "  2 drawn by Other: U+0041 A, U+0042 B\n",
             "characters without ink: 1: U+0051 Q\n",
             "glyphs with ink in the cell's last row (23): 10: U+0067 g, U+006A j, U+0070 p, U+0071 q, U+0079 y, "
             "U+0051 Q, U+004A J, U+005F _ and 2 more\n",
             "glyphs with ink in the cell's last column (23): 0\n",
             "glyphs wider than the cell (24): 1: U+0057 W\n",
             "glyphs overridden: 2: U+0020, U+AC00 가\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << "wanted " << line << "in\n" << text;

    // As the dialog draws, a character no face has is the face's box.
    MakeReport asDrawn = SmallReport();
    // The four fields that tell of a missing rule are emptied together; lacking and the base stay
    // as they were, so the change in Q's line comes from the treatment and not from the lists.
    asDrawn.missingTreatment = "";
    asDrawn.keptFromBase = {};
    asDrawn.keptBecause = {};
    asDrawn.drawnByFallback = {};
    const std::string drawn = ReportText(asDrawn);
    EXPECT_NE(drawn.find("  1 drawn by no installed face: U+0051 Q\n"), std::string::npos) << drawn;
    // The line "characters the face lacks" remains in the text but does not contain this phrase,
    // so the check is for the rule's own lines.
    EXPECT_EQ(drawn.find("missing characters"), std::string::npos) << drawn;
}

using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// The keys in the order they stand in the document. That holds because Json is ordered_json, which
// keeps insertion order; plain nlohmann::json would sort them, and the shape tests could no longer
// see a key that moved.
Strings Keys(const Json& object) {
    Strings keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Parses the JSON back and compares names, order and values, so a key added, renamed or moved
// fails here until the expected list is changed too. Strings that are not UTF-8 are put in first,
// since a parser would refuse them if they were written as they are.
TEST(ReportJson, ReadsBackWholeWithTheDocumentedShape) {
    MakeReport report = SmallReport();
    report.written = "out/\xFF\x01.FNT";        // not UTF-8, and a control character
    // Lacking is a map by family name, so this entry sorts between "" and "Other" ('d' comes
    // before 't') and becomes the second of three below.
    report.lacking["Odd\xC0 Face"] = {0xAC01};  // a family name that is not UTF-8
    const std::string text = ReportJson(report);
    ASSERT_TRUE(text.ends_with("}\n")) << text;
    const Json json = Json::parse(text);  // throws, failing the test, on a malformed document

    EXPECT_EQ(Keys(json), (Strings{"file",
                                   "face",
                                   "size",
                                   "weight",
                                   "weightSynthesized",
                                   "ranges",
                                   "rendering",
                                   "strike",
                                   "baseline",
                                   "base",
                                   "widths",
                                   "fixedWidth",
                                   "digitWidth",
                                   "converted",
                                   "lacking",
                                   "skipped",
                                   "missing",
                                   "withoutInk",
                                   "inkInLastRow",
                                   "inkInLastColumn",
                                   "widthBeyondCell",
                                   "overridden",
                                   "legibility"}));
    // The byte FF comes back as U+FFFD, the three bytes EF BF BD. The control character comes back
    // unchanged, which takes an escape in the document, as JSON allows no raw control character in
    // a string.
    EXPECT_EQ(json["file"], "out/\xEF\xBF\xBD\x01.FNT");

    const Json& face = json["face"];
    EXPECT_EQ(Keys(face), (Strings{"requested", "family", "fontFile", "substitute"}));
    EXPECT_EQ(face["requested"], "Fäce \"1\"");
    EXPECT_EQ(face["family"], "Fallback\\Sans");
    EXPECT_EQ(face["fontFile"], "/fonts/fallback.ttf");
    EXPECT_EQ(face["substitute"], true);

    // The type is asked for separately because the library compares numbers by value: 22.0 would
    // equal 22 in the next line.
    EXPECT_TRUE(json["size"].is_number_integer());
    EXPECT_EQ(json["size"], 22);
    EXPECT_EQ(json["weight"], "normal");
    EXPECT_EQ(Keys(json["ranges"]), (Strings{"hangul", "ascii", "codePoints"}));
    EXPECT_EQ(json["ranges"]["hangul"], false);
    // SmallReport does not set this, so it is the default: letters and digits are converted unless
    // a report says otherwise.
    EXPECT_EQ(json["ranges"]["ascii"], true);
    EXPECT_EQ(json["ranges"]["codePoints"], (Strings{"U+3041-U+3096", "U+20AC"}));

    const Json& rendering = json["rendering"];
    EXPECT_EQ(Keys(rendering), (Strings{"hinting", "threshold", "embeddedBitmaps", "pixelSize", "legible", "shiftX",
                                        "shiftY", "rangeShifts"}));
    EXPECT_EQ(rendering["hinting"], "light");
    EXPECT_EQ(rendering["threshold"], 96);
    EXPECT_EQ(rendering["embeddedBitmaps"], false);
    EXPECT_EQ(rendering["pixelSize"], 16);
    EXPECT_EQ(rendering["legible"], false);
    // The shifts are fields of the report itself, but the JSON places them among the rendering
    // options, as the text does in its rendering line.
    EXPECT_EQ(rendering["shiftX"], -2);
    EXPECT_EQ(rendering["shiftY"], 3);
    EXPECT_EQ(rendering["rangeShifts"], Json::parse(R"([{"range": "U+AC00-U+D7A3", "shiftX": 1, "shiftY": -1},
                                                         {"range": "U+0041-U+005A", "shiftX": 0, "shiftY": -2}])"));
    EXPECT_EQ(Keys(json["strike"]), (Strings{"height", "ascent"}));
    EXPECT_EQ(json["strike"]["height"], 23);
    EXPECT_EQ(json["strike"]["ascent"], 19);
    EXPECT_EQ(json["base"], "start.FNT");
    EXPECT_EQ(json["widths"], "keep");
    EXPECT_EQ(json["converted"], 62);

    // One entry per drawing family, in the report's order; "no face" is null.
    const Json& lacking = json["lacking"];
    // An assertion that stops the test, since the lines below index the entries up to the third.
    ASSERT_EQ(lacking.size(), 3u) << lacking.dump();
    for (const Json& entry : lacking) EXPECT_EQ(Keys(entry), (Strings{"drawnBy", "codePoints"}));
    EXPECT_TRUE(lacking[0]["drawnBy"].is_null());
    EXPECT_EQ(lacking[0]["codePoints"], (Strings{"U+0051"}));
    EXPECT_EQ(lacking[1]["drawnBy"], "Odd\xEF\xBF\xBD Face");
    EXPECT_EQ(lacking[1]["codePoints"], (Strings{"U+AC01"}));
    EXPECT_EQ(lacking[2]["drawnBy"], "Other");
    EXPECT_EQ(lacking[2]["codePoints"], (Strings{"U+0041", "U+0042"}));
    EXPECT_EQ(json["skipped"], (Strings{"U+0085", "U+3097"}));

    const Json& missing = json["missing"];
    EXPECT_EQ(Keys(missing), (Strings{"treatment", "drawnEmpty", "keptFromBase", "keptBecause", "drawnByFallback"}));
    EXPECT_EQ(missing["treatment"], "fallback");
    EXPECT_EQ(missing["drawnEmpty"], (Strings{"U+3041", "U+3042"}));
    EXPECT_EQ(missing["keptFromBase"], (Strings{"U+0051", "U+3042"}));
    // The JSON names all three reasons even when a list is empty, so a reader need not ask whether
    // a key is there.
    EXPECT_EQ(missing["keptBecause"],
              Json::parse(R"({"missingBase": [], "noOtherFace": ["U+0051"], "fallbackWithoutInk": ["U+3042"]})"));
    EXPECT_EQ(missing["drawnByFallback"], Json::parse(R"([{"drawnBy": "Fallback", "codePoints": ["U+3041"]},
                                                          {"drawnBy": "Other", "codePoints": ["U+0041", "U+0042"]}])"));

    EXPECT_EQ(json["withoutInk"], (Strings{"U+0051"}));
    EXPECT_EQ(json["inkInLastRow"], (Strings{"U+0067", "U+006A", "U+0070", "U+0071", "U+0079", "U+0051", "U+004A",
                                             "U+005F", "U+0030", "U+002C"}));
    // No glyph has ink there, and the list must still be an array and not null.
    EXPECT_TRUE(json["inkInLastColumn"].is_array());
    EXPECT_TRUE(json["inkInLastColumn"].empty());
    EXPECT_EQ(json["widthBeyondCell"], (Strings{"U+0057"}));
    EXPECT_EQ(json["overridden"], (Strings{"U+0020", "U+AC00"}));
}

// Draws the line between the two kinds of absence: a list with nothing in it is [], a choice not
// made or a measurement not taken is null. The report here is a default one, so a new field's
// default shows up in this test.
TEST(ReportJson, AnEmptyReportHasEmptyListsAndNullsForWhatWasNotChosen) {
    const Json json = Json::parse(ReportJson(MakeReport{}));
    for (const char* list :
         {"lacking", "skipped", "withoutInk", "inkInLastRow", "inkInLastColumn", "widthBeyondCell", "overridden"}) {
        EXPECT_TRUE(json[list].is_array()) << list;
        EXPECT_TRUE(json[list].empty()) << list;
    }
    EXPECT_EQ(json["ranges"]["codePoints"], Json::array());
    EXPECT_TRUE(json["rendering"]["threshold"].is_null());
    EXPECT_TRUE(json["rendering"]["pixelSize"].is_null());
    EXPECT_EQ(json["rendering"]["rangeShifts"], Json::array());
    EXPECT_TRUE(json["strike"].is_null());
    EXPECT_TRUE(json["base"].is_null());
    EXPECT_EQ(json["widths"], "measured");
    EXPECT_EQ(json["missing"], Json::parse(R"({"treatment": null, "drawnEmpty": [], "keptFromBase": [],
                                                "keptBecause": {"missingBase": [], "noOtherFace": [],
                                                                "fallbackWithoutInk": []},
                                                "drawnByFallback": []})"));
    EXPECT_TRUE(json["legibility"].is_null());
    // With no legibility counted the text leaves the section out, rather than saying that none was
    // judged, as it does for a face of bitmaps.
    EXPECT_EQ(ReportText(MakeReport{}).find("structure kept"), std::string::npos);
}

// A group of the legibility counts: converted, sampled, judged, kept,
// split, merged, lost, with specks.
SampledGroup Group(int converted, int sampled, int judged, int kept, int split, int merged, int lost, int specks) {
    // Eight ints in a row, so the compiler would not notice two of them swapped; the order must
    // stay that of SampledGroup's fields.
    return SampledGroup{converted, sampled, judged, kept, split, merged, lost, specks};
}

// Estimates scale a sample's count up to the group. Of 11172 syllables 1016 were sampled, so 457
// kept become 457 * 11172 / 1016, about 5025, and 559 merged about 6147. Letters and digits are
// sampled whole, so theirs are exact and carry no "about". The note adds what was not kept in each
// group: 1016 - 457 = 559 gives 6147, and 62 - 61 = 1 makes 6148 of 11172 + 62 = 11234.
TEST(MakeReport, CountsTheGlyphsWhoseStructureWasNotKeptAndSuggestsLegibleWhenMany) {
    const struct {
        const char* name;
        SampledGroup syllables, letters, others;
        // Whether the font was already drawn with --legible. The second case has the first one's
        // counts, and this alone takes the suggestion away.
        bool legible;
        std::vector<std::string> lines;  // each in the text
        bool suggested;
        // Stays 0 in the cases that have no syllables, where a scale of converted over sampled
        // would divide by zero.
        int estimatedMerged;  // of the syllables
    } cases[] = {
        {"many merged",
         Group(11172, 1016, 1016, 457, 100, 559, 1, 3),
         Group(62, 62, 62, 61, 0, 1, 0, 0),
         {},
         false,
         {"structure kept (each stroke and counter of the outline one of the cell's): about 5025 of 11172 "
          "syllables, measured on every 11th; 61 of 62 letters and digits\n",
          "split (a stroke or counter broken, or a stray piece): about 1100 of 11172 syllables",
          "merged (strokes or counters run together): about 6147 of 11172 syllables, measured on every 11th; "
          "1 of 62 letters and digits\n",
          "lost (a stroke or counter missing): about 11 of 11172 syllables, measured on every 11th; "
          "0 of 62 letters and digits\n",
          "specks (stray pieces of 1 or 2 pixels): about 33 of 11172 syllables",
          "note: about 6148 of the 11234 converted glyphs did not keep their outline's structure; --legible draws"},
         true,
         6147},
        {"as many, drawn with --legible",
         Group(11172, 1016, 1016, 457, 100, 559, 1, 3),
         Group(62, 62, 62, 61, 0, 1, 0, 0),
         {},
         true,
         {"merged (strokes or counters run together): about 6147 of 11172 syllables"},
         false,
         6147},
        // About 14 of 442 judged is below the 5 % that suggests it; other
        // characters are sampled as the syllables.
        {"few",
         {},
         Group(62, 62, 62, 59, 0, 2, 1, 0),
         Group(380, 35, 35, 34, 0, 1, 0, 0),
         false,
         {"merged (strokes or counters run together): 2 of 62 letters and digits; about 11 of 380 other "
          "characters, measured on every 11th\n"},
         false,
         0},
        {"a face of bitmaps",
         {},
         Group(62, 62, 0, 0, 0, 0, 0, 0),
         {},
         false,
         {"structure kept: none judged, no glyph of the sample was drawn here from an outline\n"},
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeReport report;
        report.rendering.legible = c.legible;
        // Marks the counts as taken. In a default report legibility is null, but here it must be
        // an object, even for the bitmap face with nothing judged.
        report.legibility.counted = true;
        // The groups are told apart by position alone: 0 the syllables, 1 the letters and digits,
        // 2 the others, matching the keys checked below.
        report.legibility.groups[0] = c.syllables;
        report.legibility.groups[1] = c.letters;
        report.legibility.groups[2] = c.others;
        const std::string text = ReportText(report);
        for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
        // The phrase is that of the note, longer than the option's bare name, so that a mere
        // mention of --legible elsewhere in the text would not count as a suggestion.
        EXPECT_EQ(text.find("--legible draws") != std::string::npos, c.suggested) << text;
        const Json json = Json::parse(ReportJson(report))["legibility"];
        EXPECT_EQ(Keys(json), (Strings{"sampleStep", "syllables", "lettersAndDigits", "others", "suggestLegible"}));
        EXPECT_EQ(json["sampleStep"], 11);
        EXPECT_EQ(json["suggestLegible"], c.suggested);
        // Syllables are checked by the scaled estimate, while the letters and digits below are
        // checked by their raw counts.
        EXPECT_EQ(json["syllables"]["estimatedMerged"], c.estimatedMerged);
        EXPECT_EQ(json["lettersAndDigits"]["merged"], c.letters.merged);
        EXPECT_EQ(json["lettersAndDigits"]["structureKept"], c.letters.kept);
    }
}

TEST(MakeReport, SaysWhereThePixelSizePutTheBaseline) {
    // A CJK face whose typographic box is its em, 880 units up, 120 down.
    const platform::TypographicBox em{1000, 880, 120};
    // The row follows from the box. At 21 pixels it is (880 + 120) / 1000 * 21 = 21.0 high, which
    // leaves 3 of the 24 rows, 1.5 above; the ascender takes 18.48, and 1.5 + 18.48 = 19.98 rounds
    // to 20. At 28 pixels the box is taller than the cell and starts at its top, so the ascender's
    // 24.64 alone gives 25.
    const struct {
        platform::TypographicBox box;
        int pixelSize;
        std::string line;  // "" for none
        Json baseline;
    } cases[] = {
        {em, 21,
         "baseline: 20 below the cell's top: the face's ascender-to-descender box, 21.0 pixels at "
         "--pixel-size 21, centred in the 24-row cell\n",
         Json::parse(R"({"row": 20, "typographicBox": 21.0, "centred": true})")},
        {em, 28,
         "baseline: 25 below the cell's top: the face's ascender-to-descender box, 28.0 pixels at "
         "--pixel-size 28, top-aligned in the 24-row cell, its descender cut\n",
         Json::parse(R"({"row": 25, "typographicBox": 28.0, "centred": false})")},
        {em, 0, "", nullptr},                           // the cell-height rule: nothing to say
        {platform::TypographicBox{}, 16, "", nullptr},  // a face of bitmap strikes is never scaled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelSize);
        MakeReport report;
        report.resolution.typographicBox = c.box;
        report.rendering.pixelSize = c.pixelSize;
        const std::string text = ReportText(report);
        // An empty line would be found in any text, so the cases without a baseline look for the
        // absence of its label instead.
        if (c.line.empty())
            EXPECT_EQ(text.find("baseline:"), std::string::npos) << text;
        else
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        // The cases given nullptr hold a JSON null, so the key must be present with null as its
        // value.
        EXPECT_EQ(Json::parse(ReportJson(report))["baseline"], c.baseline);
    }
}

// Each bad byte gives its own U+FFFD, not one for the whole broken sequence: the two bytes of a
// cut-off 가 become two marks, the three of a surrogate three. Well-formed characters around them
// are untouched, as the a and z about a stray 80 show.
TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEveryStrayByte) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"가\xF0\x9F\x98\x80", "가\xF0\x9F\x98\x80"},              // above U+FFFF is well formed
        {"a\x80z", "a\xEF\xBF\xBDz"},                              // a stray continuation
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong form, byte by byte
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xEA\xB0", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(ValidUtf8(c.in), c.out) << c.in;
    // One code point for each encoded length up to three bytes: 41 stays one byte, E9 splits into
    // C3 A9, and AC00 takes three.
    EXPECT_EQ(EncodeUtf8(0x41), "A");
    EXPECT_EQ(EncodeUtf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(EncodeUtf8(0xAC00), "가");
    // A surrogate is no character by itself, so it encodes as U+FFFD, in keeping with ValidUtf8,
    // which would not accept its three-byte form.
    EXPECT_EQ(EncodeUtf8(0xDC00), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace typoran
