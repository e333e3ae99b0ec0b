#pragma once
// kvfont make as functions: its command line read into a request, and the
// command run with glyphs drawn elsewhere (the web page's workers).

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "cli/ConversionOptions.h"
#include "cli/Options.h"
#include "fontimage/FontImage.h"
#include "io/Failure.h"
#include "making/MakeFont.h"

namespace typoran::cli {

// Everything a make command line says, checked, before anything is drawn.
struct MakeInvocation {
    ConversionSettings settings;                      // the request; keeps --font-file added while it lives
    std::unique_ptr<FontImage> base;                  // the --base image the request points at, or null
    std::filesystem::path fontPath;                   // the font file to write
    std::optional<std::filesystem::path> reportPath;  // --report
    std::vector<std::filesystem::path> outputs;       // the font, then the report
};

// Reads the arguments of make (after the command word) as the command does,
// telling each bad --override image on `err`. The failure is the one line
// the command reports.
Expected<MakeInvocation> ReadMakeInvocation(const ParsedArguments& arguments, std::ostream& err);

// Runs make on `arguments`, writing results to `out` and failures to `err`
// as the command does; with `drawn` not empty, the request's characters
// drawn elsewhere (MakeHooks::drawn) instead of drawing them. Gives the exit
// status.
int RunMakeCommand(const ParsedArguments& arguments, std::ostream& out, std::ostream& err,
                   std::span<const DrawnGlyph> drawn);

}  // namespace typoran::cli
