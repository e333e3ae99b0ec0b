// kvfont make: a new font file from an installed font, as the dialog makes
// it, without a window; and, beyond the dialog, rendered as the user
// chooses, with glyphs overridden by hand and a report in JSON.

#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConversionOptions.h"
#include "cli/FontOutput.h"
#include "cli/GlyphOverrides.h"
#include "cli/MakeReport.h"
#include "fontimage/FontFileName.h"
#include "fontimage/FontFileWriters.h"
#include "fontimage/ReplacementFile.h"
#include "generation/BatchConversion.h"
#include "generation/ConversionRepertoire.h"
#include "generation/FontOptionMaps.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::array kOptions{
    OptionId::Help,   OptionId::Face,    OptionId::Size,      OptionId::Weight,
    OptionId::Hangul, OptionId::Ascii,   OptionId::Directory, OptionId::FontOutput,
    OptionId::Jobs,   OptionId::Hinting, OptionId::Threshold, OptionId::NoEmbeddedBitmaps,
    OptionId::ShiftX, OptionId::ShiftY,  OptionId::Override,  OptionId::Report,
};
constexpr int kMaxJobs = 256;

// The description below names them.
static_assert(kMaxShift == 8 && kGlyphSize == 24);

// Why a file could not be written into `path`'s directory, told before the
// rendering rather than after; nothing when it can be tried.
std::optional<std::string> UnwritablePlace(const fs::path& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return "Cannot write \"" + path.string() + "\": Is a directory";
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (fs::is_directory(directory, error)) return std::nullopt;
    return "Cannot write \"" + path.string() +
           "\": " + (fs::exists(directory, error) ? "Not a directory" : "No such file or directory");
}

bool InSelectedRange(const RepertoireEntry& entry, bool hangul, bool ascii) {
    return entry.range == ConvertedRange::Hangul ? hangul : ascii;
}

// What the conversion drew with and what reached the file.
MakeReport Describe(const ConversionSettings& settings, bool hangul, bool ascii, const FontImage& image,
                    const std::vector<GlyphOverride>& overrides) {
    MakeReport report;
    report.size = settings.size;
    report.bold = settings.bold;
    report.hangul = hangul;
    report.ascii = ascii;
    report.rendering = settings.conversion.rendering;
    report.shiftX = settings.conversion.glyphShift.x;
    report.shiftY = settings.conversion.glyphShift.y;

    const BatchConversion& conversion = settings.conversion;
    HFONT font = CreateFontA(GenerationHeight(conversion.sizeIndex), 0, 0, 0, WeightOf(conversion.weightIndex), 0, 0, 0,
                             HANGUL_CHARSET, 0, 0, PROOF_QUALITY, 0, conversion.faceName.c_str());
    report.resolution = platform::ResolutionOf(font);
    std::vector<bool> fromThisRun(kCodePointCount, false);
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const RepertoireEntry entry = ConversionRepertoire(k);
        if (!InSelectedRange(entry, hangul, ascii)) continue;
        ++report.converted;
        fromThisRun[entry.codePoint] = true;
        const std::string family = platform::FamilyDrawing(font, entry.codePoint);
        if (family != report.resolution.family) report.lacking[family].push_back(entry.codePoint);
    }
    DeleteObject(font);
    for (auto& [family, codePoints] : report.lacking) std::sort(codePoints.begin(), codePoints.end());

    for (const GlyphOverride& glyph : overrides) {
        fromThisRun[glyph.codePoint] = true;
        report.overridden.push_back(glyph.codePoint);
    }
    for (std::size_t u = 0; u < kCodePointCount; ++u) {
        if (!fromThisRun[u]) continue;
        const auto cp = static_cast<CodePoint>(u);
        const GlyphCell& cell = image.Cell(cp);
        if (cell.IsEmpty()) report.withoutInk.push_back(cp);
        if (cell.BottomInkRow() == kGlyphSize - 1) report.inkInLastRow.push_back(cp);
        if (cell.RightmostInkColumn() == kGlyphSize - 1) report.inkInLastColumn.push_back(cp);
        if (image.Width(cp) > kGlyphSize) report.widthBeyondCell.push_back(cp);
    }
    return report;
}

int RunMake(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    // Everything the command line says is checked before the rendering.
    if (!arguments.operands.empty())
        return Report(err, "make takes no operands, but was given '" + arguments.operands.front() + "'");
    auto settings = ReadConversionOptions(arguments, "make");
    if (!settings) return Report(err, settings.failure());
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const auto jobs = arguments.Has(OptionId::Jobs)
                          ? ParseWholeNumber(*arguments.Value(OptionId::Jobs), 1, kMaxJobs, "--jobs")
                          : cores;
    if (!jobs) return Report(err, jobs.failure());
    settings->conversion.workers = *jobs;
    // Neither range given means both, as the dialog starts.
    const bool hangul = arguments.Has(OptionId::Hangul) || !arguments.Has(OptionId::Ascii);
    const bool ascii = arguments.Has(OptionId::Ascii) || !arguments.Has(OptionId::Hangul);

    const std::string* directory = arguments.Value(OptionId::Directory);
    const std::string* output = arguments.Value(OptionId::FontOutput);
    if (directory != nullptr && output != nullptr) return Report(err, "make takes -C DIR or -o FILE, not both");
    if (output != nullptr && output->empty()) return Report(err, "-o needs a file name");
    // A directory that is not there is told before the rendering, not after.
    if (std::error_code error; directory != nullptr && !fs::is_directory(*directory, error))
        return Report(err, "Cannot write into \"" + *directory + "\": " +
                               (fs::exists(*directory, error) ? "Not a directory" : "No such file or directory"));
    if (output != nullptr)
        if (auto why = UnwritablePlace(*output)) return Report(err, *why);

    std::optional<ReplacementFile> jsonReport;
    if (const std::string* path = arguments.Value(OptionId::Report)) {
        if (path->empty()) return Report(err, "--report needs a file name");
        auto created = ReplacementFile::Create(*path);
        if (!created) return Report(err, created.failure());
        jsonReport.emplace(std::move(*created));
    }

    std::vector<GlyphOverride> overrides;
    const std::string* overrideDirectory = arguments.Value(OptionId::Override);
    if (overrideDirectory != nullptr) {
        auto read = ReadGlyphOverrides(*overrideDirectory);
        if (!read) return Report(err, read.failure());
        // Every bad image is told, one a line, and nothing is written.
        for (const OverrideProblem& problem : read->problems)
            Report(err, problem.file.string() + ": " + problem.reason);
        if (!read->problems.empty())
            return Report(err, std::to_string(read->problems.size()) + " of the files in \"" + *overrideDirectory +
                                   "\" cannot be used; nothing was written");
        overrides = std::move(read->glyphs);
    }

    const BatchConversion& conversion = settings->conversion;
    auto strings = std::make_unique<CharStringTable>();
    auto glyphs = std::make_unique<GlyphBuffer>();
    auto widths = std::make_unique<RenderedWidths>();
    BuildCharStringTable(*strings);
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    const ConversionResult converted = ConvertRepertoire(conversion, *strings, *glyphs, *widths, [&](int done) {
        if (showProgress)
            err << "\rrendering " << done << " of " << kConvertedEntryCount << " characters" << std::flush;
    });
    if (showProgress) err << "\r" << std::string(48, ' ') << "\r" << std::flush;
    if (converted.workers < conversion.workers)
        err << "kvfont: note: rendered with " << converted.workers << " of the " << conversion.workers
            << " workers asked for: the system could not start more threads\n";

    auto image = AssembleNewFont(hangul, ascii, *glyphs, *widths);
    ApplyOverrides(*image, overrides);
    fs::path written;
    if (output == nullptr && overrideDirectory == nullptr) {
        // The dialog's own writer, so that the file is the dialog's.
        auto path =
            WriteNewFontFile(conversion.faceName, hangul, ascii, *glyphs, *widths, directory ? *directory : ".");
        if (!path) return Report(err, path.failure());
        written = *path;
    } else {
        written = output != nullptr ? fs::path(*output)
                                    : fs::path(directory ? *directory : ".") /
                                          NewFontFileName(platform::Cp949ToUtf8(conversion.faceName).value_or(""));
        if (auto failure = WriteFontImage(*image, written)) return Report(err, *failure);
    }

    MakeReport report = Describe(*settings, hangul, ascii, *image, overrides);
    report.written = written;
    out << written.string() << '\n' << ReportText(report);
    if (jsonReport)
        if (auto failure = WriteTextFile(std::move(*jsonReport), ReportJson(report))) return Report(err, *failure);
    return kExitSuccess;
}

}  // namespace

const Command kMakeCommand{
    .name = "make",
    .synopsis =
        "--face NAME [--size 21..27] [--weight normal|bold] [--hangul] [--ascii] [-C DIR | -o FILE.FNT]\n"
        "       [--hinting native|auto|light|none] [--threshold N] [--no-embedded-bitmaps]\n"
        "       [--shift-x N] [--shift-y N] [--override DIR] [--report FILE.json] [--jobs N]",
    .summary = "make a new font file from an installed font",
    .description =
        "Renders the 11,172 Hangul syllables and the 62 letters and digits in the\n"
        "installed font family NAME, as the dialog does, and writes the new font file\n"
        "\"KVFONT(NAME).FNT\" (or FILE.FNT): the base image with the selected ranges\n"
        "replaced (both when neither --hangul nor --ascii is given). The file is the\n"
        "same whatever --jobs is, and without the options below it is the dialog's.\n"
        "\n"
        "Rendering: --hinting chooses the font's own hinting (native, the dialog's),\n"
        "FreeType's autohinter (auto), its light mode (light) or none. --threshold N\n"
        "renders anti-aliased and counts a pixel as ink when its coverage reaches N of\n"
        "255; without it the rendering is monochrome. --no-embedded-bitmaps ignores\n"
        "bitmap strikes inside the font. --shift-x and --shift-y (-8 to 8) move every\n"
        "converted glyph inside its 24 x 24 cell, right and down (negative: left and\n"
        "up), before it is sampled, to line it up with the base font; the width is\n"
        "measured on the moved glyph. 'kvfont compare' shows the choices side by side.\n"
        "\n"
        "Overrides: each file U+XXXX.png in the --override directory (a 24 x 24 image\n"
        "whose dark pixels are ink, as 'kvfont show --export' writes them) replaces the\n"
        "glyph of that code point, any code point; its width is measured as a generated\n"
        "glyph's: the rightmost ink column plus one for a Hangul syllable, plus two for\n"
        "anything else, and a blank image keeps the width. Files whose names begin with\n"
        "'.' are left alone; any other bad file is listed with the reason, and nothing\n"
        "is written.\n"
        "\n"
        "Prints the path written and a report: the face used, which characters it\n"
        "lacked and which face drew them instead, which glyphs have no ink, which touch\n"
        "the edge of their cell (ink in row 23 or column 23, or a width beyond 24) and\n"
        "which were overridden. --report writes the same as JSON.\n",
    .options = kOptions,
    .run = RunMake,
};

}  // namespace typoran::cli
