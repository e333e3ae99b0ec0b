// The option table serves every command: two options may share a name only
// when no command takes both, and each command finds its own.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "cli/Commands.h"

namespace typoran::cli {
namespace {

// Checks the names in the option table that the commands share. One test looks up each option id
// of a command through SpecOf and collects the names in sets, so a repeated name fails to insert;
// the other parses the same arguments with two commands' option lists and expects different ids.
// The first test covers just the commands in this array, so a command left out of it goes
// unchecked.
constexpr std::array kCommands{&kMakeCommand,  &kCompareCommand, &kBasicCommand,
                               &kFacesCommand, &kShowCommand,    &kCheckCommand};

const OptionSpec& SpecOf(OptionId id) {
    for (const OptionSpec& entry : OptionTable())
        if (entry.id == id) return entry;
    throw std::logic_error("an option missing from the table");
}

TEST(CommandOptions, NoCommandTakesTwoOptionsOfOneName) {
    for (const Command* command : kCommands) {
        SCOPED_TRACE(std::string(command->name));
        std::set<std::string_view> longNames;
        std::set<char> shortNames;
        for (OptionId id : command->options) {
            const OptionSpec& entry = SpecOf(id);
            EXPECT_TRUE(longNames.insert(entry.longName).second) << entry.longName;
            // Options without a short name hold '\0' here; inserted, the second of them in one
            // command would count as a duplicate.
            if (entry.shortName != '\0') {
                EXPECT_TRUE(shortNames.insert(entry.shortName).second) << entry.shortName;
            }
        }
    }
}

TEST(CommandOptions, ASharedNameMeansWhatTheCommandTakes) {
    const std::array<std::string_view, 2> args{"-o", "x"};
    const auto show = ParseArguments(args, kShowCommand.options);
    const auto make = ParseArguments(args, kMakeCommand.options);
    ASSERT_TRUE(show && make);
    EXPECT_EQ(show->options, (std::map<OptionId, std::string>{{OptionId::Output, "x"}}));
    EXPECT_EQ(make->options, (std::map<OptionId, std::string>{{OptionId::FontOutput, "x"}}));
}

}  // namespace
}  // namespace typoran::cli
