#pragma once
// The manual page kvfont(1), in roff for man(7). Its prose (what the program
// is for, exit statuses, files, examples) is written by hand in a template;
// its synopsis and the description of every command and option are made
// from the tables the program itself reads, so the page cannot drift from
// the program.

#include <span>
#include <string>
#include <string_view>

#include "cli/Commands.h"
#include "io/Failure.h"

namespace typoran::cli {

// `text` as roff: backslashes and minus signs escaped, a line that would
// start with a control character ('.' or '\'') guarded, and each blank line
// a new paragraph. Other line breaks stay as they are, for roff to fill.
std::string RoffText(std::string_view text);

// `manualTemplate` with its lines "@SYNOPSIS@" (the usage of each command)
// and "@COMMANDS@" (a subsection for each command: its description and
// options, with their defaults) filled from `commands`, and every
// "@VERSION@" replaced by `version`. Refuses a template that lacks one of
// the two lines, naming it.
Expected<std::string> FillManualTemplate(std::string_view manualTemplate, std::string_view version,
                                         std::span<const Command* const> commands);

}  // namespace typoran::cli
