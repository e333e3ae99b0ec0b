/*
 * Checks how command-line arguments become operands and option values, and that help and defaults
 * agree with the option table. A single list of accepted options is passed to the parser and to
 * the help text throughout, so an option outside it must be refused by the one and left out by the
 * other. The parser returns either a result or a failure with a message, and the tests settle
 * which before reading it.
 */
#include "cli/Options.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>

namespace typoran::cli {
namespace {

constexpr std::array kShowLike{OptionId::Help, OptionId::Base, OptionId::Scale, OptionId::Output};

// An accepted row can stop after options, since refusal is then empty; a refused row writes two
// empty braces to reach it.
struct ParseCase {
    std::vector<std::string_view> args;
    std::vector<std::string> operands;             // when accepted
    std::map<OptionId, std::string> options;       // when accepted
    std::optional<std::string_view> refusal = {};  // part of the message when refused
};

// An option without a value is stored with an empty string, just like "--output=". Repetition is
// judged by option, not spelling, so -o followed by --output is refused, and the message quotes
// the second spelling.
const ParseCase kParseCases[] = {
    {{}, {}, {}},
    {{"FILE"}, {"FILE"}, {}},
    {{"--scale", "4", "FILE", "-o", "x.png"}, {"FILE"}, {{OptionId::Scale, "4"}, {OptionId::Output, "x.png"}}},
    {{"--scale=4", "-ox.png", "--base"},
     {},
     {{OptionId::Scale, "4"}, {OptionId::Output, "x.png"}, {OptionId::Base, ""}}},
    {{"--output=", "a"}, {"a"}, {{OptionId::Output, ""}}},
    // A value is taken as it is, even when it looks like an option.
    {{"-o", "--base"}, {}, {{OptionId::Output, "--base"}}},
    {{"--", "--base", "-o"}, {"--base", "-o"}, {}},
    {{"-", "--help"}, {"-"}, {{OptionId::Help, ""}}},
    {{"--bogus"}, {}, {}, "unknown option '--bogus'"},
    {{"--text", "x"}, {}, {}, "unknown option '--text'"},  // another command's option
    {{"-C", "dir"}, {}, {}, "unknown option '-C'"},
    {{"--sc", "4"}, {}, {}, "unknown option '--sc'"},
    {{"-o"}, {}, {}, "option '-o' needs a value"},
    {{"FILE", "--scale"}, {}, {}, "option '--scale' needs a value"},
    {{"--base=yes"}, {}, {}, "option '--base' takes no value"},
    {{"-o", "a.png", "--output", "b.png"}, {}, {}, "option '--output' is given twice"},
};

TEST(ParseArguments, ReadsOptionsAndOperandsAndRefusesMisuse) {
    for (const ParseCase& c : kParseCases) {
        // The brackets show where each argument begins and ends, and the trace names the failing
        // row.
        std::string shown;
        for (auto arg : c.args) shown += "[" + std::string(arg) + "] ";
        SCOPED_TRACE(shown);
        const auto parsed = ParseArguments(c.args, kShowLike);
        if (c.refusal) {
            ASSERT_FALSE(parsed);
            EXPECT_NE(parsed.failure().message.find(*c.refusal), std::string::npos) << parsed.failure().message;
        } else {
            ASSERT_TRUE(parsed) << parsed.failure().message;
            EXPECT_EQ(parsed->operands, c.operands);
            EXPECT_EQ(parsed->options, c.options);
        }
    }
}

TEST(OptionsHelp, DescribesExactlyTheAcceptedOptions) {
    const std::string help = OptionsHelp(kShowLike);
    for (const OptionSpec& entry : OptionTable()) {
        const bool accepted = std::find(kShowLike.begin(), kShowLike.end(), entry.id) != kShowLike.end();
        // Options of other commands may share a name (--base, --range) with one described.
        const auto describes = [&](const OptionSpec& other) {
            return other.longName == entry.longName &&
                   std::find(kShowLike.begin(), kShowLike.end(), other.id) != kShowLike.end();
        };
        const bool nameDescribed = std::any_of(OptionTable().begin(), OptionTable().end(), describes);
        // Another command's --base is not accepted here, yet its name is in the help on behalf of
        // the accepted one, so demanding its absence would fail.
        if (!accepted && nameDescribed) continue;
        EXPECT_EQ(help.find("--" + std::string(entry.longName)) != std::string::npos, accepted) << entry.longName;
    }
    EXPECT_NE(help.find("-o, --output OUT.png"), std::string::npos) << help;
    EXPECT_NE(help.find("(default 3)"), std::string::npos) << help;
}

TEST(ParsedArguments, GivesTheTableDefaultOnlyForAnOptionNotGiven) {
    const std::array<std::string_view, 2> given{"--scale", "7"};
    const auto withScale = ParseArguments(given, kShowLike);
    const auto without = ParseArguments({}, kShowLike);
    ASSERT_TRUE(withScale && without);
    EXPECT_EQ(withScale->ValueOrDefault(OptionId::Scale), "7");
    EXPECT_EQ(without->ValueOrDefault(OptionId::Scale), "3");
    EXPECT_FALSE(without->Has(OptionId::Scale));
    // Without a table default the value is empty, the same as for an option given an empty value;
    // Has tells the two apart.
    EXPECT_EQ(without->ValueOrDefault(OptionId::Output), "");
}

}  // namespace
}  // namespace typoran::cli
