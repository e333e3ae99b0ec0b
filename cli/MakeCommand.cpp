// kvfont make: a new font file from an installed font, as the dialog makes
// it, without a window.

#include <unistd.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "cli/Commands.h"
#include "fontimage/FontFileWriters.h"
#include "generation/BatchConversion.h"
#include "generation/ConversionRepertoire.h"
#include "generation/FontOptionMaps.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{OptionId::Help,   OptionId::Face,  OptionId::Size,      OptionId::Weight,
                              OptionId::Hangul, OptionId::Ascii, OptionId::Directory, OptionId::Jobs};
constexpr int kMaxJobs = 256;

Expected<int> ParseNumber(const std::string& text, int low, int high, const std::string& what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        return Failure{what + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                       ", not '" + text + "'"};
    return value;
}

// What the conversion drew with, counted over the converted characters.
struct ConversionReport {
    platform::FontResolution resolution;
    std::map<std::string, int> drawnElsewhere;  // family (empty: none) -> characters the face lacked
    int withoutInk = 0;
};

ConversionReport Describe(const BatchConversion& conversion, const RenderedWidths& widths) {
    ConversionReport report;
    HFONT font = CreateFontA(GenerationHeight(conversion.sizeIndex), 0, 0, 0, WeightOf(conversion.weightIndex), 0, 0,
                             0, HANGUL_CHARSET, 0, 0, PROOF_QUALITY, 0, conversion.faceName.c_str());
    report.resolution = platform::ResolutionOf(font);
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const std::string family = platform::FamilyDrawing(font, ConversionRepertoire(k).codePoint);
        if (family != report.resolution.family) ++report.drawnElsewhere[family];
        // Widths start at zero and a measured width is at least 1.
        if (WidthDestination(widths, k) == 0) ++report.withoutInk;
    }
    DeleteObject(font);
    return report;
}

void PrintReport(const ConversionReport& report, std::ostream& out) {
    out << "face: " << report.resolution.family << " (" << report.resolution.file << ")\n";
    if (report.resolution.substitute)
        out << "note: no installed family is named \"" << report.resolution.requestedFamily << "\"; \""
            << report.resolution.family << "\" was used instead\n";
    int lacked = 0;
    for (const auto& [family, count] : report.drawnElsewhere) lacked += count;
    out << "characters the face lacks: " << lacked << " of " << kConvertedEntryCount << "\n";
    for (const auto& [family, count] : report.drawnElsewhere)
        out << "  " << count << (family.empty() ? " drawn by no installed face" : " drawn by " + family) << "\n";
    out << "characters without ink: " << report.withoutInk << "\n";
}

int RunMake(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty())
        return Report(err, "make takes no operands, but was given '" + arguments.operands.front() + "'");
    const std::string* face = arguments.Value(OptionId::Face);
    if (face == nullptr || face->empty()) return Report(err, "make needs --face NAME; 'kvfont faces' lists them");
    const auto faceName = platform::Utf8ToCp949(*face);
    if (!faceName) return Report(err, "the face name '" + *face + "' cannot be written in code page 949");

    const auto size = ParseNumber(arguments.ValueOrDefault(OptionId::Size), SizeHeightMap.front(),
                                  SizeHeightMap.back(), "--size");
    if (!size) return Report(err, size.failure());
    const std::string weight = arguments.ValueOrDefault(OptionId::Weight);
    if (weight != "normal" && weight != "bold")
        return Report(err, "--weight takes normal or bold, not '" + weight + "'");
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const auto jobs =
        arguments.Has(OptionId::Jobs) ? ParseNumber(*arguments.Value(OptionId::Jobs), 1, kMaxJobs, "--jobs") : cores;
    if (!jobs) return Report(err, jobs.failure());
    // Neither range given means both, as the dialog starts.
    const bool hangul = arguments.Has(OptionId::Hangul) || !arguments.Has(OptionId::Ascii);
    const bool ascii = arguments.Has(OptionId::Ascii) || !arguments.Has(OptionId::Hangul);
    const std::string* directory = arguments.Value(OptionId::Directory);
    // A directory that is not there is told before the rendering, not after.
    if (std::error_code error; directory != nullptr && !std::filesystem::is_directory(*directory, error))
        return Report(err, "Cannot write into \"" + *directory + "\": " +
                               (std::filesystem::exists(*directory, error) ? "Not a directory" : "No such file or directory"));

    const BatchConversion conversion{*faceName, *size - SizeHeightMap.front(), weight == "bold" ? 1 : 0, *jobs};
    auto strings = std::make_unique<CharStringTable>();
    auto glyphs = std::make_unique<GlyphBuffer>();
    auto widths = std::make_unique<RenderedWidths>();
    BuildCharStringTable(*strings);
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    ConvertRepertoire(conversion, *strings, *glyphs, *widths, [&](int done) {
        if (showProgress) err << "\rrendering " << done << " of " << kConvertedEntryCount << " characters" << std::flush;
    });
    if (showProgress) err << "\r" << std::string(48, ' ') << "\r" << std::flush;

    auto written = WriteNewFontFile(*faceName, hangul, ascii, *glyphs, *widths, directory ? *directory : ".");
    if (!written) return Report(err, written.failure());
    out << written->string() << '\n';
    PrintReport(Describe(conversion, *widths), out);
    return kExitSuccess;
}

}  // namespace

const Command kMakeCommand{
    .name = "make",
    .synopsis = "--face NAME [--size 21..27] [--weight normal|bold] [--hangul] [--ascii] [-C DIR] [--jobs N]",
    .summary = "make a new font file from an installed font",
    .description =
        "Renders the 11,172 Hangul syllables and the 62 letters and digits in the\n"
        "installed font family NAME, as the dialog does, and writes the new font file\n"
        "\"KVFONT(NAME).FNT\": the base image with the selected ranges replaced (both\n"
        "when neither --hangul nor --ascii is given). Prints the path written, the face\n"
        "that was used, which characters it lacked and which face drew them instead,\n"
        "and how many characters drew no ink. The file is the same whatever --jobs is.\n",
    .options = kOptions,
    .run = RunMake,
};

}  // namespace typoran::cli
