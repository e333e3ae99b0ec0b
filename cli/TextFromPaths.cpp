/*
 * Gathers the text that given paths show and, for the character option, turns it into code point
 * ranges. CollectTextFrom does the reading, shows progress and tells the problems; ReadCharsFrom
 * vets its paths, calls it and appends the ranges. The selection changes only after the last check
 * has passed, so a failure leaves it as it was.
 */
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/TextCommands.h"

namespace typoran::cli {

namespace {

// How often the progress line is redrawn at most: a library of thousands
// of files would otherwise spend its time on the terminal.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

}  // namespace

TextCollection CollectTextFrom(const std::vector<std::string>& given, std::ostream& err) {
    const std::vector<std::filesystem::path> paths(given.begin(), given.end());

    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
    // Set one interval back, so that the first call of `progress` may draw at once.
    auto shown = std::chrono::steady_clock::now() - kProgressInterval;
    bool drawn = false;
    const auto progress = [&](std::size_t reached, const std::filesystem::path&) {
        const auto now = std::chrono::steady_clock::now();
        if (!showProgress || now - shown < kProgressInterval) return;
        shown = now;
        drawn = true;
        err << "\rreading the text of " << reached << " files and folders" << std::flush;
    };
    TextCollection collection = CollectText(paths, progress);
    // Blanks the progress line before the problems are told, or the first of them would be written
    // onto its end.
    if (drawn) err << "\r" << std::string(60, ' ') << "\r" << std::flush;
    for (const std::string& problem : collection.problems) Report(err, problem);
    return collection;
}

Expected<> ReadCharsFrom(const ParsedArguments& arguments, CodePointSelection& selection, std::ostream& err) {
    const std::vector<std::string> paths = arguments.Values(OptionId::CharsFrom);
    if (paths.empty()) return {};
    for (const std::string& path : paths)
        if (path.empty()) return Failure{"--chars-from needs a file or folder name"};
    const TextCollection collection = CollectTextFrom(paths, err);
    // Problems alone do not end the run: one file collected is enough to go on.
    if (collection.files.empty() && !collection.problems.empty())
        return Failure{"none of the --chars-from paths could be read"};
    const std::vector<CodePointRange> ranges = DrawnCodePointRanges(collection);
    if (ranges.empty()) return Failure{"the --chars-from paths show no character to convert"};
    selection.ranges.insert(selection.ranges.end(), ranges.begin(), ranges.end());
    return {};
}

}  // namespace typoran::cli
