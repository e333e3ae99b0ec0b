// kvfont check FILE --text-from PATH...: a font file against the text a
// music library shows.

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandRequest.h"
#include "cli/Commands.h"
#include "cli/TextCommands.h"
#include "codepoints/Utf8.h"
#include "fontimage/FontFileName.h"
#include "fontimage/FontImageFile.h"
#include "io/OutputFile.h"
#include "librarytext/TextCheck.h"

namespace typoran::cli {

namespace {

// Refuses an empty --text-from, and the options of check's other forms,
// which would do nothing here.
Expected<> CheckTextOptions(const ParsedArguments& arguments) {
    for (const std::string& path : arguments.Values(OptionId::TextFrom))
        if (path.empty()) return Failure{"--text-from needs a file or folder name"};
    for (const OptionId judging : {OptionId::Against, OptionId::Face, OptionId::Size, OptionId::Weight, OptionId::Jobs})
        if (arguments.Has(judging))
            return Failure{
                "check --text-from judges no legibility: it takes no --against, --face, --size, --weight "
                "or --jobs (check FILE --face NAME judges it on its own)"};
    if (arguments.Has(OptionId::Output))
        return Failure{
            "check --text-from draws nothing: 'kvfont show FILE --text-from PATH -o OUT.png' draws the "
            "texts it cannot show"};
    return {};
}

// The face `fontPath` was made from, by the name kvfont gives the files it
// makes ("KVFONT(NAME).FNT"); nullopt for another name.
std::optional<std::string> FaceOfFontFileName(const std::filesystem::path& fontPath) {
    const std::string name = fontPath.filename().string();
    if (!name.starts_with("KVFONT(") || !name.ends_with(").FNT") || name == BasicFontFileName()) return std::nullopt;
    std::string face = name.substr(7, name.size() - 12);
    if (face.empty()) return std::nullopt;
    return face;
}

// What to run next when characters are blank: draw them from the face
// into the same file, with the fallback faces for those it lacks.
std::string NextStep(const ParsedArguments& arguments, const std::string& fontPath, std::size_t blanks) {
    const std::optional<std::string> face = FaceOfFontFileName(fontPath);
    std::string line = "kvfont make --face " + (face ? ShellWord(*face) : std::string("FACE"));
    for (const std::string& path : arguments.Values(OptionId::TextFrom)) line += " --chars-from " + ShellWord(path);
    line += " --base " + ShellWord(fontPath) + " --missing fallback -o " + ShellWord(fontPath);
    std::string text = "To draw the " + std::to_string(blanks) +
                       (blanks == 1 ? " blank character" : " blank characters") + " into \"" + ShownPathText(fontPath) +
                       "\", run:\n  " + line + "\n";
    if (!face) text += "with FACE the face to draw them in ('kvfont faces' lists the installed ones).\n";
    return text;
}

// Checks the font file against the --text-from paths and writes --report,
// telling the check to `tell(check, collection)`; gives the exit status.
template <typename Tell>
int CheckAgainstText(const ParsedArguments& arguments, std::ostream& err, Tell tell) {
    if (arguments.operands.size() != 1)
        return Report(err, arguments.operands.empty() ? "check needs a FILE" : "check takes one FILE");
    const std::string& fontPath = arguments.operands.front();
    if (auto done = CheckTextOptions(arguments); !done) return Report(err, done.failure());
    const std::string* reportPath = arguments.Value(OptionId::Report);
    if (reportPath != nullptr) {
        if (reportPath->empty()) return Report(err, "--report needs a file name");
        if (auto done = OutputFile::Check(*reportPath); !done) return Report(err, done.failure());
        if (auto done = CheckDistinctFiles(std::vector<std::filesystem::path>{fontPath},
                                           std::vector<std::filesystem::path>{*reportPath});
            !done)
            return Report(err, done.failure());
    }
    // The same verdict as check without --text-from.
    auto font = ReadFontImageFile(fontPath);
    if (!font) return Report(err, font.failure(), kExitNotAFontFile);

    const TextCollection collection = CollectTextFrom(arguments.Values(OptionId::TextFrom), err);
    if (collection.files.empty() && !collection.problems.empty())
        return Report(err, "none of the --text-from paths could be read");
    const TextCheck check = CheckText(**font, fontPath, collection);
    if (reportPath != nullptr) {
        auto json = OutputFile::Create(*reportPath);
        if (!json) return Report(err, json.failure());
        if (auto done = json->Write(TextCheckJson(check, collection)); !done) return Report(err, done.failure());
        if (auto done = json->Commit(); !done) return Report(err, done.failure());
    }
    tell(check, collection);
    return check.bySource[std::size_t(GlyphSource::Blank)] > 0 ? kExitBlankCharacter : kExitSuccess;
}

}  // namespace

int RunCheckText(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    return CheckAgainstText(arguments, err, [&](const TextCheck& check, const TextCollection& collection) {
        // Standard output that carries the report carries nothing else.
        const std::string* reportPath = arguments.Value(OptionId::Report);
        std::ostream& told = reportPath != nullptr && IsStandardOutput(*reportPath) ? err : out;
        const ListedCharacters listed =
            arguments.Has(OptionId::AllCharacters) ? ListedCharacters::Every : ListedCharacters::Failing;
        // Names and tags of a music library, shown as harmlessly as Report shows them.
        told << PrintableLines(TextCheckText(check, collection, listed));
        const std::size_t blanks = check.bySource[std::size_t(GlyphSource::Blank)];
        if (blanks > 0) told << PrintableLines(NextStep(arguments, arguments.operands.front(), blanks));
    });
}

int CheckTextValue(const ParsedArguments& arguments, std::string& json, std::ostream& err) {
    return CheckAgainstText(arguments, err, [&](const TextCheck& check, const TextCollection& collection) {
        json = TextCheckJson(check, collection);
    });
}

}  // namespace typoran::cli
