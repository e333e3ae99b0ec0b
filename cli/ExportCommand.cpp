// kvfont export: a font file as a BDF font, for the bitmap-font editors.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "codepoints/CodePointRange.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "io/OutputFile.h"
#include "sheets/BdfExport.h"

namespace typoran::cli {

namespace {

// These, with the operands, are all that RunExport reads, and Help is not read here. ExportRange
// is the option the synopsis spells --range; make has a separate ConvertRange for its own.
constexpr std::array kOptions{OptionId::Help, OptionId::Base, OptionId::Bdf, OptionId::ExportRange};

// The description below names them.
static_assert(kBdfAscent == 21 && kBdfDescent == 3 && kGlyphSize == 24);

// Works in three stages: the command line is checked, the font is read and turned into BDF text in
// memory, and then the output is created, written and committed. A failure in the first two stages
// returns before the output file is created.
int RunExport(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    // Everything the command line says is checked before the font is read.
    const bool base = arguments.Has(OptionId::Base);
    if (arguments.operands.size() > 1)
        return Report(err, "export takes one FILE, but was given '" + arguments.operands[1] + "' too");
    if (base && !arguments.operands.empty()) return Report(err, "export takes a FILE or --base, not both");
    // Together with the two checks above, this leaves exactly one source: --base with no operand,
    // or one operand without --base. The later operands.front() depends on that.
    if (!base && arguments.operands.empty()) return Report(err, "export needs a FILE or --base");
    const std::string* output = arguments.Value(OptionId::Bdf);
    if (output == nullptr) return Report(err, "export needs --bdf OUT.bdf");
    if (output->empty()) return Report(err, "--bdf needs a file name");
    // Stays empty when no --range is given, which stands for every cell and not for none.
    std::vector<CodePointRange> ranges;
    for (const std::string& text : arguments.Values(OptionId::ExportRange)) {
        auto range = ParseCodePointRange(text);
        if (!range) return Report(err, range.failure());
        ranges.push_back(*range);
    }
    if (auto done = CheckOutputBesideFontOperand(arguments, base, *output); !done) return Report(err, done.failure());

    // Declared out here because `font` may refer to the image it holds, so it has to outlive the
    // call to MakeBdfFont.
    std::unique_ptr<FontImage> file;
    const auto read = FontOfOperand(arguments, base, file);
    if (!read) return Report(err, read.failure());
    const FontImage& font = **read;
    // KVFONT(NanumGothic).FNT is the family NanumGothic.
    std::string family = base ? "Typoran Base" : std::filesystem::path(arguments.operands.front()).stem().string();
    // The prefix is 7 characters and the closing bracket 1, hence the 8. "KVFONT(NanumGothic)" has
    // 19, so substr(7, 11) gives "NanumGothic". The shortest name that passes both tests is
    // "KVFONT()", of 8 characters, so the subtraction cannot wrap; it gives an empty family.
    if (family.starts_with("KVFONT(") && family.ends_with(")")) family = family.substr(7, family.size() - 8);
    const BdfFont bdf = MakeBdfFont(font, ranges, family);

    auto created = OutputFile::Create(*output);
    if (!created) return Report(err, created.failure());
    // A failed write returns before Commit, which is the last step that can fail; the glyph count
    // is told after it, so it is not printed for a font that was not put in place.
    if (auto done = created->Write(bdf.text); !done) return Report(err, done.failure());
    if (auto done = created->Commit(); !done) return Report(err, done.failure());
    // Standard output that carries the font carries nothing else.
    std::ostream& told = IsStandardOutput(*output) ? err : out;
    told << *output << ": " << bdf.glyphs << (bdf.glyphs == 1 ? " glyph\n" : " glyphs\n");
    return kExitSuccess;
}

}  // namespace

const Command kExportCommand{
    .name = "export",
    .synopsis = "(FILE | --base) --bdf OUT.bdf [--range RANGE ...]",
    .summary = "write a font file as a BDF font, for bitmap-font editors",
    .description =
        "Writes the glyphs of the font file FILE, or of the base image, as the BDF\n"
        "font OUT.bdf and prints its path and how many glyphs it holds: every cell,\n"
        "or only those of the --range ranges (repeatable; RANGE is U+XXXX-U+YYYY or\n"
        "U+XXXX). A cell without ink is a blank glyph with an empty box, but for the\n"
        "code points no face draws (unassigned, controls, noncharacters), which are\n"
        "left out; so are the surrogates U+D800-U+DFFF, which are no characters.\n"
        "\n"
        "The font has one strike of 24 pixels, ascent 21 and descent 3 (the base\n"
        "font's letters stand on row 20), charset ISO10646-1: each glyph's ENCODING\n"
        "is its code point, its bitmap the box around its ink placed where the ink\n"
        "lies in the 24 x 24 cell, its DWIDTH the font file's advance width. FontForge\n"
        "opens it, bdftopcf turns it into a PCF font, and 'kvfont make --font-file\n"
        "OUT.bdf --base FILE --range RANGE' reads it back: unedited, into the same\n"
        "bytes; edited, with each glyph as drawn and each DWIDTH as its width.\n",
    .options = kOptions,
    .run = RunExport,
};

}  // namespace typoran::cli
