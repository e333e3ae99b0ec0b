#pragma once
// The commands of kvfont. Each command lives in a file of its own and is
// described by one Command value; main.cpp finds the command by name, parses
// its arguments with the shared option table and runs it.

#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/Options.h"
#include "fontimage/FontImage.h"
#include "io/Failure.h"

namespace typoran::cli {

// Exit statuses.
inline constexpr int kExitSuccess = 0;
// check gives one status for each of its verdicts, with or without
// --text-from.
inline constexpr int kExitNotAFontFile = 1;    // check's verdict on a file: it is no font file, or cannot be read
inline constexpr int kExitFailure = 2;         // misuse, or a command that could not do its work
inline constexpr int kExitTopologyLost = 3;    // check --face's verdict: some judged glyphs lost their topology
inline constexpr int kExitBlankCharacter = 4;  // check --text-from's verdict: a character used is blank

struct Command {
    std::string_view name;
    std::string_view synopsis;     // the arguments after "kvfont NAME"
    std::string_view summary;      // one line for "kvfont --help"
    std::string_view description;  // the body of "kvfont NAME --help", lines ending in newlines
    std::span<const OptionId> options;
    // Runs the command on what its command line said (--help is handled
    // before). Writes results to `out` and failures to `err`, one line each
    // starting "kvfont: ". Gives the exit status.
    int (*run)(const ParsedArguments& arguments, std::ostream& out, std::ostream& err);
    // Does the work of `run`, but gives what it would print as a value, the
    // JSON the web page renders, in `json` (left empty on a failure); null
    // for a command whose result is only a file it writes. The text `run`
    // prints and this JSON come from the same value. Gives the exit status.
    int (*runForValue)(const ParsedArguments& arguments, std::string& json, std::ostream& err) = nullptr;
};

extern const Command kBasicCommand;
extern const Command kShowCommand;
extern const Command kCheckCommand;
extern const Command kMakeCommand;
extern const Command kFacesCommand;
extern const Command kCompareCommand;
extern const Command kExportCommand;

// Every command, in the order "kvfont --help" and the manual list them.
std::span<const Command* const> AllCommands();

// `text` fit for a terminal, for a name that comes from a file (a font's
// family, a path, a tag): stray bytes become U+FFFD, and control
// characters, which a terminal would obey rather than show, become blanks
// (C0 and DEL) or U+FFFD (C1, which begin escape sequences too), so that a
// hostile name cannot steer the terminal.
std::string Printable(std::string_view text);
// The same for text of many lines, each made Printable with its line
// breaks and tabs kept.
std::string PrintableLines(std::string_view text);

// Writes "kvfont: <message>" on `err` as one line, Printable, and gives
// `status`: a line break inside the message (say from a file name) becomes
// a blank.
int Report(std::ostream& err, std::string_view message, int status = kExitFailure);
inline int Report(std::ostream& err, const Failure& failure, int status = kExitFailure) {
    return Report(err, failure.message, status);
}

// The directory of -C DIR, "." without the option. Refuses an empty name
// and a path that is not a directory, with the system's reason.
Expected<std::filesystem::path> ReadOutputDirectory(const ParsedArguments& arguments);

// Whether `output` can be written and names neither FILE, the one operand
// (unless `base`: the base image is read instead), nor anything it is.
Expected<> CheckOutputBesideFontOperand(const ParsedArguments& arguments, bool base,
                                        const std::filesystem::path& output);

// The font a command reads: the base image with `base` (--base), else the
// font file FILE, its one operand, read whole into `owned`. The failure
// names the file.
Expected<const FontImage*> FontOfOperand(const ParsedArguments& arguments, bool base,
                                         std::unique_ptr<FontImage>& owned);

}  // namespace typoran::cli
