// The manual page kvfont(1): roff made from the command and option tables,
// and the pages the build made, as man shows them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/ManualPage.h"
#include "tests/cli/KvfontRunner.h"
#include "tests/support/Patience.h"

namespace typoran::cli {
namespace {

using testing_support::PatienceSeconds;

// A line that starts with a dot or an apostrophe is a request to roff, so the zero-width \& goes
// in front of it. A plain hyphen may be shown as a typographic one, hence \-, and an empty line
// becomes a paragraph break.
TEST(RoffText, EscapesWhatRoffWouldReadAsItsOwn) {
    const struct {
        std::string text, roff;
    } cases[] = {
        {"plain words", "plain words"},
        {"--face NAME", "\\-\\-face NAME"},
        {"a\\b", "a\\eb"},
        {".FNT at the start\n'quoted' too\n", "\\&.FNT at the start\n\\&'quoted' too\n"},
        {"a.b 'c'", "a.b 'c'"},  // only at the start of a line
        {"one\n\ntwo\n", "one\n.PP\ntwo\n"},
        {"가 U+AC00", "가 U+AC00"},
    };
    for (const auto& c : cases) EXPECT_EQ(RoffText(c.text), c.roff) << c.text;
}

constexpr std::array kSampleOptions{OptionId::Help, OptionId::Directory};
// The line break and indent inside the synopsis shrink to one space in the finished page. run can
// be null because filling the template uses only the command's texts.
constexpr Command kSample{
    .name = "sample",
    .synopsis = "--face NAME\n       [-C DIR]",
    .summary = "",
    .description = "Does one thing.\n\nThen another.\n",
    .options = kSampleOptions,
    .run = nullptr,
};
constexpr std::array<const Command*, 1> kSampleCommands{&kSample};

TEST(FillManualTemplate, FillsTheSynopsisTheCommandsAndTheVersion) {
    // The version is replaced inside a line and at both places, whereas the synopsis and the
    // commands each take the place of a whole line. The expected option texts come from the real
    // option table, so rewording --help or --directory there changes this result.
    const auto page = FillManualTemplate(
        ".TH X 1 \"\" \"@VERSION@\"\n.SH SYNOPSIS\n@SYNOPSIS@\n.SH COMMANDS\n@COMMANDS@\n.SH END\n@VERSION@ again\n",
        "9.8.7", kSampleCommands);
    ASSERT_TRUE(page) << page.failure().message;
    EXPECT_EQ(*page,
              ".TH X 1 \"\" \"9.8.7\"\n"
              ".SH SYNOPSIS\n"
              ".PP\n.B kvfont sample\n\\-\\-face NAME [\\-C DIR]\n"
              ".SH COMMANDS\n"
              ".SS sample\n.B kvfont sample\n\\-\\-face NAME [\\-C DIR]\n"
              ".PP\nDoes one thing.\n.PP\nThen another.\n"
              ".PP\nOptions of sample:\n"
              ".TP\n\\fB\\-\\-help\\fR\nshow this help and exit\n"
              ".TP\n\\fB\\-C\\fR, \\fB\\-\\-directory\\fR \\fIDIR\\fR\n"
              "write into DIR instead of the current directory\n"
              ".SH END\n9.8.7 again\n");
}

TEST(FillManualTemplate, RefusesATemplateWithoutItsLines) {
    // The first template lacks the synopsis line and the second the commands line. The third has
    // both words, but the leading space keeps @SYNOPSIS@ from being a line of its own.
    for (const char* manualTemplate : {"@COMMANDS@\n", "@SYNOPSIS@\n", " @SYNOPSIS@\n@COMMANDS@\n"}) {
        const auto page = FillManualTemplate(manualTemplate, "1", kSampleCommands);
        ASSERT_FALSE(page) << manualTemplate;
        EXPECT_NE(page.failure().message.find("the manual's template has no line @"), std::string::npos);
    }
}

// What man shows of `page` (warnings on), and what it said on stderr.
Outcome ShowManualPage(const std::string& page) {
    TempDirectory captures;
    // The fixed locale and width keep the output independent of the caller's terminal, and -l
    // reads the given file instead of searching the installed manuals. If man ignores the first
    // signal at the time limit, timeout kills it 5 seconds later.
    return RunCapturing("LC_ALL=C.UTF-8 MANWIDTH=80 timeout -k 5 " + PatienceSeconds() +
                            " man --warnings -E UTF-8 -l " + Quote(page),
                        captures.path());
}

TEST(ManualPages, ShowWithoutWarningsAndNameEveryCommandAndOption) {
    const Outcome kvfont = ShowManualPage(KVFONT_MANUAL);
    ASSERT_EQ(kvfont.status, 0) << kvfont.err;
    // man can warn and still exit with 0, so the status alone would not reveal a faulty page.
    EXPECT_EQ(kvfont.err, "");
    // The line breaks on both sides demand a heading alone on its line, so the same word in
    // running text does not count.
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "EXIT STATUS", "FILES", "EXAMPLES"})
        EXPECT_NE(kvfont.out.find("\n" + std::string(section) + "\n"), std::string::npos) << section;
    for (const Command* command : AllCommands()) {
        EXPECT_NE(kvfont.out.find("kvfont " + std::string(command->name)), std::string::npos) << command->name;
        for (const OptionSpec& option : OptionTable()) {
            // Only the command's own options are looked for, but in the whole page: a name
            // described under another command satisfies the search too.
            if (std::find(command->options.begin(), command->options.end(), option.id) == command->options.end())
                continue;
            EXPECT_NE(kvfont.out.find("--" + std::string(option.longName)), std::string::npos) << option.longName;
        }
    }

    const Outcome typoran = ShowManualPage(TYPORAN_MANUAL);
    ASSERT_EQ(typoran.status, 0) << typoran.err;
    EXPECT_EQ(typoran.err, "");
    for (const char* text :
         {"make the font file of the KIRAV Q7 player", "--help", "--version", "KVFONT(기본폰트).FNT", "kvfont(1)"})
        EXPECT_NE(typoran.out.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace typoran::cli
