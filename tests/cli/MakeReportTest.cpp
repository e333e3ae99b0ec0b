// The report of kvfont make, as a person reads it and as JSON.

#include <gtest/gtest.h>

#include "cli/MakeReport.h"
#include "cli/Utf8.h"

namespace typoran::cli {
namespace {

// The text test and the JSON test both read this report, so a value changed here has to change in
// both expectations. inkInLastColumn stays empty, which gives the text its count of 0 and the JSON
// its [].
MakeReport SmallReport() {
    MakeReport report;
    report.written = "out/KVFONT(Face).FNT";
    // The quotes and the backslash appear as they are in the text but escaped in the JSON. The
    // final true marks a substitute, which brings the note that another family was used instead.
    report.resolution = {"Fäce \"1\"", "Fallback\\Sans", "/fonts/fallback.ttf", true};
    report.size = 22;
    report.bold = false;
    report.hangul = false;
    report.rendering = {platform::Hinting::Light, 96, false};
    report.shiftX = -2;
    report.shiftY = 3;
    report.converted = 62;
    // A group with an empty name holds characters that no installed face draws; the JSON writes
    // null for its drawnBy. The text's count adds up the groups: 1 + 2 = 3 of 62.
    report.lacking = {{"", {'Q'}}, {"Other", {'A', 'B'}}};
    report.withoutInk = {'Q'};
    // Of these ten the text names the first eight and ends with "and 2 more", while the JSON lists
    // all ten.
    report.inkInLastRow = {'g', 'j', 'p', 'q', 'y', 'Q', 'J', '_', '0', ','};
    report.widthBeyondCell = {'W'};
    report.overridden = {0x20, 0xAC00};
    // Set after resolution and rendering were assigned as a whole above; set earlier, these values
    // would be overwritten.
    report.resolution.strikeHeight = 23;
    report.resolution.strikeAscent = 19;
    report.rendering.pixelSize = 16;
    report.ranges = {{0x3041, 0x3096}, {0x20AC, 0x20AC}};
    report.base = "start.FNT";
    report.keepWidths = true;
    report.missingTreatment = "fallback";
    // The two empty glyphs end differently: U+3042 is kept from the starting file, U+3041 is drawn
    // by the fallback face.
    report.drawnEmpty = {0x3041, 0x3042};
    report.keptFromBase = {0x3042};
    report.drawnByFallback = {{"Fallback", {0x3041}}};
    return report;
}

TEST(ReportText, NamesWhatWasLackingEmptyOrAtTheEdge) {
    const std::string text = ReportText(SmallReport());
    // Each string is searched for on its own, so neither the order of the lines nor an extra line
    // is checked. Two of the entries are a pair of literals that join into one line; a comma lost
    // elsewhere would merge two expected lines in the same way.
    for (const char* line : {
             "face: Fallback\\Sans (/fonts/fallback.ttf)\n",
             "note: no installed family is named \"Fäce \"1\"\"; \"Fallback\\Sans\" was used instead\n",
             "bitmap strike: 23 pixels high, baseline 19 below the cell's top, drawn unscaled\n",
             "rendering: --hinting light --threshold 96 --no-embedded-bitmaps --pixel-size 16 --shift-x -2 "
             "--shift-y 3\n",
             "started from: start.FNT\n",
             "ranges converted: the letters and digits, U+3041-U+3096 U+20AC\n",
             "widths: kept from the starting file\n",
             "characters the face lacks: 3 of 62\n",
             "characters the face draws without ink: 2: U+3041 ぁ, U+3042 あ\n",
             "missing characters kept from the starting file (--missing fallback): 1: U+3042 あ\n",
             "  1 drawn empty, drawn by Fallback instead: U+3041 ぁ\n",
             "  1 drawn by no installed face: U+0051 Q\n",
             "  2 drawn by Other: U+0041 A, U+0042 B\n",
             "characters without ink: 1: U+0051 Q\n",
             "glyphs with ink in the cell's last row (23): 10: U+0067 g, U+006A j, U+0070 p, U+0071 q, U+0079 y, "
             "U+0051 Q, U+004A J, U+005F _ and 2 more\n",
             "glyphs with ink in the cell's last column (23): 0\n",
             "glyphs wider than the cell (24): 1: U+0057 W\n",
             "glyphs overridden: 2: U+0020, U+AC00 가\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << "wanted " << line << "in\n" << text;
}

TEST(ReportJson, HoldsEveryListWholeWithItsStringsEscaped) {
    MakeReport report = SmallReport();
    // The byte FF cannot occur in UTF-8 and becomes U+FFFD (EF BF BD). The byte 01 is valid UTF-8,
    // but JSON forbids it raw in a string, so it becomes an escape.
    report.written = "out/\xFF\x01.FNT";  // not UTF-8, and a control character
    // Comparing the whole text also pins the order of the keys, the indentation and the closing
    // newline.
    EXPECT_EQ(ReportJson(report),
              "{\n"
              "  \"file\": \"out/\xEF\xBF\xBD\\u0001.FNT\",\n"
              "  \"face\": {\"requested\": \"Fäce \\\"1\\\"\", \"family\": \"Fallback\\\\Sans\", "
              "\"fontFile\": \"/fonts/fallback.ttf\", \"substitute\": true},\n"
              "  \"size\": 22,\n"
              "  \"weight\": \"normal\",\n"
              "  \"ranges\": {\"hangul\": false, \"ascii\": true, \"codePoints\": [\"U+3041-U+3096\", \"U+20AC\"]},\n"
              "  \"rendering\": {\"hinting\": \"light\", \"threshold\": 96, \"embeddedBitmaps\": false, "
              "\"pixelSize\": 16, \"shiftX\": -2, \"shiftY\": 3},\n"
              "  \"strike\": {\"height\": 23, \"ascent\": 19},\n"
              "  \"base\": \"start.FNT\",\n"
              "  \"widths\": \"keep\",\n"
              "  \"converted\": 62,\n"
              "  \"lacking\": [\n"
              "    {\"drawnBy\": null, \"codePoints\": [\"U+0051\"]},\n"
              "    {\"drawnBy\": \"Other\", \"codePoints\": [\"U+0041\", \"U+0042\"]}\n"
              "  ],\n"
              "  \"missing\": {\"treatment\": \"fallback\", \"drawnEmpty\": [\"U+3041\", \"U+3042\"], "
              "\"keptFromBase\": [\"U+3042\"], \"drawnByFallback\": [{\"drawnBy\": \"Fallback\", "
              "\"codePoints\": [\"U+3041\"]}]},\n"
              "  \"withoutInk\": [\"U+0051\"],\n"
              "  \"inkInLastRow\": [\"U+0067\", \"U+006A\", \"U+0070\", \"U+0071\", \"U+0079\", \"U+0051\", "
              "\"U+004A\", \"U+005F\", \"U+0030\", \"U+002C\"],\n"
              "  \"inkInLastColumn\": [],\n"
              "  \"widthBeyondCell\": [\"U+0057\"],\n"
              "  \"overridden\": [\"U+0020\", \"U+AC00\"]\n"
              "}\n");
}

TEST(ReportJson, AnEmptyReportHasEmptyLists) {
    const std::string json = ReportJson(MakeReport{});
    EXPECT_NE(json.find("\"lacking\": [],\n"), std::string::npos) << json;
    EXPECT_NE(json.find("\"threshold\": null,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"strike\": null,\n  \"base\": null,\n  \"widths\": \"measured\",\n"), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"missing\": {\"treatment\": null, \"drawnEmpty\": [], \"keptFromBase\": [], "
                        "\"drawnByFallback\": []},\n"),
              std::string::npos)
        << json;
}

// Replacement goes by byte, not by sequence: the three bytes ED A0 80 give three U+FFFD, and a
// sequence cut after two bytes gives two.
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
    // These take one, two and three bytes. E9 splits into upper bits 3 and lower six bits 29
    // (hex), which give C3 and A9. A lone surrogate has no UTF-8 form and gives U+FFFD.
    EXPECT_EQ(EncodeUtf8(0x41), "A");
    EXPECT_EQ(EncodeUtf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(EncodeUtf8(0xAC00), "가");
    EXPECT_EQ(EncodeUtf8(0xDC00), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace typoran::cli
