#pragma once
// A command line as values and back: a request (a JSON object of a
// command's choices by field name, as the web page sends it) read into what
// the command line says, and what a command line says written out as its
// words again, spelled as the option table spells them. The page so builds
// no command line of its own: it names its choices, and kvfont's own
// arguments are made and shown from them.

#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/Options.h"
#include "io/Failure.h"

namespace typoran::cli {

// The name of `id` in a request ("fontFile" for --font-file), unique among
// the options; empty for --help, which no request asks for.
std::string_view RequestField(OptionId id);

// Reads `json`, a request for `command`: an object whose members are the
// fields of options (RequestField) and "operands", an array of strings. A
// flag is given by true; a value by a string or a whole number, an empty
// string or null leaving it out (a field left empty); a repeatable option's
// values by an array of them, in order. A field of an option that
// `command` does not take is left out, so that one set of choices serves
// make, compare and show; a name that is no field, or a value of the wrong
// kind, is refused in one line that names the field. The values are
// `command`'s to check, as typed on a command line.
Expected<ParsedArguments> ReadRequest(const Command& command, std::string_view json);

// The words after the command's name that `arguments` were read from, in a
// form of their own: the options in the order `command` lists them (each
// value of a repeatable one), by their short name where they have one
// ("-C DIR"), else their long name ("--font-file PATH"), a value as the
// next word; the operands first, or last after "--" when one begins with
// '-'. ParseArguments reads them back into `arguments`.
std::vector<std::string> CommandLineOf(const Command& command, const ParsedArguments& arguments);

// `word` as a POSIX shell reads it back as one word: as it is when it is
// made only of ASCII letters, digits and _@%+=:,./-, else in single
// quotes, a quote inside written '\''. Other characters (blanks, Hangul)
// stay as they are inside the quotes, readable.
std::string ShellWord(std::string_view word);

}  // namespace typoran::cli
