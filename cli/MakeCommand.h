#pragma once
// kvfont make as functions: its command line (or a page's request) read
// into a request, and the command run with glyphs drawn elsewhere (the web
// page's workers), giving its report as a value.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "cli/ConversionOptions.h"
#include "cli/Options.h"
#include "fontimage/FontImage.h"
#include "io/Failure.h"
#include "making/MakeFont.h"
#include "making/MakeReport.h"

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

// The code points make converts for `arguments`: --hangul, --ascii, each
// --range and the characters of --chars-from (bad input inside told on
// `err`); neither range nor any other given means both ranges. The failure
// is the one line the command reports.
Expected<CodePointSelection> ReadCodePointSelection(const ParsedArguments& arguments, std::ostream& err);

// Reads a make request (ReadRequest's fields of make), in which "hangul" and
// "ascii" say outright whether each range is converted, as a person ticks
// them: both and nothing else to convert is what make does when told
// nothing, so neither is given; neither and nothing else cannot be said on
// a command line and is refused.
Expected<ParsedArguments> ReadMakeRequest(std::string_view json);

// Makes the font file (and the --report) that `arguments` (after the command
// word) ask for, as the command does, with the request's characters drawn
// elsewhere (MakeHooks::drawn) when `drawn` is not empty. Gives the report,
// `written` the font file's path: the value the command prints as text and
// --report writes as JSON. Notes and each bad --override image are told on
// `err`; the failure is the one line the command reports.
Expected<MakeReport> MakeFontFile(const ParsedArguments& arguments, std::ostream& err,
                                  std::span<const DrawnGlyph> drawn);

// Runs make on `arguments`, writing results to `out` and failures to `err`
// as the command does (MakeFontFile, then the path and the report printed).
// Gives the exit status.
int RunMakeCommand(const ParsedArguments& arguments, std::ostream& out, std::ostream& err,
                   std::span<const DrawnGlyph> drawn);

}  // namespace typoran::cli
