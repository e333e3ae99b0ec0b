// kvfont check FILE --text-from PATH...: a font file against the text a
// music library shows.

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// `word` as one word for a POSIX shell: in single quotes; a word that
// holds a control character or bytes that are no UTF-8 in bash's $'...',
// those bytes written \xHH, so that a terminal shows it and a shell reads
// it back the same.
std::string ShellWord(std::string_view word) {
    bool plain = ValidUtf8(word) == word;
    for (const char32_t c : Utf8Characters(word)) plain = plain && c >= 0x20 && (c < 0x7F || c > 0x9F);
    std::string quoted = plain ? "'" : "$'";
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (plain) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        } else if (c == '\'' || c == '\\') {
            quoted += std::string("\\") + c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned{byte});
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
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

}  // namespace

int RunCheckText(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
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
    // Standard output that carries the report carries nothing else.
    std::ostream& told = reportPath != nullptr && IsStandardOutput(*reportPath) ? err : out;
    const ListedCharacters listed =
        arguments.Has(OptionId::AllCharacters) ? ListedCharacters::Every : ListedCharacters::Failing;
    told << TextCheckText(check, collection, listed);
    const std::size_t blanks = check.bySource[std::size_t(GlyphSource::Blank)];
    if (blanks == 0) return kExitSuccess;
    told << NextStep(arguments, fontPath, blanks);
    return kExitBlankCharacter;
}

}  // namespace typoran::cli
