/*
 * Builds the manual page by substitution: the template is copied, two marker lines give way to
 * roff made from the given commands and the option table, and the version goes in last. Text from
 * the tables passes through RoffText before requests and font escapes are put around it, because
 * RoffText would escape their backslashes too. Each generated section ends with a newline, so that
 * whatever follows it opens a line of its own.
 */
#include "cli/ManualPage.h"

#include <algorithm>

#include "cli/Options.h"

namespace typoran::cli {

namespace {

constexpr std::string_view kSynopsisLine = "@SYNOPSIS@";
constexpr std::string_view kCommandsLine = "@COMMANDS@";
constexpr std::string_view kVersionMark = "@VERSION@";

void ReplaceAll(std::string& text, std::string_view mark, std::string_view by) {
    // The search resumes after the inserted text, so a `by` that itself holds `mark` cannot loop
    // for ever.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

// A synopsis is written for the terminal, continued on lines indented under
// the first; roff fills it again, so its lines are joined.
std::string OneLine(std::string_view text) {
    std::string line;
    bool blank = false;
    for (char c : text) {
        if (c == '\n' || c == ' ') {
            blank = true;
            continue;
        }
        // A run of blanks turns into one space, and only once another character follows, so
        // leading and trailing blanks vanish: "[-a]\n       [-b]\n" gives "[-a] [-b]".
        if (blank && !line.empty()) line += ' ';
        blank = false;
        line += c;
    }
    return line;
}

// The tag of an option's entry: "\fB\-C\fR, \fB\-\-directory\fR \fIDIR\fR".
std::string OptionTag(const OptionSpec& option) {
    std::string tag;
    if (option.shortName != '\0') tag += "\\fB\\-" + std::string(1, option.shortName) + "\\fR, ";
    tag += "\\fB" + RoffText("--" + std::string(option.longName)) + "\\fR";
    if (!option.valueName.empty()) tag += " \\fI" + RoffText(option.valueName) + "\\fR";
    return tag;
}

std::string Synopses(std::span<const Command* const> commands) {
    std::string roff;
    for (const Command* command : commands) {
        roff += ".PP\n.B kvfont " + RoffText(command->name) + "\n";
        if (!command->synopsis.empty()) roff += RoffText(OneLine(command->synopsis)) + "\n";
    }
    return roff;
}

std::string CommandSections(std::span<const Command* const> commands) {
    std::string roff;
    for (const Command* command : commands) {
        roff += ".SS " + RoffText(command->name) + "\n";
        roff += ".B kvfont " + RoffText(command->name) + "\n";
        if (!command->synopsis.empty()) roff += RoffText(OneLine(command->synopsis)) + "\n";
        // The description has to end with a newline, or the .PP after it would land in the middle
        // of a line and be printed as text.
        roff += ".PP\n" + RoffText(command->description);
        roff += ".PP\nOptions of " + RoffText(command->name) + ":\n";
        for (const OptionSpec& option : OptionTable()) {
            bool taken = false;
            // Ids are compared because names repeat in the table ("range" has three rows). Entries
            // come out in table order, whatever the order of the command's own list.
            for (OptionId id : command->options) taken = taken || id == option.id;
            if (!taken) continue;
            roff += ".TP\n" + OptionTag(option) + "\n" + RoffText(option.help);
            if (!option.byDefault.empty()) roff += " (default " + RoffText(option.byDefault) + ")";
            roff += "\n";
        }
    }
    return roff;
}

// Replaces the line `mark` of `page` by `by`; false when there is no such line.
bool ReplaceLine(std::string& page, std::string_view mark, std::string_view by) {
    for (std::size_t start = 0; start < page.size();) {
        std::size_t end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        if (std::string_view(page).substr(start, end - start) == mark) {
            // The line's newline goes too, so `by` must bring its own. The min covers a mark on a
            // last line without one: in "x\n@SYNOPSIS@" start is 2 and end is 12, and 10
            // characters are replaced, not 11.
            page.replace(start, std::min(end + 1, page.size()) - start, by);
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

// One pass that remembers whether it stands at the start of a line: "a\n\n.b" becomes
// "a\n.PP\n\&.b". Every further blank line adds another .PP.
std::string RoffText(std::string_view text) {
    std::string roff;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            // A blank line in the text is a paragraph break in roff.
            roff += lineStart && !roff.empty() && roff.back() == '\n' ? ".PP\n" : "\n";
            lineStart = true;
            continue;
        }
        if (lineStart && (c == '.' || c == '\'')) roff += "\\&";
        lineStart = false;
        if (c == '\\')
            roff += "\\e";
        else if (c == '-')
            roff += "\\-";
        else
            roff += c;
    }
    return roff;
}

Expected<std::string> FillManualTemplate(std::string_view manualTemplate, std::string_view version,
                                         std::span<const Command* const> commands) {
    std::string page(manualTemplate);
    if (!ReplaceLine(page, kSynopsisLine, Synopses(commands)))
        return Failure{"the manual's template has no line " + std::string(kSynopsisLine)};
    if (!ReplaceLine(page, kCommandsLine, CommandSections(commands)))
        return Failure{"the manual's template has no line " + std::string(kCommandsLine)};
    // Done after both sections are in, so a version mark inside a command's text is replaced as
    // well.
    ReplaceAll(page, kVersionMark, version);
    return page;
}

}  // namespace typoran::cli
