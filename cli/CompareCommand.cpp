// kvfont compare: one sample drawn in every rendering choice of make, row
// under row, so that a person can pick the best by looking.

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConversionOptions.h"
#include "codepoints/CodePointRange.h"
#include "codepoints/Utf8.h"
#include "fontimage/BaseFontImage.h"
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

// What make's report would count of a row's converted glyphs: those
// without ink, with ink in the last row or column, wider than the cell; as
// a label's tail.
std::string EdgeCounts(const MakeReport& report) {
    return std::to_string(report.withoutInk.size()) + " without ink, " + std::to_string(report.inkInLastRow.size()) +
           " ink in the last row, " + std::to_string(report.inkInLastColumn.size()) + " in the last column, " +
           std::to_string(report.widthBeyondCell.size()) + " wider than the cell";
}

// The glyphs of `font` whose strokes merged and whose counters closed, by
// the legibility sample (LegibilityCounts.h), as a label's tail.
std::string LegibilityCounted(const FontImage& font, std::span<const SampledOutline> outlines,
                              std::span<const CodePoint> converted) {
    const LegibilityCounts counts = CountLegibility(font, outlines, converted, {});
    return "about " + std::to_string(counts.Estimated(&SampledGroup::merged)) + " merged, " +
           std::to_string(counts.Estimated(&SampledGroup::closed)) + " closed";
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

int RunCompare(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty())
        return Report(err, "compare takes no operands, but was given '" + arguments.operands.front() + "'");
    auto settings = ReadConversionOptions(arguments, "compare");
    if (!settings) return Report(err, settings.failure());
    const std::string* output = arguments.Value(OptionId::Output);
    if (output == nullptr) return Report(err, "compare needs -o OUT.png");
    if (output->empty()) return Report(err, "-o needs a file name");
    if (auto done = OutputFile::Check(*output); !done) return Report(err, done.failure());
    // The converted font file is an input the picture may not replace.
    std::vector<std::filesystem::path> inputs;
    if (!settings->fontFile.empty()) inputs.push_back(settings->fontFile);
    if (auto done = CheckDistinctFiles(inputs, std::vector<std::filesystem::path>{*output}); !done)
        return Report(err, done.failure());
    const auto scale = ParseWholeNumber(arguments.ValueOrDefault(OptionId::Scale), kMinScale, kMaxScale, "--scale");
    if (!scale) return Report(err, scale.failure());
    const std::string* textOption = arguments.Value(OptionId::Text);
    auto text = DecodeUtf8(textOption != nullptr ? *textOption : kDefaultSample);
    if (!text) return Report(err, text.failure());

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

    std::vector<std::unique_ptr<FontImage>> fonts;
    // The rows' labels, also told in text.
    std::vector<std::string> labels{"base font (kvfont basic)"};
    std::vector<ComparisonRow> rows{{Decoded(labels.back()), &BaseFontImage()}};
    for (const platform::RenderingChoices& choices : kChoices) {
        MakeRequest choice = request;
        choice.codePoints = both;
        choice.rendering.hinting = choices.hinting;
        choice.rendering.threshold = choices.threshold;
        auto rendered = RenderChoice(choice);
        if (!rendered) return Report(err, rendered.failure());
        fonts.push_back(std::move(rendered->font));
        const std::string label = (choices.threshold > 0 ? "--threshold " + std::to_string(choices.threshold)
                                   : choices.hinting == platform::Hinting::Native
                                       ? "--hinting native (as the dialog)"
                                       : "--hinting " + std::string(HintingName(choices.hinting))) +
                                  "   " + EdgeCounts(rendered->report) + "; " +
                                  LegibilityCounted(*fonts.back(), outlines, converted);
        labels.push_back(label);
        rows.push_back({Decoded(label), fonts.back().get()});
    }
    // The legible rendering of the options given, drawn for the characters
    // counted and the text.
    MakeRequest legible = request;
    legible.codePoints = CodePointSelection{false, false, LegibleRowCodePoints(sample, *text)};
    legible.rendering.legible = true;
    legible.rendering.kept = {-request.shift.x, -request.shift.y, kGlyphSize - request.shift.x,
                              kGlyphSize - request.shift.y};
    auto rendered = RenderChoice(legible);
    if (!rendered) return Report(err, rendered.failure());
    fonts.push_back(std::move(rendered->font));
    labels.push_back("--legible   of the " + std::to_string(rendered->report.converted) +
                     " drawn (those counted and the text's): " + EdgeCounts(rendered->report) + "; " +
                     LegibilityCounted(*fonts.back(), outlines, converted));
    rows.push_back({Decoded(labels.back()), fonts.back().get()});

    const OwnedFont font = StyleFont(StyleOf(request));
    platform::FontResolution resolution = platform::ResolutionOf(font.get());
    // The face as it was typed: the logical font keeps only 31 bytes of it.
    resolution.requestedFamily = request.face;
    std::string title = resolution.family + "  --size " + std::to_string(request.cellHeight) + " --weight " +
                        (request.weight >= kBoldWeight ? "bold" : "normal");
    if (request.shift.x != 0) title += " --shift-x " + std::to_string(request.shift.x);
    if (request.shift.y != 0) title += " --shift-y " + std::to_string(request.shift.y);
    for (const RangeShift& given : request.rangeShifts)
        title += " --range-shift " + CodePointName(given.range.first) + "-" + CodePointName(given.range.last) + ":" +
                 std::to_string(given.shift.x) + "," + std::to_string(given.shift.y);
    if (!request.rendering.embeddedBitmaps) title += " --no-embedded-bitmaps";
    if (request.rendering.pixelSize > 0) title += " --pixel-size " + std::to_string(request.rendering.pixelSize);

    auto canvas = DrawComparisonSheet(BaseFontImage(), Decoded(title), rows, *text, *scale);
    if (!canvas) return Report(err, canvas.failure());
    if (auto done = WritePng(*canvas, *output); !done) return Report(err, done.failure());
    // Standard output that carries the picture carries nothing else.
    std::ostream& told = IsStandardOutput(*output) ? err : out;
    // The names come from font files, shown as harmlessly as Report shows them.
    told << *output << '\n' << "face: " << Printable(resolution.family) << " (" << Printable(resolution.file) << ")\n";
    if (resolution.substitute)
        told << "note: no installed family is named \"" << Printable(resolution.requestedFamily) << "\"; \""
             << Printable(resolution.family) << "\" was used instead\n";
    told << "rows:\n";
    for (const std::string& label : labels) told << "  " << label << '\n';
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
        "choice of 'kvfont make': --hinting native (the dialog's), auto, light and\n"
        "none, then --threshold 64, 96, 128, 160 and 192, then --legible, with a row of\n"
        "the base font above them. Each row is labelled with the options that make it\n"
        "and with what make's report would count for them over both ranges (glyphs\n"
        "without ink, with ink in the last row or column, wider than the cell, and\n"
        "about how many have strokes merged or counters closed, counted as make counts\n"
        "them on every 11th syllable and every letter and digit), and drawn as the\n"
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
};

}  // namespace typoran::cli
