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

TextCollection CollectTextFrom(const ParsedArguments& arguments, std::ostream& err) {
    std::vector<std::filesystem::path> paths;
    for (const std::string& path : arguments.Values(OptionId::TextFrom)) paths.emplace_back(path);

    const bool showProgress = ::isatty(STDERR_FILENO) != 0;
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
    if (drawn) err << "\r" << std::string(60, ' ') << "\r" << std::flush;
    for (const std::string& problem : collection.problems) Report(err, problem);
    return collection;
}

}  // namespace typoran::cli
