// kvfont check FILE --text-from PATH...: a font file against the text a
// music library shows.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/TextCommands.h"
#include "fontimage/FontImageFile.h"
#include "io/OutputFile.h"
#include "librarytext/TextCheck.h"

namespace typoran::cli {

namespace {

// Refuses an empty --text-from.
Expected<> CheckTextPaths(const ParsedArguments& arguments) {
    for (const std::string& path : arguments.Values(OptionId::TextFrom))
        if (path.empty()) return Failure{"--text-from needs a file or folder name"};
    return {};
}

// Checks the font file against the --text-from paths and writes --report,
// telling the check to `tell(check, collection)`; gives the exit status.
template <typename Tell>
int CheckAgainstText(const ParsedArguments& arguments, std::ostream& err, Tell tell) {
    if (arguments.operands.size() != 1)
        return Report(err, arguments.operands.empty() ? "check needs a FILE" : "check takes one FILE");
    const std::string& fontPath = arguments.operands.front();
    if (auto done = CheckTextPaths(arguments); !done) return Report(err, done.failure());
    const std::string* reportPath = arguments.Value(OptionId::Report);
    if (reportPath != nullptr) {
        if (reportPath->empty()) return Report(err, "--report needs a file name");
        if (auto done = OutputFile::Check(*reportPath); !done) return Report(err, done.failure());
        if (auto done = CheckDistinctFiles(std::vector<std::filesystem::path>{fontPath},
                                           std::vector<std::filesystem::path>{*reportPath});
            !done)
            return Report(err, done.failure());
    }
    // Here a file that is no font file is a failure of the work, so that
    // status 1 keeps one meaning: a blank character.
    auto font = ReadFontImageFile(fontPath);
    if (!font) return Report(err, font.failure());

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
    const bool missing =
        check.bySource[std::size_t(GlyphSource::Blank)] > 0 || check.bySource[std::size_t(GlyphSource::Box)] > 0;
    return missing ? kExitBlankCharacter : kExitSuccess;
}

}  // namespace

int RunCheckText(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    return CheckAgainstText(arguments, err, [&](const TextCheck& check, const TextCollection& collection) {
        // Standard output that carries the report carries nothing else.
        const std::string* reportPath = arguments.Value(OptionId::Report);
        std::ostream& told = reportPath != nullptr && IsStandardOutput(*reportPath) ? err : out;
        // Names and tags of a music library, shown as harmlessly as Report shows them.
        told << PrintableLines(TextCheckText(check, collection));
    });
}

int CheckTextValue(const ParsedArguments& arguments, std::string& json, std::ostream& err) {
    return CheckAgainstText(arguments, err, [&](const TextCheck& check, const TextCollection& collection) {
        json = TextCheckJson(check, collection);
    });
}

}  // namespace typoran::cli
