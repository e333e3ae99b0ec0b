// The bash completion of kvfont, run in a real bash with bash-completion
// loaded, as a user's shell runs it: it offers what kvfont's own tables
// hold, the values kvfont accepts, the installed family names and files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConversionOptions.h"
#include "tests/cli/KvfontRunner.h"
#include "tests/support/Patience.h"

namespace typoran::cli {
namespace {

using testing_support::PatienceSeconds;

using Words = std::set<std::string>;

// Completes the last of `words` (as typed, quotes and backslashes included)
// of a command line whose first word is the kvfont program, in `directory`,
// and gives COMPREPLY.
Words Complete(std::vector<std::string> words, const std::filesystem::path& directory = ".") {
    // COMP_LINE is the words joined by blanks, the cursor at its end.
    static constexpr const char* kDriver =
        "source /usr/share/bash-completion/bash_completion || exit 3\n"
        "source \"$0\" || exit 3\n"
        "function=$(complete -p kvfont | sed -n 's/.*-F \\([^ ]*\\).*/\\1/p')\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
        "COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE}\n"
        "\"$function\" \"$1\" \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - 1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    // The program becomes COMP_WORDS[0], and COMP_CWORD, one less than the argument count, then
    // points at the last word: for {"c"} there are two arguments and the index is 1.
    words.insert(words.begin(), KVFONT_PROGRAM);
    // timeout: a completion that hangs fails the test instead.
    std::string command = "cd " + Quote(directory.string()) + " && timeout -k 5 " + PatienceSeconds() +
                          " bash --norc --noprofile -c " + Quote(kDriver) + " " + Quote(KVFONT_COMPLETION);
    // After the -c script bash takes the first argument as $0, the completion file that the driver
    // sources, and these words as $1 onwards. Quote protects them from the shell that popen
    // starts, so backslashes and open quotes reach the driver as they were typed.
    for (const std::string& word : words) command += " " + Quote(word);
    // The deleter pclose waits for the shell and closes the pipe on each way out; unique_ptr does
    // not call it for a null pointer.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) return {};
    std::string output;
    char buffer[4096];
    // fread gives 0 at the end of the output, which ends the loop; the appended length is what was
    // read, as the buffer holds no terminator.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, got);
    Words offered;
    // Empty lines are dropped because printf with an empty COMPREPLY still prints one newline, and
    // that must come out as an empty set. The set also forgets order and repeats.
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start) offered.insert(output.substr(start, end - start));
    return offered;
}

TEST(KvfontCompletion, OffersEveryCommandFirst) {
    // These two stand in the place of a command but are not in AllCommands, so they are added by
    // hand.
    Words commands{"--help", "--version"};
    for (const Command* command : AllCommands()) commands.insert(std::string(command->name));
    EXPECT_EQ(Complete({""}), commands);
    EXPECT_EQ(Complete({"c"}), (Words{"compare", "check"}));
}

TEST(KvfontCompletion, OffersTheOptionsOfEachCommandAsItsTableHasThem) {
    for (const Command* command : AllCommands()) {
        Words options;
        // The expected set holds long names alone, so a short name offered after "--" would fail
        // the comparison.
        for (const OptionSpec& option : OptionTable())
            if (std::find(command->options.begin(), command->options.end(), option.id) != command->options.end())
                options.insert("--" + std::string(option.longName));
        EXPECT_EQ(Complete({std::string(command->name), "--"}), options) << command->name;
    }
    // The earlier words do not disturb the prefix match: X is the value of --face, and --sh
    // narrows the options to two.
    EXPECT_EQ(Complete({"make", "--face", "X", "--sh"}), (Words{"--shift-x", "--shift-y"}));
}

// Each value offered is one that kvfont takes; the lists are whole, as
// the values around them are refused.
TEST(KvfontCompletion, OffersTheFixedValuesThatKvfontTakes) {
    const struct {
        std::string option;
        Words values;
        std::vector<std::string> refused;
    } cases[] = {
        {"--weight", {"normal", "bold"}, {"light"}},
        {"--hinting", {"native", "auto", "light", "none"}, {"full"}},
        {"--size", {"21", "22", "23", "24", "25", "26", "27"}, {"20", "28"}},
    };
    // Runs a value through both of kvfont's own stages, parsing and reading the conversion
    // options, and is true only when both succeed. A face is given in each call, so that the
    // option under test is what decides the result.
    const auto reads = [](const std::string& option, const std::string& value) {
        const std::vector<std::string_view> args{"--face", "X", option, value};
        const auto parsed = ParseArguments(args, kMakeCommand.options);
        return parsed && ReadConversionOptions(*parsed, "make");
    };
    // Checked from both sides: the offer equals the list, kvfont reads each value in it and
    // refuses the neighbours. For --size 21 to 27 are read, 20 and 28 are not.
    for (const auto& c : cases) {
        EXPECT_EQ(Complete({"make", "--face", "X", c.option, ""}), c.values) << c.option;
        for (const std::string& value : c.values) EXPECT_TRUE(reads(c.option, value)) << c.option << ' ' << value;
        for (const std::string& value : c.refused) EXPECT_FALSE(reads(c.option, value)) << c.option << ' ' << value;
    }
    // Values that the option table names whole.
    for (OptionId id : {OptionId::Widths, OptionId::Missing}) {
        const OptionSpec& option = *std::find_if(OptionTable().begin(), OptionTable().end(),
                                                 [id](const OptionSpec& entry) { return entry.id == id; });
        Words values;
        const std::string names(option.valueName);
        // Splits the value name at its bars. For "a|b" the first turn takes one character from 0,
        // the second starts at 2 and finds no bar; substr then cuts the huge length to the rest,
        // "b". The break must come before start = bar + 1, which would wrap to 0 and start over.
        for (std::size_t start = 0, bar;; start = bar + 1) {
            bar = names.find('|', start);
            values.insert(names.substr(start, bar - start));
            if (bar == std::string::npos) break;
        }
        EXPECT_EQ(Complete({"make", "--face", "X", "--" + std::string(option.longName), ""}), values)
            << option.longName;
    }
    // A started value narrows the offer, whether it is a word of its own or follows an equals
    // sign; in the second form the offer is the value alone, without "--weight=".
    EXPECT_EQ(Complete({"make", "--weight", "b"}), (Words{"bold"}));
    EXPECT_EQ(Complete({"make", "--weight=n"}), (Words{"normal"}));
}

// The test's font configuration (tests/fonts/fonts.conf) makes the names
// predictable; several hold blanks.
TEST(KvfontCompletion, OffersTheInstalledFamiliesForFace) {
    // Checked by membership and prefix, not as a whole set, so further installed families whose
    // names start with Nanum do not break the test.
    const Words nanum = Complete({"make", "--face", "Nanum"});
    EXPECT_TRUE(nanum.contains("NanumGothic")) << testing::PrintToString(nanum);
    EXPECT_TRUE(nanum.contains("NanumMyeongjo")) << testing::PrintToString(nanum);
    for (const std::string& name : nanum) EXPECT_TRUE(name.starts_with("Nanum")) << name;

    // A blank in a family name can be typed after a backslash or inside a quote still open at the
    // cursor. In each case the offer is the plain name, without the quoting.
    for (const std::string typed : {"Noto\\ Sans\\ CJK\\ K", "'Noto Sans CJK K", "\"Noto Sans CJK K"})
        EXPECT_EQ(Complete({"make", "--face", typed}), (Words{"Noto Sans CJK KR"})) << typed;
    EXPECT_EQ(Complete({"compare", "--face=DejaVu\\ Sans\\ M"}), (Words{"DejaVu Sans Mono"}));

    // Exactly the names kvfont faces lists (each line: the name, a tab, its coverage).
    const Outcome faces = Kvfont({"faces"}, ".");
    // Fatal, because the output of a failed run would make a meaningless list to compare with.
    ASSERT_EQ(faces.status, 0) << faces.err;
    Words listed;
    // The name ends at the first tab. When a line has none, the search returns npos or a tab of a
    // later line, and min falls back to the end of this line.
    for (std::size_t start = 0, end; (end = faces.out.find('\n', start)) != std::string::npos; start = end + 1)
        listed.insert(faces.out.substr(start, std::min(end, faces.out.find('\t', start)) - start));
    EXPECT_EQ(Complete({"make", "--face", ""}), listed);
}

TEST(KvfontCompletion, OffersFilesWhereAFileIsExpected) {
    TempDirectory dir;
    // The temporary streams create empty files, so the completion has names alone to go by. The
    // .FNT and .fnt pair shows that case does not matter, and gulim.pcf.gz that a double extension
    // is matched.
    for (const char* name : {"a.FNT", "b.fnt", "report.json", "sheet.png", "notes.txt", "face.ttf", "gulim.pcf.gz"})
        std::ofstream(dir / name);
    // A directory is offered wherever a path is expected, whatever extension is wanted, since the
    // file may lie inside it; only the two cases that take no path leave it out.
    std::filesystem::create_directory(dir / "glyphs");
    const struct {
        std::vector<std::string> words;
        Words offered;
    } cases[] = {
        {{"check", ""},
         {"a.FNT", "b.fnt", "report.json", "sheet.png", "notes.txt", "face.ttf", "gulim.pcf.gz", "glyphs"}},
        {{"show", ""},
         {"a.FNT", "b.fnt", "report.json", "sheet.png", "notes.txt", "face.ttf", "gulim.pcf.gz", "glyphs"}},
        {{"show", "a.FNT", "-o", ""}, {"sheet.png", "glyphs"}},
        {{"make", "--face", "X", "-o", ""}, {"a.FNT", "b.fnt", "glyphs"}},
        {{"make", "--report", ""}, {"report.json", "glyphs"}},
        {{"make", "--base", ""}, {"a.FNT", "b.fnt", "glyphs"}},
        {{"make", "--font-file", ""}, {"face.ttf", "gulim.pcf.gz", "glyphs"}},
        {{"show", "--base", ""},
         {"a.FNT", "b.fnt", "report.json", "sheet.png", "notes.txt", "face.ttf", "gulim.pcf.gz", "glyphs"}},
        {{"make", "--override", ""}, {"glyphs"}},
        {{"basic", "-C", ""}, {"glyphs"}},
        {{"show", "--base", "--export", "g"}, {"glyphs"}},
        {{"make", "--text", ""}, {}},
        {{"faces", ""}, {}},
    };
    // The same option can lead to different offers by command: -o gives pictures after show and
    // font files after make.
    for (const auto& c : cases) EXPECT_EQ(Complete(c.words, dir.path()), c.offered) << Describe(c.words);
}

}  // namespace
}  // namespace typoran::cli
