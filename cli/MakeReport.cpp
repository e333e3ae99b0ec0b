#include "cli/MakeReport.h"

#include <nlohmann/json.hpp>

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

// Text as a JSON string value: the stray bytes of text that is not UTF-8 (a
// file name, a family name from an odd font) become U+FFFD.
nlohmann::ordered_json JsonText(std::string_view text) { return ValidUtf8(text); }

nlohmann::ordered_json JsonCodePoints(const std::vector<CodePoint>& codePoints) {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (CodePoint cp : codePoints) names.push_back(CodePointName(cp));
    return names;
}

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
    // ordered_json keeps the members in the documented order.
    nlohmann::ordered_json json;
    json["file"] = JsonText(report.written.string());
    json["face"] = {
        {"requested", JsonText(resolution.requestedFamily)},
        {"family", JsonText(resolution.family)},
        {"fontFile", JsonText(resolution.file)},
        {"substitute", resolution.substitute},
    };
    json["size"] = report.size;
    json["weight"] = report.bold ? "bold" : "normal";
    json["ranges"] = {{"hangul", report.hangul}, {"ascii", report.ascii}};
    json["rendering"] = {
        {"hinting", HintingName(report.rendering.hinting)},
        {"threshold", report.rendering.threshold > 0 ? nlohmann::ordered_json(report.rendering.threshold) : nullptr},
        {"embeddedBitmaps", report.rendering.embeddedBitmaps},
        {"shiftX", report.shiftX},
        {"shiftY", report.shiftY},
    };
    json["converted"] = report.converted;
    json["lacking"] = nlohmann::ordered_json::array();
    for (const auto& [family, codePoints] : report.lacking)
        json["lacking"].push_back({
            {"drawnBy", family.empty() ? nlohmann::ordered_json(nullptr) : JsonText(family)},
            {"codePoints", JsonCodePoints(codePoints)},
        });
    json["withoutInk"] = JsonCodePoints(report.withoutInk);
    json["inkInLastRow"] = JsonCodePoints(report.inkInLastRow);
    json["inkInLastColumn"] = JsonCodePoints(report.inkInLastColumn);
    json["widthBeyondCell"] = JsonCodePoints(report.widthBeyondCell);
    json["overridden"] = JsonCodePoints(report.overridden);
    // Every string is valid UTF-8 by now; replace is the guarantee that dump
    // never throws should one slip through.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace typoran::cli
