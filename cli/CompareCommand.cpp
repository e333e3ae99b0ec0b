// kvfont compare: one sample drawn in every rendering choice of make, row
// under row, so that a person can pick the best by looking.

#include <array>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConversionOptions.h"
#include "fontimage/BaseFontImage.h"
#include "generation/BatchConversion.h"
#include "generation/ConversionRepertoire.h"
#include "generation/FontOptionMaps.h"
#include "io/OutputFile.h"
#include "io/PngImage.h"
#include "making/GdiHandles.h"
#include "making/GlyphSheet.h"
#include "making/RenderingChoiceNames.h"
#include "making/Utf8.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Surface.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{OptionId::Help,  OptionId::Face,   OptionId::Size,   OptionId::Weight,
                              OptionId::Text,  OptionId::ShiftX, OptionId::ShiftY, OptionId::NoEmbeddedBitmaps,
                              OptionId::Scale, OptionId::Output};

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
    platform::RenderingChoices{platform::Hinting::Native, 128},
    platform::RenderingChoices{platform::Hinting::Native, 192},
};

std::vector<CodePoint> Decoded(std::string_view utf8) {
    auto decoded = DecodeUtf8(utf8);
    return decoded ? std::move(*decoded) : std::vector<CodePoint>{};
}

// The base image with the sample's converted characters as make would
// render them with `conversion`.
std::unique_ptr<FontImage> RenderedFont(const BatchConversion& conversion, const CharStringTable& strings,
                                        const std::vector<int>& entries) {
    auto glyphs = std::make_unique<GlyphBuffer>();
    auto widths = std::make_unique<RenderedWidths>();
    ConvertEntries(conversion, strings, entries, *glyphs, *widths);
    auto font = std::make_unique<FontImage>(BaseFontImage());
    for (int k : entries) {
        const CodePoint cp = ConversionRepertoire(k).codePoint;
        font->Cell(cp) = glyphs->slots[std::size_t(k)];
        font->SetWidth(cp, WidthDestination(*widths, k));
    }
    return font;
}

// What make's report would count for `conversion` over both ranges: the
// glyphs without ink, with ink in the last row or column, wider than the
// cell; as a label's tail.
std::string ReportCounts(const BatchConversion& conversion, const CharStringTable& strings) {
    auto glyphs = std::make_unique<GlyphBuffer>();
    auto widths = std::make_unique<RenderedWidths>();
    ConvertRepertoire(conversion, strings, *glyphs, *widths);
    int withoutInk = 0, lastRow = 0, lastColumn = 0, wider = 0;
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const GlyphCell& cell = glyphs->slots[std::size_t(k)];
        withoutInk += cell.IsEmpty();
        lastRow += cell.BottomInkRow() == kGlyphSize - 1;
        lastColumn += cell.RightmostInkColumn() == kGlyphSize - 1;
        wider += WidthDestination(*widths, k) > kGlyphSize;
    }
    return "   " + std::to_string(withoutInk) + " without ink, " + std::to_string(lastRow) + " ink in the last row, " +
           std::to_string(lastColumn) + " in the last column, " + std::to_string(wider) + " wider than the cell";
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
    const auto scale = ParseWholeNumber(arguments.ValueOrDefault(OptionId::Scale), kMinScale, kMaxScale, "--scale");
    if (!scale) return Report(err, scale.failure());
    const std::string* textOption = arguments.Value(OptionId::Text);
    auto text = DecodeUtf8(textOption != nullptr ? *textOption : kDefaultSample);
    if (!text) return Report(err, text.failure());

    // The entries of the conversion list that the sample holds, each once.
    std::map<CodePoint, int> entryOf;
    for (int k = 0; k < kConvertedEntryCount; ++k) entryOf.emplace(ConversionRepertoire(k).codePoint, k);
    std::vector<int> entries;
    std::vector<bool> taken(kConvertedEntryCount, false);
    for (CodePoint cp : *text)
        if (const auto it = entryOf.find(cp); it != entryOf.end() && !taken[std::size_t(it->second)])
            taken[std::size_t(it->second)] = true, entries.push_back(it->second);

    auto strings = std::make_unique<CharStringTable>();
    BuildCharStringTable(*strings);
    std::vector<std::unique_ptr<FontImage>> fonts;
    std::vector<ComparisonRow> rows{{Decoded("base font (kvfont basic)"), &BaseFontImage()}};
    for (const platform::RenderingChoices& choices : kChoices) {
        BatchConversion conversion = settings->conversion;
        conversion.rendering.hinting = choices.hinting;
        conversion.rendering.threshold = choices.threshold;
        fonts.push_back(RenderedFont(conversion, *strings, entries));
        conversion.workers = int(std::max(1u, std::thread::hardware_concurrency()));
        const std::string label = (choices.threshold > 0 ? "--threshold " + std::to_string(choices.threshold)
                                   : choices.hinting == platform::Hinting::Native
                                       ? "--hinting native (as the dialog)"
                                       : "--hinting " + std::string(HintingName(choices.hinting))) +
                                  ReportCounts(conversion, *strings);
        rows.push_back({Decoded(label), fonts.back().get()});
    }

    const BatchConversion& conversion = settings->conversion;
    const OwnedFont font = ConversionFont(conversion);
    platform::FontResolution resolution = platform::ResolutionOf(font.get());
    // The face as it was typed: the logical font keeps only 31 bytes of it.
    resolution.requestedFamily = settings->faceUtf8;
    std::string title = resolution.family + "  --size " + std::to_string(settings->size) + " --weight " +
                        (settings->bold ? "bold" : "normal");
    if (conversion.glyphShift.x != 0) title += " --shift-x " + std::to_string(conversion.glyphShift.x);
    if (conversion.glyphShift.y != 0) title += " --shift-y " + std::to_string(conversion.glyphShift.y);
    if (!conversion.rendering.embeddedBitmaps) title += " --no-embedded-bitmaps";

    auto canvas = DrawComparisonSheet(BaseFontImage(), Decoded(title), rows, *text, *scale);
    if (!canvas) return Report(err, canvas.failure());
    if (auto done = WritePng(*canvas, *output); !done) return Report(err, done.failure());
    // Standard output that carries the picture carries nothing else.
    std::ostream& told = IsStandardOutput(*output) ? err : out;
    told << *output << '\n' << "face: " << resolution.family << " (" << resolution.file << ")\n";
    if (resolution.substitute)
        told << "note: no installed family is named \"" << resolution.requestedFamily << "\"; \"" << resolution.family
             << "\" was used instead\n";
    return kExitSuccess;
}

}  // namespace

const Command kCompareCommand{
    .name = "compare",
    .synopsis =
        "--face NAME [--size 21..27] [--weight normal|bold] [--text TEXT] [--scale N]\n"
        "       [--shift-x N] [--shift-y N] [--no-embedded-bitmaps] -o OUT.png",
    .summary = "draw a sample in every rendering choice of make, to pick one",
    .description =
        "Draws one sample into the PNG file OUT.png in rows, one row per rendering\n"
        "choice of 'kvfont make': --hinting native (the dialog's), auto, light and\n"
        "none, then --threshold 64, 128 and 192, with a row of the base font above\n"
        "them. Each row is labelled with the options that make it and with what make's\n"
        "report would count for them over both ranges (glyphs without ink, with ink in\n"
        "the last row or column, wider than the cell), and drawn as the\n"
        "player shows it: 24 x 24 cells, each character at the pen and the pen moving\n"
        "on by its width, the characters that are not converted taken from the base\n"
        "font; every font pixel is drawn N x N. Pick the row that looks best and pass\n"
        "its options to 'kvfont make'. --shift-x, --shift-y and --no-embedded-bitmaps\n"
        "apply to every converted row.\n"
        "\n"
        "The sample is TEXT (UTF-8, a new line at each line break) or, by default, the\n"
        "dialog's preview lines and the digits.\n",
    .options = kOptions,
    .run = RunCompare,
};

}  // namespace typoran::cli
