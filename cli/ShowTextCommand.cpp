// kvfont show FILE --text-from PATH... -o OUT.png: the texts of a music
// library that the font cannot show whole, drawn as the player draws them.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/TextCommands.h"
#include "codepoints/Utf8.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "io/OutputFile.h"
#include "io/PngImage.h"
#include "librarytext/TextCheck.h"
#include "sheets/GlyphSheet.h"

namespace typoran::cli {

namespace {

// `text` as the player reads it, in UTF-16 code units: a character above
// U+FFFF is two surrogates, each drawn from its own (empty) cell. The
// failing characters are marked, both halves of a pair.
MarkedLine Marked(const FontImage& font, const std::u32string& text) {
    // The result holds one mark for each code unit in `text`, in the same order, so every branch
    // below has to add to both vectors by the same amount.
    MarkedLine line;
    for (const char32_t c : text) {
        const bool failing = IsFailing(SourceOf(font, c));
        if (c > 0xFFFF) {
            // For U+1F600 the offset is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten
            // bits, 0x200, give 0xDE00.
            const char32_t offset = c - 0x10000;
            line.text.push_back(static_cast<CodePoint>(0xD800 + (offset >> 10)));
            line.text.push_back(static_cast<CodePoint>(0xDC00 + (offset & 0x3FF)));
            line.marked.insert(line.marked.end(), 2, failing);
        } else {
            line.text.push_back(static_cast<CodePoint>(c));
            line.marked.push_back(failing);
        }
    }
    return line;
}

// What the label under a text says: the file it comes from, and how many
// other files show the same text. Characters the base image has no cell
// for (above U+FFFF) are left out.
std::vector<CodePoint> Label(const std::filesystem::path& file, std::size_t others) {
    std::string text = ShownPathText(file);
    if (others > 0) text += " and " + std::to_string(others) + (others == 1 ? " more file" : " more files");
    std::vector<CodePoint> label;
    for (const char32_t c : Utf8Characters(text))
        if (c <= 0xFFFF) label.push_back(static_cast<CodePoint>(c));
    return label;
}

}  // namespace

int RunShowText(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    const bool base = arguments.Has(OptionId::Base);
    if (arguments.operands.size() > 1)
        return Report(err, "show takes one FILE, but was given '" + arguments.operands[1] + "' too");
    if (base && !arguments.operands.empty()) return Report(err, "show takes a FILE or --base, not both");
    if (!base && arguments.operands.empty()) return Report(err, "show needs a FILE or --base");
    if (arguments.Has(OptionId::Text) || arguments.Has(OptionId::Range) || arguments.Has(OptionId::Export))
        return Report(err, "show --text-from takes neither --text nor --range nor --export");
    for (const std::string& path : arguments.Values(OptionId::TextFrom))
        if (path.empty()) return Report(err, "--text-from needs a file or folder name");
    const std::string* output = arguments.Value(OptionId::Output);
    if (output == nullptr) return Report(err, "show --text-from needs -o OUT.png");
    if (output->empty()) return Report(err, "-o needs a file name");
    const auto scale = ParseWholeNumber(arguments.ValueOrDefault(OptionId::Scale), kMinScale, kMaxScale, "--scale");
    if (!scale) return Report(err, scale.failure());
    if (auto done = CheckOutputBesideFontOperand(arguments, base, *output); !done) return Report(err, done.failure());

    std::unique_ptr<FontImage> file;
    const auto read = FontOfOperand(arguments, base, file);
    if (!read) return Report(err, read.failure());
    const FontImage& font = **read;

    const TextCollection collection = CollectTextFrom(arguments.Values(OptionId::TextFrom), err);
    if (collection.files.empty() && !collection.problems.empty())
        return Report(err, "none of the --text-from paths could be read");
    // Each failing text once, in the order read, with the first file it
    // comes from and how many others show it too.
    std::vector<MarkedLine> lines;
    // Texts come file by file: a file met again for a text is its last one.
    std::vector<std::size_t> firstFiles, lastFiles, otherFiles;
    std::map<std::u32string, std::size_t> drawn;
    for (const ShownText& text : collection.texts) {
        bool failing = false;
        for (const char32_t c : text.characters) failing = failing || IsFailing(SourceOf(font, c));
        if (!failing) continue;
        const auto [found, first] = drawn.try_emplace(text.characters, lines.size());
        if (first) {
            lines.push_back(Marked(font, text.characters));
            firstFiles.push_back(text.file);
            lastFiles.push_back(text.file);
            otherFiles.push_back(0);
        } else if (lastFiles[found->second] != text.file) {
            lastFiles[found->second] = text.file;
            ++otherFiles[found->second];
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].label = Label(collection.files[firstFiles[i]], otherFiles[i]);
    std::ostream& told = IsStandardOutput(*output) ? err : out;
    if (lines.empty()) {
        // An older picture of that name stays: said, so that it is not
        // taken for this run's.
        told << "no text holds a blank or lacking character: nothing was drawn";
        if (!IsStandardOutput(*output)) {
            const std::string named = Printable(*output);
            std::error_code error;
            told << ", and " << named << " was not written";
            if (std::filesystem::exists(*output, error)) told << " (the older " << named << " is left as it was)";
        }
        told << '\n';
        return kExitSuccess;
    }
    auto canvas = DrawMarkedLines(font, BaseFontImage(), lines, *scale);
    if (!canvas) return Report(err, canvas.failure());
    if (auto done = WritePng(*canvas, *output); !done) return Report(err, done.failure());
    if (!IsStandardOutput(*output))
        out << *output << ": " << lines.size() << (lines.size() == 1 ? " text\n" : " texts\n");
    return kExitSuccess;
}

}  // namespace typoran::cli
