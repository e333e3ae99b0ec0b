#include "cli/MakeReport.h"

#include <cstdio>

#include "cli/CodePointRange.h"
#include "cli/ConversionOptions.h"
#include "cli/Utf8.h"

namespace typoran::cli {

namespace {

// The code point, and the character itself where it prints as one.
std::string Named(CodePoint cp) {
    const bool control = cp < 0x21 || (cp >= 0x7F && cp <= 0xA0);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return CodePointName(cp) + (control || surrogate ? "" : " " + EncodeUtf8(cp));
}

// ": U+0041 A, U+0042 B and 3 more", or nothing for an empty list.
std::string Listed(const std::vector<CodePoint>& codePoints) {
    std::string text;
    for (std::size_t i = 0; i < codePoints.size() && i < kListedInReport; ++i)
        text += (i == 0 ? ": " : ", ") + Named(codePoints[i]);
    if (codePoints.size() > kListedInReport)
        text += " and " + std::to_string(codePoints.size() - kListedInReport) + " more";
    return text;
}

std::string Counted(const std::vector<CodePoint>& codePoints) {
    return std::to_string(codePoints.size()) + Listed(codePoints);
}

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

std::string JsonCodePoints(const std::vector<CodePoint>& codePoints) {
    std::string json = "[";
    for (std::size_t i = 0; i < codePoints.size(); ++i)
        json += (i == 0 ? "\"" : ", \"") + CodePointName(codePoints[i]) + "\"";
    return json + "]";
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string ReportText(const MakeReport& report) {
    const platform::FontResolution& resolution = report.resolution;
    std::string text = "face: " + resolution.family + " (" + resolution.file + ")\n";
    if (resolution.substitute)
        text += "note: no installed family is named \"" + resolution.requestedFamily + "\"; \"" + resolution.family +
                "\" was used instead\n";
    text += "rendering: " + RenderingOptionsText(report.rendering) + " --shift-x " + std::to_string(report.shiftX) +
            " --shift-y " + std::to_string(report.shiftY) + "\n";

    int lacked = 0;
    for (const auto& [family, codePoints] : report.lacking) lacked += int(codePoints.size());
    text += "characters the face lacks: " + std::to_string(lacked) + " of " + std::to_string(report.converted) + "\n";
    for (const auto& [family, codePoints] : report.lacking)
        text += "  " + std::to_string(codePoints.size()) +
                (family.empty() ? " drawn by no installed face" : " drawn by " + family) + Listed(codePoints) + "\n";
    text += "characters without ink: " + Counted(report.withoutInk) + "\n";
    text += "glyphs with ink in the cell's last row (23): " + Counted(report.inkInLastRow) + "\n";
    text += "glyphs with ink in the cell's last column (23): " + Counted(report.inkInLastColumn) + "\n";
    text += "glyphs wider than the cell (24): " + Counted(report.widthBeyondCell) + "\n";
    if (!report.overridden.empty()) text += "glyphs overridden: " + Counted(report.overridden) + "\n";
    return text;
}

std::string ReportJson(const MakeReport& report) {
    const platform::FontResolution& resolution = report.resolution;
    std::string json = "{\n";
    json += "  \"file\": " + JsonString(report.written.string()) + ",\n";
    json += "  \"face\": {\"requested\": " + JsonString(resolution.requestedFamily) +
            ", \"family\": " + JsonString(resolution.family) + ", \"fontFile\": " + JsonString(resolution.file) +
            ", \"substitute\": " + JsonBool(resolution.substitute) + "},\n";
    json += "  \"size\": " + std::to_string(report.size) + ",\n";
    json += "  \"weight\": " + JsonString(report.bold ? "bold" : "normal") + ",\n";
    json += "  \"ranges\": {\"hangul\": " + JsonBool(report.hangul) + ", \"ascii\": " + JsonBool(report.ascii) + "},\n";
    json +=
        "  \"rendering\": {\"hinting\": " + JsonString(HintingName(report.rendering.hinting)) +
        ", \"threshold\": " + (report.rendering.threshold > 0 ? std::to_string(report.rendering.threshold) : "null") +
        ", \"embeddedBitmaps\": " + JsonBool(report.rendering.embeddedBitmaps) +
        ", \"shiftX\": " + std::to_string(report.shiftX) + ", \"shiftY\": " + std::to_string(report.shiftY) + "},\n";
    json += "  \"converted\": " + std::to_string(report.converted) + ",\n";
    json += "  \"lacking\": [";
    bool first = true;
    for (const auto& [family, codePoints] : report.lacking) {
        json += first ? "\n" : ",\n";
        first = false;
        json += "    {\"drawnBy\": " + (family.empty() ? std::string("null") : JsonString(family)) +
                ", \"codePoints\": " + JsonCodePoints(codePoints) + "}";
    }
    json += first ? "],\n" : "\n  ],\n";
    json += "  \"withoutInk\": " + JsonCodePoints(report.withoutInk) + ",\n";
    json += "  \"inkInLastRow\": " + JsonCodePoints(report.inkInLastRow) + ",\n";
    json += "  \"inkInLastColumn\": " + JsonCodePoints(report.inkInLastColumn) + ",\n";
    json += "  \"widthBeyondCell\": " + JsonCodePoints(report.widthBeyondCell) + ",\n";
    json += "  \"overridden\": " + JsonCodePoints(report.overridden) + "\n";
    json += "}\n";
    return json;
}

}  // namespace typoran::cli
