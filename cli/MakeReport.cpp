/*
 * Turns a finished MakeReport into two strings: ReportText gives lines for a person, ReportJson an
 * object for programs. Both only read the report and append its parts in a fixed order. The text
 * leaves out lines that do not apply and cuts long lists at kListedInReport, while the JSON keeps
 * every key and lists every code point. Names of characters and ranges come from the same helpers,
 * so both forms spell them alike.
 */
#include "cli/MakeReport.h"

#include <cstdio>

#include "cli/CodePointRange.h"
#include "cli/ConversionOptions.h"
#include "cli/Utf8.h"

namespace typoran::cli {

namespace {

// The code point, and the character itself where it prints as one.
std::string Named(CodePoint cp) {
    // Takes in the space (U+0020) and the no-break space (U+00A0) besides the control characters,
    // since neither would show after the name.
    const bool control = cp < 0x21 || (cp >= 0x7F && cp <= 0xA0);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    // A surrogate has no UTF-8 form, so it must not reach EncodeUtf8. U+0041 gives "U+0041 A",
    // U+0020 just "U+0020".
    return CodePointName(cp) + (control || surrogate ? "" : " " + EncodeUtf8(cp));
}

// ": U+0041 A, U+0042 B and 3 more", or nothing for an empty list.
std::string Listed(const std::vector<CodePoint>& codePoints) {
    // The leading ": " belongs to the list, so callers put the count or label directly before it
    // and an empty list leaves no stray colon. With three entries beyond the limit the text ends
    // in " and 3 more".
    std::string text;
    for (std::size_t i = 0; i < codePoints.size() && i < kListedInReport; ++i)
        text += (i == 0 ? ": " : ", ") + Named(codePoints[i]);
    if (codePoints.size() > kListedInReport)
        text += " and " + std::to_string(codePoints.size() - kListedInReport) + " more";
    return text;
}

// The count is of the whole list, however many are shown; an empty list gives "0".
std::string Counted(const std::vector<CodePoint>& codePoints) {
    return std::to_string(codePoints.size()) + Listed(codePoints);
}

// Appends `text` as a quoted JSON string. Paths and family names may hold arbitrary bytes, so the
// text goes through ValidUtf8 before the escaping.
void AppendJsonString(std::string& json, std::string_view text) {
    json += '"';
    for (char c : ValidUtf8(text)) {
        switch (c) {
            case '"':
                json += "\\\"";
                break;
            case '\\':
                json += "\\\\";
                break;
            case '\n':
                json += "\\n";
                break;
            case '\t':
                json += "\\t";
                break;
            default:
                // The cast matters where char is signed: the bytes of a Hangul name are negative
                // there and would count as below 0x20. As unsigned they are 0x80 or more and are
                // copied unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                    json += escaped;
                } else {
                    json += c;
                }
        }
    }
    json += '"';
}

std::string JsonString(std::string_view text) {
    std::string json;
    AppendJsonString(json, text);
    return json;
}

// Gives the whole list, uncut; an empty one becomes "[]". The names need no escaping, being plain
// U+XXXX text.
std::string JsonCodePoints(const std::vector<CodePoint>& codePoints) {
    std::string json = "[";
    for (std::size_t i = 0; i < codePoints.size(); ++i)
        json += (i == 0 ? "\"" : ", \"") + CodePointName(codePoints[i]) + "\"";
    return json + "]";
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

// "U+3040-U+309F", or "U+3040" for one code point.
std::string RangeName(const CodePointRange& range) {
    return range.first == range.last ? CodePointName(range.first)
                                     : CodePointName(range.first) + "-" + CodePointName(range.last);
}

}  // namespace

// The lines that count characters are printed even when the count is 0, except for the overrides;
// notes and settings appear only when they apply.
std::string ReportText(const MakeReport& report) {
    const platform::FontResolution& resolution = report.resolution;
    std::string text = "face: " + resolution.family + " (" + resolution.file + ")\n";
    if (resolution.substitute)
        text += "note: no installed family is named \"" + resolution.requestedFamily + "\"; \"" + resolution.family +
                "\" was used instead\n";
    // A strike height of 0 means that no bitmap strike was used.
    if (resolution.strikeHeight > 0)
        text += "bitmap strike: " + std::to_string(resolution.strikeHeight) + " pixels high, baseline " +
                std::to_string(resolution.strikeAscent) + " below the cell's top, drawn unscaled\n";
    text += "rendering: " + RenderingOptionsText(report.rendering) + " --shift-x " + std::to_string(report.shiftX) +
            " --shift-y " + std::to_string(report.shiftY) + "\n";
    if (!report.base.empty()) text += "started from: " + report.base.string() + "\n";
    // Printed only when extra ranges were converted. Hangul with U+3040-U+309F gives "ranges
    // converted: the Hangul syllables, U+3040-U+309F"; a run of Hangul or ASCII alone has no such
    // line.
    if (!report.ranges.empty()) {
        text += "ranges converted:";
        if (report.hangul) text += " the Hangul syllables,";
        if (report.ascii) text += " the letters and digits,";
        for (const CodePointRange& range : report.ranges) text += " " + RangeName(range);
        text += "\n";
    }
    if (report.keepWidths) text += "widths: kept from the starting file\n";

    // The lacking characters are grouped by the family that drew them, so the total is summed
    // first: groups of 5 and 2 give 7, then a line for each group. An empty family name marks
    // those that no face drew.
    int lacked = 0;
    for (const auto& [family, codePoints] : report.lacking) lacked += int(codePoints.size());
    text += "characters the face lacks: " + std::to_string(lacked) + " of " + std::to_string(report.converted) + "\n";
    for (const auto& [family, codePoints] : report.lacking)
        text += "  " + std::to_string(codePoints.size()) +
                (family.empty() ? " drawn by no installed face" : " drawn by " + family) + Listed(codePoints) + "\n";
    text += "characters the face draws without ink: " + Counted(report.drawnEmpty) + "\n";
    // An empty missingTreatment means that --missing was not given. Only then is the option
    // suggested, and only if some character came out blank.
    if (report.missingTreatment.empty() && !report.drawnEmpty.empty())
        text += "note: " + std::to_string(report.drawnEmpty.size()) +
                " converted characters came out blank; --missing base keeps the starting file's glyphs for them, "
                "--missing fallback draws them from a fallback face\n";
    if (!report.missingTreatment.empty()) {
        text += "missing characters kept from the starting file (--missing " + report.missingTreatment +
                "): " + Counted(report.keptFromBase) + "\n";
        for (const auto& [family, codePoints] : report.drawnByFallback)
            text += "  " + std::to_string(codePoints.size()) + " drawn empty, drawn by " + family + " instead" +
                    Listed(codePoints) + "\n";
    }
    text += "characters without ink: " + Counted(report.withoutInk) + "\n";
    text += "glyphs with ink in the cell's last row (23): " + Counted(report.inkInLastRow) + "\n";
    text += "glyphs with ink in the cell's last column (23): " + Counted(report.inkInLastColumn) + "\n";
    text += "glyphs wider than the cell (24): " + Counted(report.widthBeyondCell) + "\n";
    if (!report.overridden.empty()) text += "glyphs overridden: " + Counted(report.overridden) + "\n";
    return text;
}

// Every key is written on every run, with null, false or an empty list where nothing applies, so a
// reader need not test for its presence. Commas are placed by hand: "overridden" is last and has
// none, so a new key goes before it.
std::string ReportJson(const MakeReport& report) {
    const platform::FontResolution& resolution = report.resolution;
    std::string json = "{\n";
    json += "  \"file\": " + JsonString(report.written.string()) + ",\n";
    json += "  \"face\": {\"requested\": " + JsonString(resolution.requestedFamily) +
            ", \"family\": " + JsonString(resolution.family) + ", \"fontFile\": " + JsonString(resolution.file) +
            ", \"substitute\": " + JsonBool(resolution.substitute) + "},\n";
    json += "  \"size\": " + std::to_string(report.size) + ",\n";
    json += "  \"weight\": " + JsonString(report.bold ? "bold" : "normal") + ",\n";
    json += "  \"ranges\": {\"hangul\": " + JsonBool(report.hangul) + ", \"ascii\": " + JsonBool(report.ascii) +
            ", \"codePoints\": [";
    for (std::size_t i = 0; i < report.ranges.size(); ++i)
        json += (i == 0 ? "" : ", ") + JsonString(RangeName(report.ranges[i]));
    json += "]},\n";
    json +=
        "  \"rendering\": {\"hinting\": " + JsonString(HintingName(report.rendering.hinting)) +
        ", \"threshold\": " + (report.rendering.threshold > 0 ? std::to_string(report.rendering.threshold) : "null") +
        ", \"embeddedBitmaps\": " + JsonBool(report.rendering.embeddedBitmaps) + ", \"pixelSize\": " +
        (report.rendering.pixelSize > 0 ? std::to_string(report.rendering.pixelSize) : "null") +
        ", \"shiftX\": " + std::to_string(report.shiftX) + ", \"shiftY\": " + std::to_string(report.shiftY) + "},\n";
    json += "  \"strike\": " +
            (resolution.strikeHeight > 0 ? "{\"height\": " + std::to_string(resolution.strikeHeight) +
                                               ", \"ascent\": " + std::to_string(resolution.strikeAscent) + "}"
                                         : std::string("null")) +
            ",\n";
    json += "  \"base\": " + (report.base.empty() ? std::string("null") : JsonString(report.base.string())) + ",\n";
    json += "  \"widths\": " + JsonString(report.keepWidths ? "keep" : "measured") + ",\n";
    json += "  \"converted\": " + std::to_string(report.converted) + ",\n";
    json += "  \"lacking\": [";
    // True until the first group is written. It chooses the separator and also the ending: no
    // groups give "[]" on one line, otherwise the bracket closes on a line of its own.
    bool first = true;
    for (const auto& [family, codePoints] : report.lacking) {
        json += first ? "\n" : ",\n";
        first = false;
        json += "    {\"drawnBy\": " + (family.empty() ? std::string("null") : JsonString(family)) +
                ", \"codePoints\": " + JsonCodePoints(codePoints) + "}";
    }
    json += first ? "],\n" : "\n  ],\n";
    json += "  \"missing\": {\"treatment\": " +
            (report.missingTreatment.empty() ? std::string("null") : JsonString(report.missingTreatment)) +
            ", \"drawnEmpty\": " + JsonCodePoints(report.drawnEmpty) +
            ", \"keptFromBase\": " + JsonCodePoints(report.keptFromBase) + ", \"drawnByFallback\": [";
    // Reset, because the loop above leaves it false once it has written a group, and this list
    // would then begin with a comma.
    first = true;
    for (const auto& [family, codePoints] : report.drawnByFallback) {
        json += first ? "" : ", ";
        first = false;
        json += "{\"drawnBy\": " + JsonString(family) + ", \"codePoints\": " + JsonCodePoints(codePoints) + "}";
    }
    json += "]},\n";
    json += "  \"withoutInk\": " + JsonCodePoints(report.withoutInk) + ",\n";
    json += "  \"inkInLastRow\": " + JsonCodePoints(report.inkInLastRow) + ",\n";
    json += "  \"inkInLastColumn\": " + JsonCodePoints(report.inkInLastColumn) + ",\n";
    json += "  \"widthBeyondCell\": " + JsonCodePoints(report.widthBeyondCell) + ",\n";
    json += "  \"overridden\": " + JsonCodePoints(report.overridden) + "\n";
    json += "}\n";
    return json;
}

}  // namespace typoran::cli
