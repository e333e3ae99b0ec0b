/*
 * Turns a filled-in MakeReport into two renderings of the same facts: lines for a person and one
 * JSON object for scripts. Both only read the report, and both go through the same small helpers
 * for code point names, range names and the pixel-size placement, so they agree on these. The text
 * leaves out lines that do not apply and cuts long lists short; the JSON writes its top-level
 * members every time, with null or an empty array for what does not apply, and its lists in full.
 * Family and file names pass through ValidUtf8 on their way into the JSON, because its strings
 * must be UTF-8.
 */
#include "making/MakeReport.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "codepoints/CodePointRange.h"
#include "codepoints/UndrawnCodePoints.h"
#include "codepoints/Utf8.h"
#include "making/RenderingChoiceNames.h"
#include "platform/gdi/FontResolution.h"

namespace typoran {

namespace {

// The code point, and the character itself where it prints as one.
std::string Named(CodePoint cp) {
    // A space or no-break space would print as nothing after the code point, so only its number is
    // given.
    const bool blank = cp == 0x20 || cp == 0xA0;
    // Surrogates are halves of UTF-16 pairs and have no UTF-8 encoding of their own, so they must
    // not reach EncodeUtf8.
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return CodePointName(cp) + (blank || surrogate || NoFaceShouldDraw(cp) ? "" : " " + EncodeUtf8(cp));
}

// ": U+0041 A, U+0042 B and 3 more", or nothing for an empty list.
std::string Listed(const std::vector<CodePoint>& codePoints) {
    // Ten code points give the first eight by name and then " and 2 more"; exactly eight give no
    // tail.
    std::string text;
    for (std::size_t i = 0; i < codePoints.size() && i < kListedInReport; ++i)
        text += (i == 0 ? ": " : ", ") + Named(codePoints[i]);
    // The subtraction is unsigned, so it is right only under this test.
    if (codePoints.size() > kListedInReport)
        text += " and " + std::to_string(codePoints.size() - kListedInReport) + " more";
    return text;
}

// The number with its list: "2: U+0041 A, U+0042 B", and a plain "0" for an empty list, since
// Listed then adds nothing.
std::string Counted(const std::vector<CodePoint>& codePoints) {
    return std::to_string(codePoints.size()) + Listed(codePoints);
}

// Text as a JSON string value: the stray bytes of text that is not UTF-8 (a
// file name, a family name from an odd font) become U+FFFD.
nlohmann::ordered_json JsonText(std::string_view text) { return ValidUtf8(text); }

nlohmann::ordered_json JsonCodePoints(const std::vector<CodePoint>& codePoints) {
    // Starts as an explicit array: a default-constructed JSON value is null, and an empty list
    // would then be written as null instead of [].
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (CodePoint cp : codePoints) names.push_back(CodePointName(cp));
    return names;
}

// "U+3040-U+309F", or "U+3040" for one code point.
std::string RangeName(const CodePointRange& range) {
    return range.first == range.last ? CodePointName(range.first)
                                     : CodePointName(range.first) + "-" + CodePointName(range.last);
}

// Each list of code points with the family that drew it, as {"drawnBy",
// "codePoints"} objects; with `noFamilyIsNull`, the family "" (no face) is
// written as null.
nlohmann::ordered_json ByFamily(const std::map<std::string, std::vector<CodePoint>>& lists, bool noFamilyIsNull) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    // The map is sorted by family, so the entry for "" comes first. Each braced list of name and
    // value pairs becomes a JSON object, and both arms of the conditional must be ordered_json for
    // it to compile.
    for (const auto& [family, codePoints] : lists)
        entries.push_back({
            {"drawnBy", family.empty() && noFamilyIsNull ? nlohmann::ordered_json(nullptr) : JsonText(family)},
            {"codePoints", JsonCodePoints(codePoints)},
        });
    return entries;
}

// Why missing characters kept the starting glyph, as the report says it
// after their number, and as its JSON names it.
std::string KeptBecauseText(KeptBecause why) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a reason is added. ReportText skips MissingBase, whose line would repeat the one
    // above it.
    switch (why) {
        case KeptBecause::MissingBase:
            return "kept by --missing base";
        case KeptBecause::NoOtherFace:
            return "that no other installed face draws";
        case KeptBecause::FallbackWithoutInk:
            return "that the fallback face draws without ink too";
    }
    // Reached only with a value outside the enumerators.
    return "";
}

// Each reason as {"missingBase": [...], "noOtherFace": [...],
// "fallbackWithoutInk": [...]}, all three always there.
nlohmann::ordered_json KeptBecauseJson(const std::map<KeptBecause, std::vector<CodePoint>>& lists) {
    // Looks up with find because the map is const and may lack a reason; an absent one becomes []
    // so that the member is still written.
    const auto of = [&](KeptBecause why) {
        const auto found = lists.find(why);
        return JsonCodePoints(found == lists.end() ? std::vector<CodePoint>{} : found->second);
    };
    return {
        {"missingBase", of(KeptBecause::MissingBase)},
        {"noOtherFace", of(KeptBecause::NoOtherFace)},
        {"fallbackWithoutInk", of(KeptBecause::FallbackWithoutInk)},
    };
}

// Where --pixel-size put the face's typographic box; nothing without it or
// for a face of bitmap strikes, which is never scaled.
std::optional<platform::PixelSizePlacement> Placement(const MakeReport& report) {
    // The test also keeps a zero or negative pixel size or em out of PlaceAtPixelSize. ReportText
    // and ReportJson both ask here, so they show a baseline in the same cases.
    if (report.rendering.pixelSize <= 0 || report.resolution.typographicBox.unitsPerEm <= 0) return std::nullopt;
    return platform::PlaceAtPixelSize(report.resolution.typographicBox, report.size, report.rendering.pixelSize);
}

// Each range shift as {"range", "shiftX", "shiftY"}, in the order given.
nlohmann::ordered_json RangeShifts(const std::vector<RangeShift>& shifts) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const RangeShift& given : shifts)
        entries.push_back({{"range", RangeName(given.range)}, {"shiftX", given.shift.x}, {"shiftY", given.shift.y}});
    return entries;
}

// The groups of the legibility counts, as the report names them.
constexpr const char* kGroupNames[kLegibilityGroupCount] = {"syllables", "letters and digits", "other characters"};
// Indexed by the same number as kGroupNames and LegibilityCounts::groups, so the three must keep
// one order. These are member names in the JSON, so changing one breaks scripts that read it.
constexpr const char* kGroupKeys[kLegibilityGroupCount] = {"syllables", "lettersAndDigits", "others"};

// "about 812 of 11172 syllables, measured on every 11th; 0 of 62 letters
// and digits", of `count` (merged or closed) in each group converted; "none
// of 62 letters and digits judged" where the face drew none of the sample
// (all kept from the starting file, or drawn from bitmaps).
std::string CountedInGroups(const LegibilityCounts& counts, int SampledGroup::*count) {
    // `count` is a pointer to a member, so one function writes the line for kept, split, merged,
    // lost and specks alike.
    std::string text;
    for (int g = 0; g < kLegibilityGroupCount; ++g) {
        const SampledGroup& group = counts.groups[g];
        // A group with nothing converted is passed over, which avoids "0 of 0". The separator
        // below therefore depends on whether text was written already, not on the group's index.
        if (group.converted == 0) continue;
        text += text.empty() ? "" : "; ";
        // Without a judged glyph there is no measurement, and "0 of 62" would read as if there
        // were one.
        if (group.judged == 0) {
            text += "none of " + std::to_string(group.converted) + " " + kGroupNames[g] + " judged";
            continue;
        }
        // When every converted glyph was in the sample, the number is given without "about" and
        // without the sampling step.
        const bool whole = group.sampled == group.converted;
        text += std::string(whole ? "" : "about ") + std::to_string(group.Estimated(group.*count)) + " of " +
                std::to_string(group.converted) + " " + kGroupNames[g] +
                (whole ? "" : ", measured on every " + std::to_string(kLegibilitySampleStep) + "th");
    }
    return text;
}

// Five lines, one for each count, and perhaps a note; or nothing when the counts were not taken or
// no glyph was converted. Each line ends in a newline, so ReportText can append the result as it
// is.
std::string LegibilityText(const MakeReport& report) {
    const LegibilityCounts& counts = report.legibility;
    if (!counts.counted) return "";
    int converted = 0;
    for (const SampledGroup& group : counts.groups) converted += group.converted;
    if (converted == 0) return "";
    // With nothing judged the five lines would only repeat that, so a single line says it once.
    if (counts.Estimated(&SampledGroup::judged) == 0)
        return "structure kept: none judged, no glyph of the sample was drawn here from an outline\n";
    std::string text =
        "structure kept (each stroke and counter of the outline one of the cell's): " +
        CountedInGroups(counts, &SampledGroup::kept) + "\n" +
        "split (a stroke or counter broken, or a stray piece): " + CountedInGroups(counts, &SampledGroup::split) +
        "\n" + "merged (strokes or counters run together): " + CountedInGroups(counts, &SampledGroup::merged) + "\n" +
        "lost (a stroke or counter missing): " + CountedInGroups(counts, &SampledGroup::lost) + "\n" +
        "specks (stray pieces of 1 or 2 pixels): " + CountedInGroups(counts, &SampledGroup::specks) + "\n";
    // The note recommends --legible, so it is left out when that was already on. Its number is
    // judged minus kept: with estimates of 11000 judged and 10000 kept it says "about 1000".
    // Glyphs that could not be judged are thus not counted as failures, though the total beside it
    // includes them.
    if (counts.Many() && !report.rendering.legible)
        text += "note: about " +
                std::to_string(counts.Estimated(&SampledGroup::judged) - counts.Estimated(&SampledGroup::kept)) +
                " of the " + std::to_string(converted) +
                " converted glyphs did not keep their outline's structure; --legible draws each glyph to keep its "
                "strokes whole and apart and its counters open\n";
    return text;
}

// Null when the counts were not taken. Unlike the text, a counted report with nothing converted or
// judged still gets the full object, with its zeros. The raw sample counts stand beside the
// estimates, so a script can tell what was measured from what was scaled up.
nlohmann::ordered_json LegibilityJson(const MakeReport& report) {
    const LegibilityCounts& counts = report.legibility;
    if (!counts.counted) return nullptr;
    nlohmann::ordered_json json;
    json["sampleStep"] = kLegibilitySampleStep;
    for (int g = 0; g < kLegibilityGroupCount; ++g) {
        const SampledGroup& group = counts.groups[g];
        json[kGroupKeys[g]] = {
            {"converted", group.converted},
            {"sampled", group.sampled},
            {"judged", group.judged},
            {"structureKept", group.kept},
            {"split", group.split},
            {"merged", group.merged},
            {"lost", group.lost},
            {"specks", group.specks},
            {"estimatedStructureKept", group.Estimated(group.kept)},
            {"estimatedSplit", group.Estimated(group.split)},
            {"estimatedMerged", group.Estimated(group.merged)},
            {"estimatedLost", group.Estimated(group.lost)},
            {"estimatedSpecks", group.Estimated(group.specks)},
        };
    }
    // The same test as for the note in LegibilityText, so scripts and people get the same advice.
    json["suggestLegible"] = counts.Many() && !report.rendering.legible;
    return json;
}

// The report's first line when converted characters are missing (the face
// lacks them or draws them without ink): how many, and where the file's
// glyphs for them came from, so that no blank and no missing-glyph box goes
// unsaid. Nothing when none is missing.
std::string MissingWarning(const MakeReport& report) {
    // The missing are those drawn empty plus those lacked. The `skipped` ones are left out, since
    // no face should draw them and they are no reason to warn.
    std::size_t missing = report.drawnEmpty.size();
    for (const auto& [family, codePoints] : report.lacking) missing += codePoints.size();
    if (missing == 0) return "";
    std::vector<std::string> sources;
    // Sources with no characters are dropped here, so the calls below need no tests of their own.
    const auto add = [&](std::size_t count, const std::string& what) {
        if (count > 0) sources.push_back(std::to_string(count) + " " + what);
    };
    // Without --missing, the families in `lacking` tell whose glyphs are in the file. With it,
    // what the rule did counts instead, so the sources come from `drawnByFallback` and
    // `keptFromBase`.
    if (report.missingTreatment.empty()) {
        for (const auto& [family, codePoints] : report.lacking)
            if (!family.empty()) add(codePoints.size(), "drawn by " + family);
        // The family "" stands for no face. It is looked up apart from the loop so that the box is
        // named after the real families, and find copes with there being no such entry.
        const auto box = report.lacking.find("");
        add(box == report.lacking.end() ? 0 : box->second.size(), "drawn as the face's missing-glyph box");
        add(report.drawnEmpty.size(), "left blank");
    } else {
        for (const auto& [family, codePoints] : report.drawnByFallback) add(codePoints.size(), "drawn by " + family);
        add(report.keptFromBase.size(), "kept from the starting file");
    }
    // With three characters drawn by another family, two under "" and one drawn empty, and no
    // --missing, the line counts 6 missing and ends ": 3 drawn by" that family, "2 drawn as the
    // face's missing-glyph box, 1 left blank".
    std::string text = "warning: " + std::to_string(missing) + " of " + std::to_string(report.converted) +
                       " converted characters are missing in " + report.resolution.family + " (lacked or drawn empty):";
    for (std::size_t i = 0; i < sources.size(); ++i) text += (i == 0 ? " " : ", ") + sources[i];
    return text + "\n";
}

// `value`, or null when it is not positive (a choice left to the default).
nlohmann::ordered_json PositiveOrNull(int value) { return value > 0 ? nlohmann::ordered_json(value) : nullptr; }

}  // namespace

// Builds the text from top to bottom, each piece ending its own line. Optional pieces test for
// themselves whether they apply, while the main counts are printed even at 0, so that a clean
// result is stated and not just implied.
std::string ReportText(const MakeReport& report) {
    const platform::FontResolution& resolution = report.resolution;
    std::string text = MissingWarning(report) + "face: " + resolution.family + " (" + resolution.file + ")\n";
    if (resolution.substitute)
        text += "note: no installed family is named \"" + resolution.requestedFamily + "\"; \"" + resolution.family +
                "\" was used instead\n";
    // A strike height above 0 means the face was drawn from bitmaps of that height.
    if (resolution.strikeHeight > 0)
        text += "bitmap strike: " + std::to_string(resolution.strikeHeight) + " pixels high, baseline " +
                std::to_string(resolution.strikeAscent) + " below the cell's top, drawn unscaled\n";
    if (const auto placement = Placement(report)) {
        // Formatted with snprintf because std::to_string would print six decimals. snprintf never
        // writes past the buffer, so an overlong number would be cut.
        char box[16];
        std::snprintf(box, sizeof box, "%.1f", placement->boxHeight);
        text += "baseline: " + std::to_string(placement->baseline) +
                " below the cell's top: the face's ascender-to-descender box, " + box + " pixels at --pixel-size " +
                std::to_string(report.rendering.pixelSize) +
                (placement->fits
                     ? ", centred in the " + std::to_string(report.size) + "-row cell\n"
                     : ", top-aligned in the " + std::to_string(report.size) + "-row cell, its descender cut\n");
    }
    // Said for a font file, whose weight is its own unless told, and for
    // any face the desktop emboldens.
    if (resolution.privateFont || resolution.emboldened)
        text += std::string("weight: ") + (report.bold ? "bold" : "normal") +
                (resolution.emboldened ? ", synthesized: emboldened by the desktop, the face has no bold of its own\n"
                                       : ", the face's own\n");
    // Written as command-line options, so the line shows how to ask for the same rendering again.
    text += "rendering: " + RenderingOptionsText(report.rendering) + " --shift-x " + std::to_string(report.shiftX) +
            " --shift-y " + std::to_string(report.shiftY);
    // Kept in the order given, because the last of overlapping ranges wins. A shift of 1 right and
    // 2 up for one range reads " --range-shift U+3040-U+309F:1,-2".
    for (const RangeShift& given : report.rangeShifts)
        text += " --range-shift " + RangeName(given.range) + ":" + std::to_string(given.shift.x) + "," +
                std::to_string(given.shift.y);
    text += "\n";
    if (!report.base.empty()) text += "started from: " + report.base.string() + "\n";
    // The dialog's own two ranges are named only beside others. The commas after them rely on this
    // test, which ensures that a range follows.
    if (!report.ranges.empty()) {
        text += "ranges converted:";
        if (report.hangul) text += " the Hangul syllables,";
        if (report.ascii) text += " the letters and digits,";
        for (const CodePointRange& range : report.ranges) text += " " + RangeName(range);
        text += "\n";
    }
    // With neither of these two lines the widths were measured, which is the default and goes
    // unsaid.
    if (report.keepWidths) text += "widths: kept from the starting file\n";
    if (report.fixedWidth > 0)
        text += "widths: every converted glyph " + std::to_string(report.fixedWidth) + " pixels (--widths fixed)\n";
    if (report.digitWidth > 0)
        text += "digits: all ten " + std::to_string(report.digitWidth) + " pixels wide (--digits-equal)\n";

    // This total includes `skipped`, which MissingWarning leaves out: three skipped and five
    // lacked make 8 here but count as 5 in the warning.
    int lacked = int(report.skipped.size());
    for (const auto& [family, codePoints] : report.lacking) lacked += int(codePoints.size());
    text += "characters the face lacks: " + std::to_string(lacked) + " of " + std::to_string(report.converted) + "\n";
    for (const auto& [family, codePoints] : report.lacking) {
        // An empty family has two meanings. Without --missing no face drew the character; with it,
        // the starting file's glyph stayed.
        const std::string drawnBy = !family.empty()                   ? " drawn by " + family
                                    : report.missingTreatment.empty() ? " drawn by no installed face"
                                                                      : " kept from the starting file";
        text += "  " + std::to_string(codePoints.size()) + drawnBy + Listed(codePoints) + "\n";
    }
    if (!report.skipped.empty())
        text += "  " + std::to_string(report.skipped.size()) +
                " drawn by no face and kept from the starting file (unassigned, controls or noncharacters)" +
                Listed(report.skipped) + "\n";
    text += "characters the face draws without ink: " + Counted(report.drawnEmpty) + "\n";
    // Only the default rule leaves blanks in the file, so only then are the two --missing choices
    // suggested.
    if (report.missingTreatment.empty() && !report.drawnEmpty.empty())
        text += "note: " + std::to_string(report.drawnEmpty.size()) +
                " converted characters came out blank; --missing base keeps the starting file's glyphs for them, "
                "--missing fallback draws them from a fallback face\n";
    if (!report.missingTreatment.empty()) {
        text += "missing characters kept from the starting file (--missing " + report.missingTreatment +
                "): " + Counted(report.keptFromBase) + "\n";
        // Breaks the count above down by reason. MissingBase is passed over because the line above
        // already names --missing base and lists the same characters.
        for (const auto& [why, codePoints] : report.keptBecause)
            if (why != KeptBecause::MissingBase)
                text +=
                    "  " + std::to_string(codePoints.size()) + " " + KeptBecauseText(why) + Listed(codePoints) + "\n";
    }
    if (report.missingTreatment == "fallback") {
        // Summed first, since the total is printed above the lines of the families.
        std::size_t drawn = 0;
        for (const auto& [family, codePoints] : report.drawnByFallback) drawn += codePoints.size();
        text += "missing characters drawn by a fallback face: " + std::to_string(drawn) + "\n";
        for (const auto& [family, codePoints] : report.drawnByFallback)
            text += "  " + std::to_string(codePoints.size()) + " drawn by " + family + Listed(codePoints) + "\n";
    }
    text += "characters without ink: " + Counted(report.withoutInk) + "\n";
    // Rows and columns count from 0, so 23 is the last of the cell's 24. The numbers are written
    // into the text, so these labels must change by hand if the cell does.
    text += "glyphs with ink in the cell's last row (23): " + Counted(report.inkInLastRow) + "\n";
    text += "glyphs with ink in the cell's last column (23): " + Counted(report.inkInLastColumn) + "\n";
    text += "glyphs wider than the cell (24): " + Counted(report.widthBeyondCell) + "\n";
    if (!report.overridden.empty()) text += "glyphs overridden: " + Counted(report.overridden) + "\n";
    // Adds nothing when the counts were not taken.
    text += LegibilityText(report);
    return text;
}

// Assigns each top-level member without a condition, so scripts find the same names whatever the
// options were. The order of the assignments is the order in the output.
std::string ReportJson(const MakeReport& report) {
    const platform::FontResolution& resolution = report.resolution;
    // ordered_json keeps the members in the documented order.
    nlohmann::ordered_json json;
    json["file"] = JsonText(report.written.string());
    // The requested family is written even when no substitute was used; `substitute` tells the two
    // cases apart.
    json["face"] = {
        {"requested", JsonText(resolution.requestedFamily)},
        {"family", JsonText(resolution.family)},
        {"fontFile", JsonText(resolution.file)},
        {"substitute", resolution.substitute},
    };
    json["size"] = report.size;
    json["weight"] = report.bold ? "bold" : "normal";
    json["weightSynthesized"] = resolution.emboldened;
    // An explicit array, so that no extra ranges come out as [] and not null.
    nlohmann::ordered_json ranges = nlohmann::ordered_json::array();
    for (const CodePointRange& range : report.ranges) ranges.push_back(RangeName(range));
    json["ranges"] = {{"hangul", report.hangul}, {"ascii", report.ascii}, {"codePoints", ranges}};
    // Threshold and pixel size are null when left to the default, so a script need not know that 0
    // means unset.
    json["rendering"] = {
        {"hinting", HintingName(report.rendering.hinting)},
        {"threshold", PositiveOrNull(report.rendering.threshold)},
        {"embeddedBitmaps", report.rendering.embeddedBitmaps},
        {"pixelSize", PositiveOrNull(report.rendering.pixelSize)},
        {"legible", report.rendering.legible},
        {"shiftX", report.shiftX},
        {"shiftY", report.shiftY},
        {"rangeShifts", RangeShifts(report.rangeShifts)},
    };
    // Null for a face not drawn from a bitmap strike. Both arms are spelled out as ordered_json
    // because a conditional needs one type.
    json["strike"] = resolution.strikeHeight > 0 ? nlohmann::ordered_json{{"height", resolution.strikeHeight},
                                                                          {"ascent", resolution.strikeAscent}}
                                                 : nlohmann::ordered_json(nullptr);
    const auto placement = Placement(report);
    // The box height is written as a number, not rounded to one decimal as in the text. `centred`
    // is false when the box did not fit and was aligned to the cell's top.
    json["baseline"] = placement ? nlohmann::ordered_json{{"row", placement->baseline},
                                                          {"typographicBox", placement->boxHeight},
                                                          {"centred", placement->fits}}
                                 : nlohmann::ordered_json(nullptr);
    // Null stands for the built-in base image.
    json["base"] = report.base.empty() ? nlohmann::ordered_json(nullptr) : JsonText(report.base.string());
    // Keeping the widths takes precedence over a fixed width; with neither, the widths were
    // measured.
    json["widths"] = report.keepWidths ? "keep" : report.fixedWidth > 0 ? "fixed" : "measured";
    json["fixedWidth"] = PositiveOrNull(report.fixedWidth);
    json["digitWidth"] = PositiveOrNull(report.digitWidth);
    json["converted"] = report.converted;
    // The family "" becomes null here, meaning that no other face drew these.
    json["lacking"] = ByFamily(report.lacking, true);
    json["skipped"] = JsonCodePoints(report.skipped);
    // A null treatment is the dialog's way. Its fallback families are written as they are, without
    // the null for "".
    json["missing"] = {
        {"treatment",
         report.missingTreatment.empty() ? nlohmann::ordered_json(nullptr) : JsonText(report.missingTreatment)},
        {"drawnEmpty", JsonCodePoints(report.drawnEmpty)},
        {"keptFromBase", JsonCodePoints(report.keptFromBase)},
        {"keptBecause", KeptBecauseJson(report.keptBecause)},
        {"drawnByFallback", ByFamily(report.drawnByFallback, false)},
    };
    // These lists name every code point, where the text stops after kListedInReport.
    json["withoutInk"] = JsonCodePoints(report.withoutInk);
    json["inkInLastRow"] = JsonCodePoints(report.inkInLastRow);
    json["inkInLastColumn"] = JsonCodePoints(report.inkInLastColumn);
    json["widthBeyondCell"] = JsonCodePoints(report.widthBeyondCell);
    json["overridden"] = JsonCodePoints(report.overridden);
    json["legibility"] = LegibilityJson(report);
    // Every string is valid UTF-8 by now; replace is the guarantee that dump
    // never throws should one slip through.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace typoran
