#pragma once
// The parts of check and show that read the text a music library shows
// (--text-from), kept apart from the commands' other work.

#include <ostream>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "librarytext/TextCollection.h"
#include "making/MakeRequest.h"

namespace typoran::cli {

// kvfont check FILE --text-from PATH...: the characters used that the
// player cannot show, then how the others fare (--all: every character)
// and, when some are blank, the make that draws them. Exit status 0,
// kExitBlankCharacter when a used character is blank, kExitNotAFontFile
// when FILE is not a font file or cannot be read, 2 for misuse.
int RunCheckText(const ParsedArguments& arguments, std::ostream& out, std::ostream& err);

// The same check as a value: the JSON its --report writes.
int CheckTextValue(const ParsedArguments& arguments, std::string& json, std::ostream& err);

// kvfont show FILE --text-from PATH... -o OUT.png: the texts that hold
// blank or lacking characters, drawn as the player shows them, one a line.
int RunShowText(const ParsedArguments& arguments, std::ostream& out, std::ostream& err);

// Gathers the text of `paths`, showing a progress line on standard error
// when it is a terminal, and tells each problem on `err`, one line each.
TextCollection CollectTextFrom(const std::vector<std::string>& paths, std::ostream& err);

// make --chars-from PATH...: adds every character those paths show (as
// DrawnCodePointRanges gives them) to the ranges of `selection`. Fails, with one
// line, for an empty path, when no path can be read at all or when they
// show no character to draw; bad input inside is told on `err` and
// skipped, as check --text-from does.
Expected<> ReadCharsFrom(const ParsedArguments& arguments, CodePointSelection& selection, std::ostream& err);

}  // namespace typoran::cli
