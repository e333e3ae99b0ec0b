// kvfont compare: one sample drawn in every rendering choice of make, row
// under row, so that a person can pick the best by looking.

#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <thread>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConversionOptions.h"
#include "codepoints/CodePointRange.h"
#include "codepoints/Utf8.h"
#include "fontimage/BaseFontImage.h"
#include "generation/ConversionRendering.h"
#include "generation/GdiHandles.h"
#include "io/OutputFile.h"
#include "io/PngImage.h"
#include "making/LegibilityCounts.h"
#include "making/MakeFont.h"
#include "making/RenderingChoiceNames.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Surface.h"
#include "sheets/GlyphSheet.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{
    OptionId::Help,         OptionId::Face,         OptionId::FontFile,
    OptionId::FaceIndex,    OptionId::Size,         OptionId::Weight,
    OptionId::Text,         OptionId::ShiftX,       OptionId::ShiftY,
    OptionId::HangulShiftX, OptionId::HangulShiftY, OptionId::AsciiShiftX,
    OptionId::AsciiShiftY,  OptionId::RangeShift,   OptionId::NoEmbeddedBitmaps,
    OptionId::PixelSize,    OptionId::Scale,        OptionId::Output,
};

// The dialog's preview lines: its Hangul row (타 and 파 in the dialog's
// order), its capitals, the slogan with the player's brand and model in
// Hangul and in Latin letters; then the digits.
constexpr std::string_view kDefaultSample =
    "가나다라마바사아자차카파타하\n"
    "ABCDEFGHIJKLMN\n"
    "새아침 햇살가득 키라 Q7\n"
    "Morning Light KIRAV Q7\n"
    "0123456789";

// The rows under the base font's: the hinting modes in monochrome, then
// thresholds of the native hinting, light to heavy ink.
constexpr std::array kChoices{
    platform::RenderingChoices{platform::Hinting::Native, 0},
    platform::RenderingChoices{platform::Hinting::Auto, 0},
    platform::RenderingChoices{platform::Hinting::Light, 0},
    platform::RenderingChoices{platform::Hinting::None, 0},
    platform::RenderingChoices{platform::Hinting::Native, 64},
    platform::RenderingChoices{platform::Hinting::Native, 96},
    platform::RenderingChoices{platform::Hinting::Native, 128},
    platform::RenderingChoices{platform::Hinting::Native, 160},
    platform::RenderingChoices{platform::Hinting::Native, 192},
};

std::vector<CodePoint> Decoded(std::string_view utf8) {
    auto decoded = DecodeUtf8(utf8);
    return decoded ? std::move(*decoded) : std::vector<CodePoint>{};
}

// One converted row of the sheet: its rendering choice and what make's
// report would count of its converted glyphs.
struct ComparedRow {
    ConversionRendering choices;
    int drawn = 0;  // the characters drawn: all of both ranges, but for the --legible row
    int withoutInk = 0, inkInLastRow = 0, inkInLastColumn = 0, widthBeyondCell = 0;
    // About how many of both ranges kept their outline's structure, and
    // how many were split, merged or lost, by the legibility sample
    // (LegibilityCounts.h).
    int structureKept = 0, split = 0, merged = 0, lost = 0;
};

// What compare drew and tells: the picture written, the face, the rows.
struct Comparison {
    std::string written;
    platform::FontResolution resolution;
    std::vector<ComparedRow> rows;
};

constexpr std::string_view kBaseRowLabel = "base font (kvfont basic)";

// The row's label, as it is drawn and printed: the options that make it,
// then the counts.
std::string RowLabel(const ComparedRow& row) {
    const ConversionRendering& choices = row.choices;
    const std::string choice =
        choices.legible ? "--legible   of the " + std::to_string(row.drawn) + " drawn (those counted and the text's):"
        : choices.threshold > 0 ? "--plain --threshold " + std::to_string(choices.threshold)
        : choices.hinting == platform::Hinting::Native
            ? "--plain --hinting native (as the dialog)"
            : "--plain --hinting " + std::string(HintingName(choices.hinting));
    return choice + (choices.legible ? " " : "   ") + std::to_string(row.withoutInk) + " without ink, " +
           std::to_string(row.inkInLastRow) + " ink in the last row, " + std::to_string(row.inkInLastColumn) +
           " in the last column, " + std::to_string(row.widthBeyondCell) + " wider than the cell; about " +
           std::to_string(row.structureKept) + " kept, " + std::to_string(row.split) + " split, " +
           std::to_string(row.merged) + " merged, " + std::to_string(row.lost) + " lost";
}

std::string ComparisonText(const Comparison& comparison) {
    const platform::FontResolution& resolution = comparison.resolution;
    std::string text = comparison.written + "\n" + "face: " + resolution.family + " (" + resolution.file + ")\n";
    if (resolution.substitute)
        text += "note: no installed family is named \"" + resolution.requestedFamily + "\"; \"" + resolution.family +
                "\" was used instead\n";
    text += "rows:\n  " + std::string(kBaseRowLabel) + "\n";
    for (const ComparedRow& row : comparison.rows) text += "  " + RowLabel(row) + "\n";
    return text;
}

// {"file", "face": {"requested", "family", "fontFile", "substitute"},
// "rows": [{"hinting", "threshold", "legible", "drawn", "withoutInk",
// "inkInLastRow", "inkInLastColumn", "widthBeyondCell", "structureKept",
// "split", "merged", "lost"}, ...]}: the rows under the base font's, in order.
std::string ComparisonJson(const Comparison& comparison) {
    const platform::FontResolution& resolution = comparison.resolution;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const ComparedRow& row : comparison.rows)
        rows.push_back({
            {"hinting", HintingName(row.choices.hinting)},
            {"threshold", row.choices.threshold > 0 ? nlohmann::ordered_json(row.choices.threshold) : nullptr},
            {"legible", row.choices.legible},
            {"drawn", row.drawn},
            {"withoutInk", row.withoutInk},
            {"inkInLastRow", row.inkInLastRow},
            {"inkInLastColumn", row.inkInLastColumn},
            {"widthBeyondCell", row.widthBeyondCell},
            {"structureKept", row.structureKept},
            {"split", row.split},
            {"merged", row.merged},
            {"lost", row.lost},
        });
    const nlohmann::ordered_json json{
        {"file", ValidUtf8(comparison.written)},
        {"face",
         {{"requested", ValidUtf8(resolution.requestedFamily)},
          {"family", ValidUtf8(resolution.family)},
          {"fontFile", ValidUtf8(resolution.file)},
          {"substitute", resolution.substitute}}},
        {"rows", rows},
    };
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// A row of `choices` with the counts of `report` and of the legibility
// sample on `font`.
ComparedRow CountedRow(const ConversionRendering& choices, const MakeReport& report, const FontImage& font,
                       std::span<const SampledOutline> outlines, std::span<const CodePoint> converted) {
    const LegibilityCounts counts = CountLegibility(font, outlines, converted, {});
    ComparedRow row;
    row.choices = choices;
    row.drawn = report.converted;
    row.withoutInk = int(report.withoutInk.size());
    row.inkInLastRow = int(report.inkInLastRow.size());
    row.inkInLastColumn = int(report.inkInLastColumn.size());
    row.widthBeyondCell = int(report.widthBeyondCell.size());
    row.structureKept = counts.Estimated(&SampledGroup::kept);
    row.split = counts.Estimated(&SampledGroup::split);
    row.merged = counts.Estimated(&SampledGroup::merged);
    row.lost = counts.Estimated(&SampledGroup::lost);
    return row;
}

// The base image with `request`'s code points as make renders them with
// it, and the label's tail of counts.
struct RenderedChoice {
    std::unique_ptr<FontImage> font;
    MakeReport report;
};

Expected<RenderedChoice> RenderChoice(MakeRequest request) {
    request.findLacking = false;
    request.workers = int(std::max(1u, std::thread::hardware_concurrency()));
    auto made = MakeFont(request);
    if (!made) return made.failure();
    return RenderedChoice{std::move(made->image), std::move(made->report)};
}

// The code points of the --legible row, which is slow to draw whole: those
// the legibility counts judge and those of the text in both ranges.
std::vector<CodePointRange> LegibleRowCodePoints(std::span<const CodePoint> sample, std::span<const CodePoint> text) {
    std::vector<CodePointRange> ranges;
    for (const CodePoint cp : sample) ranges.push_back({cp, cp});
    const CodePointSelection both{true, true, {}};
    for (const CodePoint cp : text)
        if (both.InDialogRanges(cp)) ranges.push_back({cp, cp});
    return ranges;
}

// Draws the sheet `arguments` ask for and writes it.
Expected<Comparison> Compare(const ParsedArguments& arguments) {
    if (!arguments.operands.empty())
        return Failure{"compare takes no operands, but was given '" + arguments.operands.front() + "'"};
    auto settings = ReadConversionOptions(arguments, "compare");
    if (!settings) return settings.failure();
    const std::string* output = arguments.Value(OptionId::Output);
    if (output == nullptr) return Failure{"compare needs -o OUT.png"};
    if (output->empty()) return Failure{"-o needs a file name"};
    TYPORAN_TRY(OutputFile::Check(*output));
    // The converted font file is an input the picture may not replace.
    if (!settings->fontFile.empty())
        TYPORAN_TRY(CheckDistinctFiles(std::vector<std::filesystem::path>{settings->fontFile},
                                       std::vector<std::filesystem::path>{*output}));
    const auto scale = ParseWholeNumber(arguments.ValueOrDefault(OptionId::Scale), kMinScale, kMaxScale, "--scale");
    if (!scale) return scale.failure();
    const std::string* textOption = arguments.Value(OptionId::Text);
    auto text = DecodeUtf8(textOption != nullptr ? *textOption : kDefaultSample);
    if (!text) return text.failure();

    const MakeRequest& request = settings->request;
    const CodePointSelection both{true, true, {}};
    const std::vector<CodePoint> converted = both.CodePoints();
    // The sample's outlines depend on the face, size, weight and em alone:
    // measured once for every row.
    const std::vector<CodePoint> sample = LegibilitySample(converted);
    std::vector<POINT> shifts;
    for (const CodePoint cp : sample) shifts.push_back(ShiftFor(cp, request.shift, request.rangeShifts));
    const std::vector<SampledOutline> outlines =
        MeasureSampleOutlines(StyleOf(request), sample, shifts, int(std::max(1u, std::thread::hardware_concurrency())));

    Comparison comparison;
    comparison.written = *output;
    std::vector<std::unique_ptr<FontImage>> fonts;
    for (const platform::RenderingChoices& choices : kChoices) {
        MakeRequest choice = request;
        choice.codePoints = both;
        choice.rendering.hinting = choices.hinting;
        choice.rendering.threshold = choices.threshold;
        choice.rendering.legible = false;  // make's --plain
        choice.rendering.kept = {};
        auto rendered = RenderChoice(choice);
        if (!rendered) return rendered.failure();
        fonts.push_back(std::move(rendered->font));
        comparison.rows.push_back(
            CountedRow(ConversionRendering{choices}, rendered->report, *fonts.back(), outlines, converted));
    }
    // The legible rendering of the options given, drawn for the characters
    // counted and the text.
    MakeRequest legible = request;
    legible.codePoints = CodePointSelection{false, false, LegibleRowCodePoints(sample, *text)};
    legible.rendering.legible = true;
    legible.rendering.kept = {-request.shift.x, -request.shift.y, kGlyphSize - request.shift.x,
                              kGlyphSize - request.shift.y};
    auto rendered = RenderChoice(legible);
    if (!rendered) return rendered.failure();
    fonts.push_back(std::move(rendered->font));
    comparison.rows.push_back(CountedRow(legible.rendering, rendered->report, *fonts.back(), outlines, converted));

    std::vector<ComparisonRow> rows{{Decoded(kBaseRowLabel), &BaseFontImage()}};
    for (std::size_t i = 0; i < comparison.rows.size(); ++i)
        rows.push_back({Decoded(RowLabel(comparison.rows[i])), fonts[i].get()});

    const OwnedFont font = StyleFont(StyleOf(request));
    comparison.resolution = platform::ResolutionOf(font.get());
    // The face as it was typed: the logical font keeps only 31 bytes of it.
    comparison.resolution.requestedFamily = request.face;
    std::string title = comparison.resolution.family + "  --size " + std::to_string(request.cellHeight) + " --weight " +
                        (request.weight >= kBoldWeight ? "bold" : "normal");
    if (request.shift.x != 0) title += " --shift-x " + std::to_string(request.shift.x);
    if (request.shift.y != 0) title += " --shift-y " + std::to_string(request.shift.y);
    for (const RangeShift& given : request.rangeShifts)
        title += " --range-shift " + CodePointName(given.range.first) + "-" + CodePointName(given.range.last) + ":" +
                 std::to_string(given.shift.x) + "," + std::to_string(given.shift.y);
    if (!request.rendering.embeddedBitmaps) title += " --no-embedded-bitmaps";
    if (request.rendering.pixelSize > 0) title += " --pixel-size " + std::to_string(request.rendering.pixelSize);

    auto canvas = DrawComparisonSheet(BaseFontImage(), Decoded(title), rows, *text, *scale);
    if (!canvas) return canvas.failure();
    TYPORAN_TRY(WritePng(*canvas, *output));
    return comparison;
}

int RunCompare(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    const auto comparison = Compare(arguments);
    if (!comparison) return Report(err, comparison.failure());
    // Standard output that carries the picture carries nothing else.
    // The names come from font files, shown as harmlessly as Report shows them.
    (IsStandardOutput(comparison->written) ? err : out) << PrintableLines(ComparisonText(*comparison));
    return kExitSuccess;
}

int CompareValue(const ParsedArguments& arguments, std::string& json, std::ostream& err) {
    const auto comparison = Compare(arguments);
    if (!comparison) return Report(err, comparison.failure());
    json = ComparisonJson(*comparison);
    return kExitSuccess;
}

}  // namespace

const Command kCompareCommand{
    .name = "compare",
    .synopsis =
        "(--face NAME | --font-file PATH [--face-index N]) [--size 21..27] [--weight normal|bold]\n"
        "       [--text TEXT] [--scale N] [--shift-x N] [--shift-y N] [--hangul-shift-x N]\n"
        "       [--hangul-shift-y N] [--ascii-shift-x N] [--ascii-shift-y N]\n"
        "       [--range-shift U+XXXX-U+YYYY:DX,DY ...] [--no-embedded-bitmaps] [--pixel-size N] -o OUT.png",
    .summary = "draw a sample in every rendering choice of make, to pick one",
    .description =
        "Draws one sample into the PNG file OUT.png in rows, one row per rendering\n"
        "choice of 'kvfont make': --plain with --hinting native (the dialog's), auto,\n"
        "light and none, then with --threshold 64, 96, 128, 160 and 192, then --legible\n"
        "(make's default), with a row of\n"
        "the base font above them. Each row is labelled with the options that make it\n"
        "and with what make's report would count for them over both ranges (glyphs\n"
        "without ink, with ink in the last row or column, wider than the cell, and\n"
        "about how many kept their outline's structure and how many were split, merged\n"
        "or lost, counted as make counts them on every 11th syllable and every letter\n"
        "and digit), and drawn as the\n"
        "player shows it: 24 x 24 cells, each character at the pen and the pen moving\n"
        "on by its width, the characters that are not converted taken from the base\n"
        "font; every font pixel is drawn N x N. The --legible row, slow to draw whole,\n"
        "draws only the counted characters and those of the sample text, and its first\n"
        "counts are of those. The labels are printed too, one a line. Pick the row\n"
        "that looks best and pass its options to 'kvfont make'. The face is chosen as\n"
        "make chooses it (--face, or --font-file with --face-index), and the shifts,\n"
        "--no-embedded-bitmaps and --pixel-size apply to every converted row as they\n"
        "do to make's file.\n"
        "\n"
        "The sample is TEXT (UTF-8, a new line at each line break) or, by default, the\n"
        "dialog's preview lines and the digits.\n",
    .options = kOptions,
    .run = RunCompare,
    .runForValue = CompareValue,
};

}  // namespace typoran::cli
