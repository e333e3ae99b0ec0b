// kvfont make: a new font file from an installed font, as the dialog makes
// it, without a window; and, beyond the dialog, rendered as the user
// chooses, with glyphs overridden by hand and a report in JSON.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConversionOptions.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontFileName.h"
#include "fontimage/FontFileWriters.h"
#include "fontimage/FontImageFile.h"
#include "generation/BatchConversion.h"
#include "generation/CodePointConversion.h"
#include "generation/ConversionRepertoire.h"
#include "generation/ConversionWorkers.h"
#include "generation/FontOptionMaps.h"
#include "generation/GlyphRasterizer.h"
#include "generation/InklessCharacters.h"
#include "io/OutputFile.h"
#include "making/CodePointRange.h"
#include "making/GdiHandles.h"
#include "making/GlyphOverrides.h"
#include "making/InstalledFaces.h"
#include "making/MakeReport.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::array kOptions{
    OptionId::Help,      OptionId::Face,       OptionId::FontFile,
    OptionId::FaceIndex, OptionId::Size,       OptionId::Weight,
    OptionId::Hangul,    OptionId::Ascii,      OptionId::ConvertRange,
    OptionId::Directory, OptionId::FontOutput, OptionId::Jobs,
    OptionId::Hinting,   OptionId::Threshold,  OptionId::NoEmbeddedBitmaps,
    OptionId::PixelSize, OptionId::ShiftX,     OptionId::ShiftY,
    OptionId::BaseFile,  OptionId::Widths,     OptionId::Missing,
    OptionId::Override,  OptionId::Report,     OptionId::AllowSubstitute,
    OptionId::Legible,
};
constexpr int kMaxJobs = 256;

// The description below names them.
static_assert(kMaxShift == 8 && kGlyphSize == 24);

bool InSelectedRange(const RepertoireEntry& entry, bool hangul, bool ascii) {
    return entry.range == ConvertedRange::Hangul ? hangul : ascii;
}

// The code points to convert: the selected ranges of the dialog, then the
// --range ones, each once, in code-point order.
std::vector<CodePoint> ConvertedCodePoints(bool hangul, bool ascii, const std::vector<CodePointRange>& ranges) {
    std::vector<bool> wanted(kCodePointCount, false);
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const RepertoireEntry entry = ConversionRepertoire(k);
        if (InSelectedRange(entry, hangul, ascii)) wanted[entry.codePoint] = true;
    }
    for (const CodePointRange& range : ranges)
        for (std::size_t u = range.first; u <= range.last; ++u) wanted[u] = true;
    std::vector<CodePoint> codePoints;
    for (std::size_t u = 0; u < kCodePointCount; ++u)
        if (wanted[u]) codePoints.push_back(CodePoint(u));
    return codePoints;
}

// The face the conversion draws with, and whether any installed face draws
// one of `converted`: known before the rendering, so that a face that
// draws nothing is refused before the work. Usually the first character
// answers; which characters the face lacks is worked out beside the
// rendering (LackingCharacters).
struct FaceCoverage {
    MakeReport report;
    bool anyDrawn = false;
};

FaceCoverage ResolveFace(const ConversionSettings& settings, bool hangul, bool ascii,
                         const std::vector<CodePoint>& converted) {
    FaceCoverage coverage;
    MakeReport& report = coverage.report;
    report.size = settings.size;
    report.bold = settings.bold;
    report.hangul = hangul;
    report.ascii = ascii;
    report.rendering = settings.conversion.rendering;
    report.shiftX = settings.conversion.glyphShift.x;
    report.shiftY = settings.conversion.glyphShift.y;
    report.converted = int(converted.size());

    const OwnedFont font = ConversionFont(settings.conversion);
    report.resolution = platform::ResolutionOf(font.get());
    // The face as it was typed: the logical font keeps only 31 bytes of it.
    report.resolution.requestedFamily = settings.faceUtf8;
    coverage.anyDrawn = converted.empty() || std::any_of(converted.begin(), converted.end(), [&](CodePoint cp) {
                            return !platform::FamilyDrawing(font.get(), cp).empty();
                        });
    return coverage;
}

// Of `converted`, the characters the face `family` lacks, by the family
// that draws each instead ("" for none), in code-point order.
std::map<std::string, std::vector<CodePoint>> LackingCharacters(const BatchConversion& conversion,
                                                                const std::string& family,
                                                                const std::vector<CodePoint>& converted) {
    const OwnedFont font = ConversionFont(conversion);
    std::map<std::string, std::vector<CodePoint>> lacking;
    for (const CodePoint cp : converted) {
        std::string drawing = platform::FamilyDrawing(font.get(), cp);
        if (drawing != family) lacking[std::move(drawing)].push_back(cp);
    }
    return lacking;
}

// Why the face of `coverage` cannot make a font: no font file behind it, or
// no installed face that draws a single converted character.
std::optional<std::string> UnusableFace(const FaceCoverage& coverage) {
    const std::string& face = coverage.report.resolution.requestedFamily;
    if (coverage.report.resolution.file.empty())
        return "no usable font file was found for the face \"" + face + "\"; 'kvfont faces' lists the installed ones";
    if (!coverage.anyDrawn)
        return "no installed face draws the characters to convert in the face \"" + face +
               "\"; 'kvfont faces' lists the installed ones";
    return std::nullopt;
}

// What reached the file: the glyphs of this run (converted or overridden)
// without ink, touching the edge of their cell, or wider than it.
void DescribeGlyphs(MakeReport& report, const FontImage& image, const std::vector<CodePoint>& converted,
                    const std::vector<GlyphOverride>& overrides) {
    std::vector<bool> fromThisRun(kCodePointCount, false);
    for (const CodePoint cp : converted) fromThisRun[cp] = true;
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
}

// Of `converted` as the dialog's conversion put them into `image`, the
// characters the face has but drew without ink (no ink in the measuring
// area leaves the width 0) although they have ink.
std::vector<CodePoint> DrawnEmpty(const MakeReport& report, const FontImage& image,
                                  const std::vector<CodePoint>& converted) {
    std::vector<bool> lacked(kCodePointCount, false);
    for (const auto& [family, codePoints] : report.lacking)
        for (const CodePoint cp : codePoints) lacked[cp] = true;
    std::vector<CodePoint> empty;
    for (const CodePoint cp : converted)
        if (!lacked[cp] && image.Cell(cp).IsEmpty() && image.Width(cp) == 0 && !DrawsWithoutInk(cp))
            empty.push_back(cp);
    return empty;
}

// What kvfont make does beyond the dialog's conversion.
struct Extension {
    std::vector<CodePointRange> ranges;
    std::unique_ptr<FontImage> start;  // --base, read whole; null: the built-in base image
    std::filesystem::path base;
    bool keepWidths = false;
    std::string missing;  // "base", "fallback" or ""
};

// Reads --range, --base, --widths and --missing.
Expected<Extension> ReadExtension(const ParsedArguments& arguments) {
    Extension extension;
    for (const std::string& text : arguments.Values(OptionId::ConvertRange)) {
        auto range = ParseCodePointRange(text);
        if (!range) return range.failure();
        if (range->first <= 0xDFFF && range->last >= 0xD800)
            return Failure{"--range '" + text + "' holds surrogates (U+D800-U+DFFF), which are no characters"};
        extension.ranges.push_back(*range);
    }
    if (const std::string* widths = arguments.Value(OptionId::Widths)) {
        if (*widths != "keep") return Failure{"--widths takes keep, not '" + *widths + "'"};
        extension.keepWidths = true;
    }
    if (const std::string* missing = arguments.Value(OptionId::Missing)) {
        if (*missing != "base" && *missing != "fallback")
            return Failure{"--missing takes base or fallback, not '" + *missing + "'"};
        extension.missing = *missing;
    }
    if (const std::string* base = arguments.Value(OptionId::BaseFile)) {
        if (base->empty()) return Failure{"--base needs a file name"};
        auto image = ReadFontImageFile(*base);
        if (!image) return image.failure();
        extension.start = std::move(*image);
        extension.base = *base;
    }
    return extension;
}

// Converts `converted` into `image`, a copy of the starting image `start`,
// deciding for each missing character what --missing says, and records it
// in `report`. Returns the number of workers that drew.
int ConvertOnTop(const ConversionSettings& settings, const Extension& extension, const FontImage& start,
                 const std::vector<CodePoint>& converted, MakeReport& report, const std::function<void(int)>& progress,
                 FontImage& image) {
    const BatchConversion& conversion = settings.conversion;

    std::vector<CodePointRequest> requests;
    requests.reserve(converted.size());
    for (const CodePoint cp : converted) requests.push_back({cp, {}});
    const DrawnCodePoints firstDrawing = ConvertCodePoints(conversion, requests, progress);
    const std::vector<DrawnGlyph>& drawn = firstDrawing.glyphs;

    std::vector<bool> lacked(kCodePointCount, false), drawnByNoFace(kCodePointCount, false);
    for (const auto& [family, codePoints] : report.lacking)
        for (const CodePoint cp : codePoints) lacked[cp] = true, drawnByNoFace[cp] = family.empty();
    std::vector<bool> dialogRange(kCodePointCount, false);
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const RepertoireEntry entry = ConversionRepertoire(k);
        if (InSelectedRange(entry, report.hangul, report.ascii)) dialogRange[entry.codePoint] = true;
    }

    // The glyph and width as drawn. Without ink the width is the dialog's
    // (0) in its ranges, and the starting file's elsewhere.
    auto place = [&](CodePoint cp, const DrawnGlyph& glyph) {
        image.Cell(cp) = glyph.cell;
        int width = start.Width(cp);
        if (!extension.keepWidths) {
            if (glyph.rightmostInkColumn >= 0)
                width = WidthFromInk(glyph.rightmostInkColumn,
                                     IsHangulSyllable(cp) ? ConvertedRange::Hangul : ConvertedRange::Ascii);
            else if (dialogRange[cp])
                width = 0;
        }
        image.SetWidth(cp, std::uint8_t(width));
    };

    const OwnedFont font = ConversionFont(conversion);
    std::vector<CodePointRequest> fallbacks;
    std::vector<std::string> fallbackFamilies;
    for (std::size_t i = 0; i < converted.size(); ++i) {
        const CodePoint cp = converted[i];
        const bool empty = !lacked[cp] && drawn[i].rightmostInkColumn < 0 && !DrawsWithoutInk(cp);
        if (empty) report.drawnEmpty.push_back(cp);
        // A character no installed face has would come out as the
        // missing-glyph box: under --missing fallback it keeps the start's.
        const bool noFace = lacked[cp] && drawnByNoFace[cp];
        if (((lacked[cp] || empty) && extension.missing == "base") || (noFace && extension.missing == "fallback")) {
            report.keptFromBase.push_back(cp);
            continue;
        }
        if (empty && extension.missing == "fallback") {
            const std::string family = platform::FallbackFamilyFor(font.get(), cp);
            const auto name = platform::Utf8ToCp949(family);
            if (family.empty() || !name) {
                report.keptFromBase.push_back(cp);  // no other face has it: no blank either
                continue;
            }
            fallbacks.push_back({cp, *name});
            fallbackFamilies.push_back(family);
            continue;
        }
        place(cp, drawn[i]);
    }

    const std::vector<DrawnGlyph> redrawn = ConvertCodePoints(conversion, fallbacks).glyphs;
    for (std::size_t i = 0; i < fallbacks.size(); ++i) {
        const CodePoint cp = fallbacks[i].codePoint;
        if (redrawn[i].rightmostInkColumn < 0) {
            report.keptFromBase.push_back(cp);
            continue;
        }
        place(cp, redrawn[i]);
        report.drawnByFallback[fallbackFamilies[i]].push_back(cp);
    }
    std::sort(report.keptFromBase.begin(), report.keptFromBase.end());
    return firstDrawing.workers;
}

// The font file's first stage (WriteStartingImage) and the copy of the
// starting image that the conversion finishes, made beside the face's
// matching and the drawing, which need neither. A font written straight
// through (a pipe, a device) is created only when its bytes are ready, as
// opening it may wait for a reader.
struct StartedFont {
    std::unique_ptr<FontImage> image;
    std::optional<OutputFile> file;  // null: not created yet
    Expected<> written;
};

// Creates the font output `path` and writes its first stage, `start`.
Expected<> CreateFontOutput(const fs::path& path, const FontImage& start, std::optional<OutputFile>& file) {
    auto created = OutputFile::Create(path);
    if (!created) return created.failure();
    file.emplace(std::move(*created));
    return WriteStartingImage(*file, start);
}

StartedFont StartFont(const fs::path& path, const FontImage& start) {
    StartedFont started;
    started.image = std::make_unique<FontImage>(start);
    if (OutputFile::IsPutInPlace(path)) started.written = CreateFontOutput(path, start, started.file);
    return started;
}

// Runs `task` on a thread of its own, or later on the calling thread when
// the system gives no thread: work that can go on beside the rest.
template <typename Task>
std::future<std::invoke_result_t<Task>> RunAside(Task task) {
    try {
        return std::async(std::launch::async, task);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, task);
    }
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
    auto extension = ReadExtension(arguments);
    if (!extension) return Report(err, extension.failure());
    // Neither range given means both, as the dialog starts; with --range,
    // only what is given.
    const bool anyRange =
        arguments.Has(OptionId::Hangul) || arguments.Has(OptionId::Ascii) || !extension->ranges.empty();
    const bool hangul = arguments.Has(OptionId::Hangul) || !anyRange;
    const bool ascii = arguments.Has(OptionId::Ascii) || !anyRange;
    const BatchConversion& conversion = settings->conversion;
    // The dialog's conversion and writer, unless an option goes beyond it.
    const bool beyondTheDialog = !settings->fontFile.empty() || !extension->ranges.empty() ||
                                 settings->conversion.rendering.pixelSize > 0 || extension->start ||
                                 extension->keepWidths || !extension->missing.empty();

    const std::string* output = arguments.Value(OptionId::FontOutput);
    if (output != nullptr && arguments.Has(OptionId::Directory))
        return Report(err, "make takes -C DIR or -o FILE, not both");
    if (output != nullptr && output->empty()) return Report(err, "-o needs a file name");
    auto directory = ReadOutputDirectory(arguments);
    if (!directory) return Report(err, directory.failure());
    const fs::path fontPath =
        output != nullptr ? fs::path(*output)
                          : *directory / NewFontFileName(platform::Cp949ToUtf8(conversion.faceName).value_or(""));
    std::vector<fs::path> outputs{fontPath};
    const std::string* reportPath = arguments.Value(OptionId::Report);
    if (reportPath != nullptr) {
        if (reportPath->empty()) return Report(err, "--report needs a file name");
        outputs.emplace_back(*reportPath);
    }
    for (const fs::path& path : outputs)
        if (auto done = OutputFile::Check(path); !done) return Report(err, done.failure());
    // The converted font file is an input no output may name. The --base
    // file may be the font output (it was read whole and is replaced
    // atomically), but not the report.
    std::vector<fs::path> inputs;
    if (!settings->fontFile.empty()) inputs.emplace_back(settings->fontFile);
    if (auto done = CheckDistinctFiles(inputs, outputs); !done) return Report(err, done.failure());
    if (extension->start && reportPath != nullptr)
        if (auto done = CheckDistinctFiles(std::vector<fs::path>{extension->base}, std::vector<fs::path>{*reportPath});
            !done)
            return Report(err, done.failure());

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

    const std::vector<CodePoint> converted = ConvertedCodePoints(hangul, ascii, extension->ranges);
    // The dialog's conversion draws from a table of the characters' code
    // page 949 strings, made beside the face's matching.
    auto strings = std::make_unique<CharStringTable>();
    std::future<void> stringsBuilt;
    if (!beyondTheDialog) stringsBuilt = RunAside([table = strings.get()] { BuildCharStringTable(*table); });
    FaceCoverage coverage = ResolveFace(*settings, hangul, ascii, converted);
    if (auto why = UnusableFace(coverage)) return Report(err, *why);
    MakeReport& report = coverage.report;
    report.ranges = extension->ranges;
    report.base = extension->base;
    report.keepWidths = extension->keepWidths;
    report.missingTreatment = extension->missing;
    // A typed name that no installed family has is a mistake more often
    // than a wish for the desktop's substitute.
    if (report.resolution.substitute && !arguments.Has(OptionId::AllowSubstitute)) {
        const auto similar = SimilarNames(settings->faceUtf8, InstalledFaceNames(), 3);
        std::string hint = "'kvfont faces' lists them";
        for (std::size_t i = 0; i < similar.size(); ++i)
            hint = (i == 0 ? "did you mean " : hint + (i + 1 == similar.size() ? " or " : ", ")) + similar[i];
        if (!similar.empty()) hint += "?";
        return Report(err, "no installed face is called '" + settings->faceUtf8 + "'; " + hint +
                               " (--allow-substitute makes it in the desktop's substitute)");
    }

    const FontImage& start = extension->start ? *extension->start : BaseFontImage();
    std::future<StartedFont> startedFont = RunAside([&fontPath, &start] { return StartFont(fontPath, start); });
    auto lacking = RunAside([&conversion, &family = report.resolution.family, &converted] {
        return LackingCharacters(conversion, family, converted);
    });

    auto glyphs = std::make_unique<GlyphBuffer>();
    auto widths = std::make_unique<RenderedWidths>();
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    const int total = beyondTheDialog ? int(converted.size()) : kConvertedEntryCount;
    const auto progress = [&](int done) {
        if (showProgress) err << "\rrendering " << done << " of " << total << " characters" << std::flush;
    };
    int workersUsed = 1;
    if (!beyondTheDialog) {
        stringsBuilt.get();
        workersUsed = ConvertRepertoire(conversion, *strings, *glyphs, *widths, progress).workers;
    }
    report.lacking = lacking.get();
    StartedFont started = startedFont.get();
    if (!started.written) return Report(err, started.written.failure());
    FontImage& image = *started.image;
    if (beyondTheDialog) {
        workersUsed = ConvertOnTop(*settings, *extension, start, converted, report, progress, image);
    } else {
        PatchNewFont(image, hangul, ascii, *glyphs, *widths);
        report.drawnEmpty = DrawnEmpty(report, image, converted);
    }
    if (showProgress) err << "\r" << std::string(48, ' ') << "\r" << std::flush;
    // Fewer than a run asks for only when the system refused threads.
    if (const int asked = WorkersFor(conversion.workers, total); workersUsed < asked)
        err << "kvfont: note: rendered with " << workersUsed << " of the " << asked
            << " workers asked for: the system could not start more threads\n";

    ApplyOverrides(image, overrides);
    DescribeGlyphs(report, image, converted, overrides);
    report.written = fontPath;

    // The font and its report are put in place together, only when both
    // are complete. Without overrides and other options the font's bytes
    // are the dialog's.
    if (!started.file)
        if (auto done = CreateFontOutput(fontPath, start, started.file); !done) return Report(err, done.failure());
    OutputFile& font = *started.file;
    if (auto done = WriteFinishedImage(font, start, image); !done) return Report(err, done.failure());
    std::optional<OutputFile> json;
    if (reportPath != nullptr) {
        auto created = OutputFile::Create(*reportPath);
        if (!created) return Report(err, created.failure());
        json.emplace(std::move(*created));
        if (auto done = json->Write(ReportJson(report)); !done) return Report(err, done.failure());
    }
    std::vector<OutputFile*> files{&font};
    if (json) files.push_back(&*json);
    if (auto done = CommitTogether(files); !done) return Report(err, done.failure());

    // Standard output that carries a file carries nothing else.
    const bool toStandardOutput = std::any_of(outputs.begin(), outputs.end(), IsStandardOutput);
    std::ostream& told = toStandardOutput ? err : out;
    told << fontPath.string() << '\n' << ReportText(report);
    return kExitSuccess;
}

}  // namespace

const Command kMakeCommand{
    .name = "make",
    .synopsis =
        "(--face NAME | --font-file PATH [--face-index N]) [--size 21..27] [--weight normal|bold]\n"
        "       [--hangul] [--ascii] [--range U+XXXX-U+YYYY ...] [-C DIR | -o FILE.FNT]\n"
        "       [--hinting native|auto|light|none] [--threshold N] [--no-embedded-bitmaps] [--pixel-size N]\n"
        "       [--legible] [--shift-x N] [--shift-y N] [--base FILE.FNT] [--widths keep] [--missing base|fallback]\n"
        "       [--override DIR] [--report FILE.json] [--jobs N] [--allow-substitute]",
    .summary = "make a new font file from an installed font or a font file",
    .description =
        "Renders the 11,172 Hangul syllables and the 62 letters and digits in the\n"
        "installed font family NAME, as the dialog does, and writes the new font file\n"
        "\"KVFONT(NAME).FNT\" (or FILE.FNT): the base image with the selected ranges\n"
        "replaced (both when neither --hangul nor --ascii nor --range is given). The\n"
        "file is the same whatever --jobs is, and without the options below it is the\n"
        "dialog's. A NAME that no installed family has is refused, with similar names;\n"
        "--allow-substitute makes it in the desktop's substitute, as the dialog would.\n"
        "\n"
        "Rendering: --hinting chooses the font's own hinting (native, the dialog's),\n"
        "FreeType's autohinter (auto), its light mode (light) or none. --threshold N\n"
        "renders anti-aliased and counts a pixel as ink when its coverage reaches N of\n"
        "255; without it the rendering is monochrome. --no-embedded-bitmaps ignores\n"
        "bitmap strikes inside the font. --pixel-size N scales an outline font to an em\n"
        "of N pixels instead of the cell height rule. --legible draws each glyph as the\n"
        "one-bit cell that best keeps its outline: among the rendering the other options\n"
        "ask for and the outline anti-aliased (native, light, unhinted) and cut at\n"
        "several coverages, the one whose separate strokes and counters match the\n"
        "outline's (as 'kvfont check' counts them), nearest its coverage, its weight\n"
        "then brought to the outline's without joining or splitting strokes; strokes\n"
        "are thinned before they merge. --shift-x and --shift-y (-8 to 8)\n"
        "move every converted glyph inside its 24 x 24 cell, right and down (negative:\n"
        "left and up), before it is sampled, to line it up with the base font; the width\n"
        "is measured on the moved glyph. 'kvfont compare' shows the choices side by side.\n"
        "\n"
        "Beyond the dialog: --font-file converts a font file, installed or not (a\n"
        "TrueType, OpenType or collection file, --face-index choosing the face, or a\n"
        "BDF or PCF bitmap font, drawn from its strike unscaled; KS X 1001 fonts are\n"
        "read through that code), named after its family. --range converts any code\n"
        "points too (repeatable). --base starts from a font file instead of the base\n"
        "image (-o may name it: it is read whole first). --widths keep keeps the\n"
        "starting widths. --missing base keeps the starting glyph of each character the\n"
        "face lacks or draws without ink; --missing fallback draws the latter from a\n"
        "fallback face.\n"
        "\n"
        "Overrides: each file U+XXXX.png in the --override directory (a 24 x 24 image\n"
        "whose dark pixels are ink, as 'kvfont show --export' writes them) replaces the\n"
        "glyph of that code point, any code point; its width is measured as a generated\n"
        "glyph's: the rightmost ink column plus one for a Hangul syllable, plus two for\n"
        "anything else, and a blank image keeps the width. Files whose names begin with\n"
        "'.' are left alone; any other bad file is listed with the reason, and nothing\n"
        "is written.\n"
        "\n"
        "Prints the path written and a report: the face used (and a bitmap font's\n"
        "strike), which characters it lacked and which face drew them instead, which it\n"
        "drew without ink and what --missing did with them, which glyphs have no ink,\n"
        "which touch the edge of their cell (ink in row 23 or column 23, or a width\n"
        "beyond 24) and which were overridden. --report writes the same as JSON.\n",
    .options = kOptions,
    .run = RunMake,
};

}  // namespace typoran::cli
