// kvfont show: a picture of a font file, for a person to look at.

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "cli/Commands.h"
#include "cli/TextCommands.h"
#include "codepoints/CodePointRange.h"
#include "codepoints/Utf8.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "io/OutputFile.h"
#include "io/PngImage.h"
#include "sheets/GlyphOverrides.h"
#include "sheets/GlyphSheet.h"

namespace typoran::cli {

namespace {

// The ids settle what a shared name means here: Base is the flag, not BaseFile, Range is the
// --range that is given once and has a default, and Output makes -o the picture. An option that
// RunShow reads must be listed, or the parser refuses it as unknown.
constexpr std::array kOptions{OptionId::Help,  OptionId::Base,   OptionId::Text,   OptionId::Range,
                              OptionId::Scale, OptionId::Output, OptionId::Export, OptionId::TextFrom};

// The description below and the help of --scale name these.
static_assert(kGlyphSize == 24 && kGridColumns == 16);
static_assert(kMinScale == 1 && kMaxScale == 16);

// Works in three stages: check the words and paths, read the font, then write the picture and the
// exported cells. Each failure returns at once with what Report gives, so a mistake in the words
// leaves no output behind.
int RunShow(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    // This comes first because --text-from has rules of its own: the checks below, such as the
    // need for a FILE or --base, are not applied to it.
    if (arguments.Has(OptionId::TextFrom)) return RunShowText(arguments, out, err);
    // Everything the command line says is checked before the font is read.
    const bool base = arguments.Has(OptionId::Base);
    if (arguments.operands.size() > 1)
        return Report(err, "show takes one FILE, but was given '" + arguments.operands[1] + "' too");
    if (base && !arguments.operands.empty()) return Report(err, "show takes a FILE or --base, not both");
    if (!base && arguments.operands.empty()) return Report(err, "show needs a FILE or --base");
    const std::string* text = arguments.Value(OptionId::Text);
    // Has is asked here, not ValueOrDefault, because --range has a default and would otherwise
    // seem to be given every time.
    if (text != nullptr && arguments.Has(OptionId::Range)) return Report(err, "show takes --text or --range, not both");
    const std::string* output = arguments.Value(OptionId::Output);
    const std::string* exportDirectory = arguments.Value(OptionId::Export);
    if (output == nullptr && exportDirectory == nullptr) return Report(err, "show needs -o OUT.png or --export DIR");
    // An empty name can get this far, since the parser accepts "--output=" as a value that was
    // given.
    if (output != nullptr && output->empty()) return Report(err, "-o needs a file name");
    if (exportDirectory != nullptr && exportDirectory->empty()) return Report(err, "--export needs a directory");
    if (exportDirectory != nullptr && text != nullptr) return Report(err, "show exports a --range, not a --text");
    // The default "3" from the option table goes through the same parsing and bounds as a typed
    // value.
    const auto scale = ParseWholeNumber(arguments.ValueOrDefault(OptionId::Scale), kMinScale, kMaxScale, "--scale");
    if (!scale) return Report(err, scale.failure());

    std::vector<CodePoint> codePoints;
    if (text != nullptr) {
        auto decoded = DecodeUtf8(*text);
        if (!decoded) return Report(err, decoded.failure());
        codePoints = std::move(*decoded);
    }
    // Parsed even with --text, where it yields the default range and goes unused: the text sheet
    // does not take it, and --text with --export has been refused above.
    const auto range = ParseCodePointRange(arguments.ValueOrDefault(OptionId::Range));
    if (!range) return Report(err, range.failure());

    if (output != nullptr)
        if (auto done = OutputFile::Check(*output); !done) return Report(err, done.failure());
    // With --base there is no input file to protect, so `inputs` stays empty and the outputs are
    // compared only with one another.
    std::vector<std::filesystem::path> inputs;
    if (!base) inputs.emplace_back(arguments.operands.front());
    // Every file the export would write, when its directory is there: one
    // of them may be the font being shown, or OUT.png (last, so that the
    // message names it).
    std::vector<std::filesystem::path> outputs;
    // A directory that is not there yet holds no file to collide with, so it adds no paths. With
    // the default range U+AC00-U+ACFF an existing one adds 0xACFF - 0xAC00 + 1 = 256.
    if (exportDirectory != nullptr && std::filesystem::is_directory(*exportDirectory))
        for (std::size_t i = 0; i < range->Count(); ++i)
            outputs.push_back(std::filesystem::path(*exportDirectory) /
                              GlyphFileName(static_cast<CodePoint>(range->first + i)));
    if (output != nullptr) outputs.emplace_back(*output);
    // Must run before the font is read and anything is written, so that a clash is refused while
    // the files are still untouched.
    if (auto done = CheckDistinctFiles(inputs, outputs); !done) return Report(err, done.failure());

    // Declared outside the call and kept until the function returns, so that an image placed in it
    // lives as long as `font` is used.
    std::unique_ptr<FontImage> file;
    const auto read = FontOfOperand(arguments, base, file);
    if (!read) return Report(err, read.failure());
    const FontImage& font = **read;

    if (output != nullptr) {
        // The text sheet gets the decoded characters and the grid gets the range; both return a
        // canvas, so the failure check and the writing are shared.
        auto canvas = text != nullptr ? DrawTextSheet(font, codePoints, *scale) : DrawGridSheet(font, *range, *scale);
        if (!canvas) return Report(err, canvas.failure());
        if (auto done = WritePng(*canvas, *output); !done) return Report(err, done.failure());
        // Standard output that carries the picture carries nothing else.
        if (!IsStandardOutput(*output)) out << *output << '\n';
    }
    // Runs after the picture, so a failed drawing or PNG write exports nothing, while a failed
    // export leaves the finished picture in place.
    if (exportDirectory != nullptr) {
        if (auto done = ExportGlyphs(font, *range, *exportDirectory); !done) return Report(err, done.failure());
        out << *exportDirectory << '\n';
    }
    return kExitSuccess;
}

}  // namespace

// The description repeats numbers that the code holds as constants: the 24 pixel cell and the 16
// columns are tied to them by the assertions above, so changing a constant stops the build until
// the text is brought along. With 16 to a row, the default range of 256 code points fills 16 rows.
// `options` refers to the static array above, and RunShow is reached through `run`.
const Command kShowCommand{
    .name = "show",
    .synopsis =
        "(FILE | --base) [--text TEXT | --range RANGE | --text-from PATH ...] [--scale N] [-o OUT.png]\n"
        "       [--export DIR]",
    .summary = "draw a font file into a PNG picture",
    .description =
        "Draws the font file FILE, or the base image, into the PNG file OUT.png and\n"
        "prints its path.\n"
        "\n"
        "With --text, draws TEXT as the player shows it: black on white, each\n"
        "character's glyph at the pen, the pen moving on by the character's width,\n"
        "a new line 24 pixels lower at each line break.\n"
        "\n"
        "Otherwise draws a grid of the code points of RANGE, 16 to a row. Each cell\n"
        "shows the code point at the top left, its width in red at the top right, the\n"
        "glyph, and a red bar under the glyph as long as the width; the glyph's\n"
        "columns past the width are tinted blue-grey.\n"
        "\n"
        "RANGE is U+XXXX-U+YYYY or U+XXXX, with 1 to 4 hex digits.\n"
        "\n"
        "With --export, writes the cell of every code point of RANGE as its own 24 x 24\n"
        "PNG file DIR/U+XXXX.png, ink black on white, and prints DIR; DIR is made when\n"
        "it is missing. Edit a few in any image editor and give DIR to 'kvfont make\n"
        "--override': the edited glyphs come back exactly as drawn. -o may be given\n"
        "too; one of the two is needed.\n"
        "\n"
        "With --text-from (repeatable), reads the text the player would show from each\n"
        "PATH, as 'kvfont check --text-from' does, and draws every text (a title, a\n"
        "name, a line of lyrics) that holds a blank character or one beyond U+FFFF,\n"
        "one a line, as the player draws it: a character beyond U+FFFF as its two\n"
        "surrogate halves. Each such character is given a whole cell (or its advance,\n"
        "when wider), so that a blank shows however narrow it is; that space is\n"
        "tinted red, and a red bar runs under it. Under each line, in the base image,\n"
        "the file it comes from and how many other files show the same text. Prints\n"
        "the path and how many texts it drew; when no text fails, says so and writes\n"
        "nothing.\n",
    .options = kOptions,
    .run = RunShow,
};

}  // namespace typoran::cli
