// kvfont make: a new font file from an installed font, drawn legible and
// with every missing character drawn from a fallback face, or, with
// --as-dialog, as the dialog makes it, without a window; and, beyond the
// dialog, rendered as the user chooses, with glyphs overridden by hand and
// a report in JSON.

#include "cli/MakeCommand.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "cli/CommandRequest.h"
#include "cli/Commands.h"
#include "cli/ConversionOptions.h"
#include "cli/TextCommands.h"
#include "codepoints/CodePointRange.h"
#include "faces/InstalledFaces.h"
#include "fontimage/FontFileName.h"
#include "fontimage/FontImageFile.h"
#include "io/OutputFile.h"
#include "making/FontFileWriter.h"
#include "making/MakeFont.h"
#include "making/MakeReport.h"
#include "sheets/GlyphOverrides.h"

namespace typoran::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::array kOptions{
    OptionId::Help,        OptionId::Face,         OptionId::FontFile,
    OptionId::FaceIndex,   OptionId::Size,         OptionId::Weight,
    OptionId::Hangul,      OptionId::Ascii,        OptionId::ConvertRange,
    OptionId::Directory,   OptionId::FontOutput,   OptionId::Jobs,
    OptionId::Hinting,     OptionId::Threshold,    OptionId::NoEmbeddedBitmaps,
    OptionId::PixelSize,   OptionId::ShiftX,       OptionId::ShiftY,
    OptionId::BaseFile,    OptionId::Widths,       OptionId::Missing,
    OptionId::Override,    OptionId::Report,       OptionId::AllowSubstitute,
    OptionId::CharsFrom,   OptionId::DigitsEqual,  OptionId::FallbackFace,
    OptionId::Legible,     OptionId::HangulShiftX, OptionId::HangulShiftY,
    OptionId::AsciiShiftX, OptionId::AsciiShiftY,  OptionId::RangeShift,
    OptionId::Plain,       OptionId::AsDialog,
};
// Bounds the number typed after --jobs; the default, taken from the machine's core count, is not
// measured against it.
constexpr int kMaxJobs = 256;

// The description below names them.
static_assert(kMaxShift == 8 && kGlyphSize == 24);

// With the Fixed rule, a fixedWidth of 0 stands for the widest measured width of the converted
// glyphs. It can serve as that mark because fixed:N starts at 1.
struct WidthsChoice {
    WidthsRule rule = WidthsRule::Measured;
    int fixedWidth = 0;
};

// Reads the value of --widths: keep, fixed or fixed:N.
Expected<WidthsChoice> ReadWidthsRule(const std::string& text) {
    if (text == "keep") return WidthsChoice{WidthsRule::Keep, 0};
    if (text == "fixed") return WidthsChoice{WidthsRule::Fixed, 0};
    if (text.starts_with("fixed:")) {
        // "fixed:12" leaves "12" after the 6 characters of the prefix and gives {Fixed, 12}. The
        // bounds are 1 and the cell's 24 columns, so "fixed:0" is refused and is not taken for
        // plain "fixed".
        auto width = ParseWholeNumber(text.substr(6), 1, kGlyphSize, "--widths fixed:N");
        if (!width) return width.failure();
        return WidthsChoice{WidthsRule::Fixed, *width};
    }
    return Failure{"--widths takes keep, fixed or fixed:N, not '" + text + "'"};
}

// Refuses a --fallback-face that no installed family is called, naming
// similar ones: a substitute would quietly draw in another face.
Expected<> CheckFallbackFaces(const std::vector<std::string>& faces) {
    // The installed families are listed only when there is a name to look up.
    if (faces.empty()) return {};
    const std::vector<std::string> installed = InstalledFaceNames();
    for (const std::string& face : faces) {
        // The match is exact, letter case included. The first name not found ends the check, so
        // later ones are not reported in the same run.
        if (std::find(installed.begin(), installed.end(), face) != installed.end()) continue;
        return Failure{"--fallback-face: no installed face is called '" + face + "'; " + SimilarNamesHint(face)};
    }
    return {};
}

// Reads --base, --widths and --missing into `request`; the --base image,
// read whole, goes to `base`, which the request points at.
Expected<> ReadExtension(const ParsedArguments& arguments, MakeRequest& request, std::unique_ptr<FontImage>& base) {
    // Without --widths the request keeps the rule and width it already has.
    if (const std::string* widths = arguments.Value(OptionId::Widths)) {
        auto rule = ReadWidthsRule(*widths);
        if (!rule) return rule.failure();
        request.widths = rule->rule;
        request.fixedWidth = rule->fixedWidth;
    }
    request.digitsEqual = arguments.Has(OptionId::DigitsEqual);
    // A missing character is drawn from a fallback face unless told
    // otherwise; --as-dialog keeps what the desktop draws, as the dialog.
    const std::string missing = arguments.Has(OptionId::Missing) || !arguments.Has(OptionId::AsDialog)
                                    ? arguments.ValueOrDefault(OptionId::Missing)
                                    : "as-drawn";
    // `missing` is the value given, or --as-dialog's as-drawn, or the option's default; an
    // explicit --missing therefore wins over --as-dialog. Checking the spelling here lets the last
    // branch of the mapping below mean "fallback" and nothing else.
    if (missing != "fallback" && missing != "base" && missing != "as-drawn")
        return Failure{"--missing takes fallback, base or as-drawn, not '" + missing + "'"};
    request.missing = missing == "base"       ? MissingRule::Base
                      : missing == "as-drawn" ? MissingRule::AsDrawn
                                              : MissingRule::Fallback;
    request.fallbackFaces = arguments.Values(OptionId::FallbackFace);
    // This also refuses --fallback-face with --as-dialog when no --missing is given, since
    // `missing` is then "as-drawn". Adding --missing fallback makes that pair acceptable.
    if (!request.fallbackFaces.empty() && request.missing != MissingRule::Fallback)
        return Failure{"--fallback-face chooses the faces of --missing fallback, not of --missing " + missing};
    TYPORAN_TRY(CheckFallbackFaces(request.fallbackFaces));
    if (const std::string* file = arguments.Value(OptionId::BaseFile)) {
        if (file->empty()) return Failure{"--base needs a file name"};
        auto image = ReadFontImageFile(*file);
        if (!image) return image.failure();
        // `base` owns the image and the request borrows a plain pointer to it, so the owner has to
        // live as long as the request is used. Moving the owner is fine, because the image itself
        // stays where it is on the heap.
        base = std::move(*image);
        request.base = base.get();
        // The path is kept beside the image so that ReadMakeInvocation can check that the report
        // does not name the same file.
        request.baseFile = *file;
    }
    return {};
}

// Reads the glyphs of --override into `request`. Every bad image is told,
// one a line, and the run fails.
Expected<> ReadOverrides(const ParsedArguments& arguments, MakeRequest& request, std::ostream& err) {
    const std::string* directory = arguments.Value(OptionId::Override);
    // Without --override the request's glyphs are left as they are.
    if (directory == nullptr) return {};
    auto read = ReadGlyphOverrides(*directory);
    if (!read) return read.failure();
    // There are two kinds of failure. A directory that cannot be read fails above with one reason;
    // bad entries are gathered and told here one by one, so that the user can correct them all
    // before the next run. The failure returned afterwards gives just their number.
    for (const OverrideProblem& problem : read->problems) Report(err, problem.file.string() + ": " + problem.reason);
    if (!read->problems.empty())
        return Failure{std::to_string(read->problems.size()) + " of the files in \"" + *directory +
                       "\" cannot be used; nothing was written"};
    // Reached only when there was no problem at all, so a partly usable directory does not replace
    // some glyphs and skip others.
    request.overrides = std::move(read->glyphs);
    return {};
}

// The empty list says that no glyph was drawn elsewhere, so this run renders them itself.
int RunMake(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    return RunMakeCommand(arguments, out, err, {});
}

// The report as --report writes it.
int MakeValue(const ParsedArguments& arguments, std::string& json, std::ostream& err) {
    // Takes the same path as RunMake up to the finished report, then gives it as JSON where
    // RunMakeCommand prints lines. The font file is written here too, and on a failure `json` is
    // left as it was.
    const auto report = MakeFontFile(arguments, err, {});
    if (!report) return Report(err, report.failure());
    json = ReportJson(*report);
    return kExitSuccess;
}

}  // namespace

// Gathers the ranges first and decides about the Hangul and ASCII sets last, because their default
// depends on whether anything else was selected.
Expected<CodePointSelection> ReadCodePointSelection(const ParsedArguments& arguments, std::ostream& err) {
    CodePointSelection selection;
    for (const std::string& text : arguments.Values(OptionId::ConvertRange)) {
        auto range = ParseCodePointRange(text);
        if (!range) return range.failure();
        // The usual overlap test: a range touches the surrogates when it starts at or before their
        // end and ends at or after their start. U+D700-U+D900 is refused, and so is U+0000-U+FFFF,
        // which holds them all; U+E000-U+E0FF starts past U+DFFF and passes. A range that overlaps
        // is refused whole and is not trimmed.
        if (range->first <= 0xDFFF && range->last >= 0xD800)
            return Failure{"--range '" + text + "' holds surrogates (U+D800-U+DFFF), which are no characters"};
        selection.ranges.push_back(*range);
    }
    // Has to run before `anyRange` is worked out, so that any ranges it adds to the selection
    // count as something asked for.
    TYPORAN_TRY(ReadCharsFrom(arguments, selection, err));
    // Neither range given means both, as the dialog starts; with --range,
    // only what is given.
    const bool anyRange =
        arguments.Has(OptionId::Hangul) || arguments.Has(OptionId::Ascii) || !selection.ranges.empty();
    // With no selecting option both sets are on. With --ascii alone `anyRange` is true, so Hangul
    // is off and ASCII on; with --range alone both are off and just the range is converted.
    selection.hangul = arguments.Has(OptionId::Hangul) || !anyRange;
    selection.ascii = arguments.Has(OptionId::Ascii) || !anyRange;
    return selection;
}

// Reads a JSON request into the same form as a parsed command line. Unlike the command line, where
// choosing nothing means both sets, a request that chooses nothing is refused.
Expected<ParsedArguments> ReadMakeRequest(std::string_view json) {
    auto arguments = ReadRequest(kMakeCommand, json);
    if (!arguments) return arguments.failure();
    // Presence is what counts here: ConvertRange and CharsFrom are looked up as options, and their
    // values are not parsed until ReadCodePointSelection.
    const bool hangul = arguments->Has(OptionId::Hangul), ascii = arguments->Has(OptionId::Ascii);
    const bool others = arguments->Has(OptionId::ConvertRange) || arguments->Has(OptionId::CharsFrom);
    if (!hangul && !ascii && !others)
        return Failure{"nothing to convert: choose the Hangul syllables, the letters and digits or a range"};
    // Both and nothing else is what make converts when told nothing.
    if (hangul && ascii && !others) {
        // ReadCodePointSelection turns both sets back on when it finds no selection, so the
        // conversion is unchanged and the arguments match those of a bare command. This holds only
        // without `others`: beside a range, erasing the two would leave just the range selected.
        arguments->options.erase(OptionId::Hangul);
        arguments->options.erase(OptionId::Ascii);
    }
    return arguments;
}

// Turns the arguments into a complete request, its output paths and the base image it borrows. The
// order matters: the conversion options come first because they supply the face that the default
// file name is built from, and the output paths are settled before they can be compared with the
// inputs. Each step returns its failure at once, so the first problem is the one told.
Expected<MakeInvocation> ReadMakeInvocation(const ParsedArguments& arguments, std::ostream& err) {
    // Everything the command line says is checked before the rendering.
    if (!arguments.operands.empty())
        return Failure{"make takes no operands, but was given '" + arguments.operands.front() + "'"};
    MakeInvocation invocation;
    auto settings = ReadConversionOptions(arguments, "make");
    if (!settings) return settings.failure();
    invocation.settings = std::move(*settings);
    // A reference into `invocation`, so what the steps below fill in lands in the value that is
    // returned.
    MakeRequest& request = invocation.settings.request;
    // hardware_concurrency may give 0 when the number is not known; max turns that into one
    // worker.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // Both branches end up as an Expected, so the default passes through the same failure check as
    // a number the user typed.
    const auto jobs = arguments.Has(OptionId::Jobs)
                          ? ParseWholeNumber(*arguments.Value(OptionId::Jobs), 1, kMaxJobs, "--jobs")
                          : cores;
    if (!jobs) return jobs.failure();
    request.workers = *jobs;
    auto selection = ReadCodePointSelection(arguments, err);
    if (!selection) return selection.failure();
    request.codePoints = std::move(*selection);
    // The image goes into `invocation` itself, beside the request that points at it, so that the
    // two travel together.
    TYPORAN_TRY(ReadExtension(arguments, request, invocation.base));

    const std::string* output = arguments.Value(OptionId::FontOutput);
    if (output != nullptr && arguments.Has(OptionId::Directory))
        return Failure{"make takes -C DIR or -o FILE, not both"};
    if (output != nullptr && output->empty()) return Failure{"-o needs a file name"};
    // Read even when -o is given, though the path is then taken from -o alone.
    auto directory = ReadOutputDirectory(arguments);
    if (!directory) return directory.failure();
    // For the face NanumGothic the default is KVFONT(NanumGothic).FNT in that directory. With
    // --font-file the face is the family of the added file, so the name follows the family and not
    // the path typed.
    invocation.fontPath = output != nullptr ? fs::path(*output) : *directory / NewFontFileName(request.face);
    invocation.outputs = {invocation.fontPath};
    const std::string* reportPath = arguments.Value(OptionId::Report);
    if (reportPath != nullptr) {
        if (reportPath->empty()) return Failure{"--report needs a file name"};
        invocation.reportPath = fs::path(*reportPath);
        invocation.outputs.emplace_back(*reportPath);
    }
    // Asked of each output now, so that one that cannot be used is refused before the time is
    // spent on rendering.
    for (const fs::path& path : invocation.outputs) TYPORAN_TRY(OutputFile::Check(path));
    // The converted font file is an input no output may name. The --base
    // file may be the font output (it was read whole and is replaced
    // atomically), but not the report.
    std::vector<fs::path> inputs;
    if (!invocation.settings.fontFile.empty()) inputs.emplace_back(invocation.settings.fontFile);
    TYPORAN_TRY(CheckDistinctFiles(inputs, invocation.outputs));
    // A check of its own because adding the base file to `inputs` would also refuse an -o that
    // names it. Without --base there is nothing to compare.
    if (invocation.base && reportPath != nullptr)
        TYPORAN_TRY(CheckDistinctFiles(std::vector<fs::path>{request.baseFile}, std::vector<fs::path>{*reportPath}));
    // Left until the paths have been accepted, since this reads the override images and may print
    // a line for each bad one.
    TYPORAN_TRY(ReadOverrides(arguments, request, err));
    // The face check is asked for whether or not --allow-substitute is given; that option is
    // passed beside it and does not switch it off here.
    request.checkFace = true;
    request.allowSubstitute = arguments.Has(OptionId::AllowSubstitute);
    request.countLegibility = true;
    // request.base stays valid in the returned value, because moving the unique_ptr does not move
    // the image it owns.
    return invocation;
}

// Does the whole job for both the printed and the JSON form: reads the invocation, sets up the
// hooks, and hands WriteFontFile a callback that renders the font and builds the report. The
// callback leaves its result in `made`, from which the report is returned once the files are in
// place. `drawn` is borrowed, so the caller's glyphs have to last until this returns.
Expected<MakeReport> MakeFontFile(const ParsedArguments& arguments, std::ostream& err,
                                  std::span<const DrawnGlyph> drawn) {
    // Has to stay alive to the end of the function: the three references below point into it, and
    // it also holds the base image and the hold that keeps a --font-file added for this process.
    auto invocation = ReadMakeInvocation(arguments, err);
    if (!invocation) return invocation.failure();
    const MakeRequest& request = invocation->settings.request;
    const fs::path& fontPath = invocation->fontPath;
    const std::optional<fs::path>& reportPath = invocation->reportPath;

    // The counter rewrites one line with carriage returns, which suits a terminal but would
    // clutter a log, so it is shown only when standard error is a terminal.
    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    MakeHooks hooks;
    hooks.drawn = drawn;
    if (showProgress)
        hooks.progress = [&err](int done, int total) {
            err << "\rrendering " << done << " of " << total << " characters" << std::flush;
        };
    // The font and its report are put in place together, only when both
    // are complete. With --as-dialog and no other option the font's bytes
    // are the dialog's.
    std::optional<MadeFont> made;
    // `made` lives outside the callback because the FinishedFont returned from it carries a bare
    // pointer to the image, which must still exist while WriteFontFile writes it. A rendering
    // failure is passed back as the callback's own result and leaves `made` empty.
    const auto finish = [&]() -> Expected<FinishedFont> {
        auto result = MakeFont(request, hooks);
        if (!result) return result.failure();
        made.emplace(std::move(*result));
        // Blanks the progress line before anything else is printed there. Its fixed words take 25
        // columns and two counts of at most 10 digits take 20 more, so 48 spaces cover any count
        // an int can hold; 11234 of 11234 takes 35.
        if (showProgress) err << "\r" << std::string(48, ' ') << "\r" << std::flush;
        // Fewer than a run asks for only when the system refused threads
        // or the memory they draw with.
        if (made->workers < made->workersAsked)
            err << "kvfont: note: rendered with " << made->workers << " of the " << made->workersAsked
                << " workers asked for: the system could not start more threads or give them memory\n";
        // Set before the report is turned into JSON below, and read again by RunMakeCommand, which
        // prints the path from it.
        made->report.written = fontPath;
        FinishedFont finished{made->image.get(), {}};
        // The report is built here because what it tells is known only after the rendering;
        // handing it over with the font is what lets both be put in place together.
        if (reportPath) finished.alongside.push_back({*reportPath, ReportJson(made->report)});
        return finished;
    };
    // A run of one worker, or of glyphs drawn elsewhere, starts no thread.
    const bool aside = request.workers > 1 && drawn.empty();
    // A failure returns here, before `made` is read. The next line relies on `finish` having run
    // and filled it, so a success without calling it would break this function.
    TYPORAN_TRY(WriteFontFile(fontPath, StartOf(request), finish, {}, aside));
    return std::move(made->report);
}

// Prints only after the files are written, so a path on the output means that the font is there.
// Refusals and failures go to `err` through Report.
int RunMakeCommand(const ParsedArguments& arguments, std::ostream& out, std::ostream& err,
                   std::span<const DrawnGlyph> drawn) {
    const auto report = MakeFontFile(arguments, err, drawn);
    if (!report) return Report(err, report.failure());
    // Standard output that carries a file carries nothing else.
    const bool toStandardOutput =
        IsStandardOutput(report->written) ||
        (arguments.Has(OptionId::Report) && IsStandardOutput(*arguments.Value(OptionId::Report)));
    // One of the two files going to standard output is enough to move the whole summary to `err`;
    // otherwise its lines would be mixed into the font or the JSON.
    std::ostream& told = toStandardOutput ? err : out;
    // The report names faces as their font files name them: shown as
    // harmlessly as Report shows a message.
    told << report->written.string() << '\n' << PrintableLines(ReportText(*report));
    return kExitSuccess;
}

// Also handed to ReadRequest, so a JSON request is read against this same command. The
// static_assert above ties the text to the shift of 8 and the cell of 24; the other figures and
// defaults in it, such as the widths 1 to 24 and --missing fallback, repeat what the readers above
// do and have to be changed along with them.
const Command kMakeCommand{
    .name = "make",
    .synopsis =
        "(--face NAME | --font-file PATH [--face-index N]) [--size 21..27] [--weight normal|bold]\n"
        "       [--hangul] [--ascii] [--range U+XXXX-U+YYYY ...] [--chars-from PATH ...] [-C DIR | -o FILE.FNT]\n"
        "       [--hinting native|auto|light|none] [--threshold N] [--no-embedded-bitmaps] [--pixel-size N]\n"
        "       [--legible | --plain] [--as-dialog] [--shift-x N] [--shift-y N] [--hangul-shift-x N] [--hangul-shift-y "
        "N]\n"
        "       [--ascii-shift-x N] [--ascii-shift-y N] [--range-shift U+XXXX-U+YYYY:DX,DY ...]\n"
        "       [--base FILE.FNT] [--widths keep|fixed|fixed:N] [--digits-equal]\n"
        "       [--missing fallback|base|as-drawn] [--fallback-face NAME ...] [--override DIR]\n"
        "       [--report FILE.json]\n"
        "       [--jobs N] [--allow-substitute]",
    .summary = "make a new font file from an installed font or a font file",
    .description =
        "Renders the 11,172 Hangul syllables and the 62 letters and digits in the\n"
        "installed font family NAME and writes the new font file\n"
        "\"KVFONT(NAME).FNT\" (or FILE.FNT): the base image with the selected ranges\n"
        "replaced (both when none of --hangul, --ascii, --range and --chars-from is\n"
        "given). The file is the same whatever --jobs is. By default each glyph is\n"
        "drawn legible (--legible) and a character the face lacks or draws empty is\n"
        "drawn from a fallback face (--missing fallback); --as-dialog makes the\n"
        "dialog's file instead, byte for byte without the options below, and with\n"
        "them what they make from the dialog's. A NAME that no installed family has is refused,\n"
        "with similar names; --allow-substitute makes it in the desktop's substitute,\n"
        "as the dialog would.\n"
        "\n"
        "Rendering: --hinting chooses the font's own hinting (native, the dialog's),\n"
        "FreeType's autohinter (auto), its light mode (light) or none. --threshold N\n"
        "renders anti-aliased and counts a pixel as ink when its coverage reaches N of\n"
        "255; without it the rendering is monochrome. --no-embedded-bitmaps ignores\n"
        "bitmap strikes inside the font. --pixel-size N scales an outline font to an em\n"
        "of N pixels instead of the cell height rule. --legible, the default, draws each\n"
        "glyph as the one-bit cell that best keeps its outline: among the rendering the other options\n"
        "ask for and the outline anti-aliased (native, light, unhinted) and cut at\n"
        "several coverages, the one whose separate strokes and counters match the\n"
        "outline's (as 'kvfont check' counts them), nearest its coverage, its weight\n"
        "then brought to the outline's without joining or splitting strokes; strokes\n"
        "are thinned before they merge. A glyph whose outline reaches above or below the\n"
        "rows of its cell that are kept (at --size 25 to 27, or moved by --shift-y) is\n"
        "first moved into them by whole pixels, and squeezed vertically only when no such\n"
        "move fits it. --plain (or --as-dialog) draws the rendering the\n"
        "other options ask for alone, as the dialog does. A bitmap font's strikes are\n"
        "taken pixel for pixel either way. --shift-x and --shift-y (-8 to 8)\n"
        "move every converted glyph inside its 24 x 24 cell, right and down (negative:\n"
        "left and up), before it is sampled, to line it up with the base font; the width\n"
        "is measured on the moved glyph. Each range may be moved on its own instead:\n"
        "--hangul-shift-x and --hangul-shift-y move the Hangul syllables,\n"
        "--ascii-shift-x and --ascii-shift-y the letters and digits (an axis not given\n"
        "takes --shift-x's or --shift-y's), and --range-shift U+XXXX-U+YYYY:DX,DY\n"
        "(repeatable) the converted characters of that range, DX right and DY down; of\n"
        "these, the last that holds a character wins. 'kvfont compare' shows the\n"
        "choices side by side.\n"
        "\n"
        "Beyond the dialog: --font-file converts a font file, installed or not (a\n"
        "TrueType, OpenType or collection file, --face-index choosing the face, or a\n"
        "BDF or PCF bitmap font, drawn from its strike unscaled; KS X 1001 fonts are\n"
        "read through that code), named after its family. A bitmap font's glyphs take\n"
        "its own advances for their widths (a BDF's DWIDTH, a PCF's metrics), and a\n"
        "glyph it holds without ink is a blank, not a missing character. --range\n"
        "converts any code points too (repeatable). --chars-from converts every\n"
        "character the player shows from PATH (repeatable; read as 'kvfont check\n"
        "--text-from' reads it), but no blank, control or format character. --base\n"
        "starts from a font file instead of the base image (-o may name it: it is read\n"
        "whole first).\n"
        "\n"
        "Widths: --widths keep keeps the starting widths; --widths fixed:N gives every\n"
        "converted glyph the width N (1 to 24), --widths fixed the widest of their\n"
        "measured widths, for monowidth Hangul. --digits-equal gives the ten digits\n"
        "one width, the widest of theirs. Without --widths, a glyph's width is\n"
        "measured on its ink (the rightmost ink column plus one for a Hangul syllable,\n"
        "plus two for anything else), and a bitmap font's glyph's is its advance;\n"
        "--shift-x moves either.\n"
        "\n"
        "Missing characters are those the face lacks, which the desktop draws from its\n"
        "own fallback face (or as the face's missing-glyph box when no installed face\n"
        "has them), and those it draws without ink. --missing as-drawn (the dialog's\n"
        "way, and --as-dialog's) keeps what the desktop draws: the fallback face's\n"
        "glyph, the missing-glyph box or a blank. --missing base keeps the starting\n"
        "glyph and width of each. --missing fallback, the default, draws each from the first of the\n"
        "--fallback-face families (repeatable, tried in order, each an installed\n"
        "family) that draws it with ink (a face that has it as an empty glyph is\n"
        "passed over), else from the desktop's own fallback face; one that no other\n"
        "installed face has, or that the face drawing it leaves without ink in the\n"
        "cell, keeps the starting glyph and width. The report names the face that drew\n"
        "each character the face lacks, and which missing characters kept the starting\n"
        "glyph and why. A code point Unicode leaves unassigned, a control or a\n"
        "noncharacter that the face lacks is drawn by no other face: it keeps the\n"
        "starting glyph and width, and the report lists it as skipped.\n"
        "\n"
        "Overrides: each file U+XXXX.png in the --override directory (a 24 x 24 image\n"
        "laid on white, whose dark pixels, grey below 128 of 255, are ink and whose\n"
        "transparent ones are paper, as 'kvfont show --export' writes them) replaces\n"
        "the glyph of that code point, any code point; its width is measured as a\n"
        "generated glyph's: the rightmost ink column plus one for a Hangul syllable,\n"
        "plus two for anything else, and a blank image keeps the width; or, given in\n"
        "the directory's file widths.txt by a line \"U+XXXX N\" (N from 0 to 255, one\n"
        "line for each picture whose width is given), that width. Files whose names\n"
        "begin with '.' are left alone; any other bad file or line is listed with the\n"
        "reason, and nothing is written.\n"
        "\n"
        "Prints the path written and a report: first, when any converted character is\n"
        "missing, a warning line of how many and where their glyphs came from; the face used (and a bitmap font's\n"
        "strike); which characters it lacked and which face drew each into the file;\n"
        "which it drew without ink; which missing characters --missing kept from the\n"
        "starting file, and why, and which a fallback face drew; which glyphs have no\n"
        "ink, which touch the edge of their cell (ink in row 23 or column 23, or a\n"
        "width beyond 24) and which were overridden; and how many converted glyphs\n"
        "lost their outline's structure, as 'kvfont check' judges it: strokes merged\n"
        "(fewer ink pieces than the outline) and counters closed (fewer holes),\n"
        "counted on every 11th syllable, every letter and digit and every 11th other\n"
        "character, and estimated for the whole, with a note suggesting --legible\n"
        "when they are 5 % or more of those judged and it was not used. --report writes the same as JSON.\n",
    .options = kOptions,
    .run = RunMake,
    .runForValue = MakeValue,
};

}  // namespace typoran::cli
