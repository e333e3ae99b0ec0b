// A command line as values and back: every make option read from its words
// and written back as the same words; a page's request of named choices
// read as the command line it stands for; words quoted so that a shell
// reads them back whole.

#include "cli/CommandRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/MakeCommand.h"

namespace typoran::cli {
namespace {

// The tests turn words into parsed arguments and back, and compare whole word lists, so order
// counts as well as content. RoundTrip does this for a command line; the request tests start from
// JSON, write the result as words and send those through RoundTrip again. The ShellWord test lets
// a real shell split the quoted words. The brackets printed here make empty words and spaces
// visible in a failure: `--face` with an empty value shows as `[--face] []`.
std::string Shown(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += "[" + word + "] ";
    return text;
}

// The words of `args` for `command`, read and written back.
std::vector<std::string> RoundTrip(const Command& command, const std::vector<std::string>& args) {
    // The views point into `args`, which must outlive the parse and the use of its result.
    const std::vector<std::string_view> views(args.begin(), args.end());
    const auto parsed = ParseArguments(views, command.options);
    EXPECT_TRUE(parsed) << parsed.failure().message;
    // A refused line is recorded as a failure and gives no words, so the caller's comparison fails
    // too, without reading a value that is not there.
    return parsed ? CommandLineOf(command, *parsed) : std::vector<std::string>{};
}

// Between them, every option of make, each in the form and order its words
// are written back in.
// clang-format off
const std::vector<std::vector<std::string>> kMakeCommandLines = {
    {"--help"},
    {"--face", "NanumGothic"},
    {"--font-file", "나눔 고딕.ttf", "--face-index", "2", "--size", "22", "--weight", "normal", "--hangul", "--ascii",
     "--range", "U+0020-U+007E", "--range", "U+3131", "-C", "out dir", "-j", "4"},
    {"--face", "X", "-o", "a.FNT", "--hinting", "light", "--threshold", "128", "--no-embedded-bitmaps",
     "--pixel-size", "20", "--shift-x", "-3", "--shift-y", "2"},
    {"--face", "X", "--base", "start.FNT", "--widths", "fixed:20", "--missing", "fallback", "--override", "glyphs",
     "--report", "r.json", "--allow-substitute", "--chars-from", "music", "--chars-from", "lyrics.lrc",
     "--digits-equal", "--fallback-face", "A", "--fallback-face", "B C", "--legible",
     "--hangul-shift-x", "1", "--hangul-shift-y", "-1", "--ascii-shift-x", "2", "--ascii-shift-y", "-2",
     "--range-shift", "U+AC00-U+ACFF:1,1", "--range-shift", "U+0041:0,-1"},
    {"--face", "X", "--plain", "--as-dialog"},
    // Values that are empty or look like options are values still.
    {"--face", "", "-o", "--ascii"},
};
// clang-format on

TEST(CommandLineOf, WritesBackTheWordsOfEveryMakeOption) {
    // Collects the options met in the whole table. The loop at the end then fails for an option
    // that make takes but no line gives, so a new option needs a line in the table.
    std::set<OptionId> given;
    for (const auto& args : kMakeCommandLines) {
        SCOPED_TRACE(Shown(args));
        EXPECT_EQ(RoundTrip(kMakeCommand, args), args);
        // Parsed a second time because RoundTrip returns only the words, not the option ids.
        const std::vector<std::string_view> views(args.begin(), args.end());
        const auto parsed = ParseArguments(views, kMakeCommand.options);
        ASSERT_TRUE(parsed);
        for (const auto& [id, value] : parsed->options) given.insert(id);
    }
    for (const OptionId id : kMakeCommand.options)
        EXPECT_TRUE(given.contains(id)) << "no command line of the table gives --"
                                        << std::find_if(OptionTable().begin(), OptionTable().end(), [id](auto& option) {
                                               // The result is dereferenced without a test for the
                                               // end, so each option of make must have its entry in
                                               // OptionTable. This runs only when the expectation
                                               // fails.
                                               return option.id == id;
                                           })->longName;
}

// A lone `-` is an operand and stands first without dashes. `-start.FNT` would be read as an
// option, so it comes last, after `--`.
TEST(CommandLineOf, PutsOperandsFirstOrAfterTwoDashesWhenOneLooksLikeAnOption) {
    const Command* show = nullptr;
    for (const Command* command : AllCommands())
        if (command->name == "show") show = command;
    // Stops the test here, since `show` is dereferenced below.
    ASSERT_NE(show, nullptr);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"start.FNT", "--text", "가 나", "--scale", "2", "-o", "p.png"},
             {"-", "--range", "U+0041"},
             {"--scale", "2", "--", "-start.FNT"},
         }) {
        SCOPED_TRACE(Shown(args));
        EXPECT_EQ(RoundTrip(*show, args), args);
    }
}

TEST(RequestField, NamesEveryOptionButHelpOnceAmongTheOptionsOfEachCommand) {
    // Compares two truth values, so it fails both when an option lacks a name and when Help has
    // one.
    for (const OptionSpec& option : OptionTable())
        EXPECT_EQ(RequestField(option.id).empty(), option.id == OptionId::Help) << option.longName;
    for (const Command* command : AllCommands()) {
        std::set<std::string_view> fields;
        for (const OptionId id : command->options)
            if (id != OptionId::Help) {
                // insert gives false in `second` for a name already in the set. The set is new for
                // each command, since a request is read against one command at a time.
                EXPECT_TRUE(fields.insert(RequestField(id)).second) << RequestField(id);
            }
    }
}

// Throws rather than returning null, so callers can use the reference at once; GoogleTest reports
// the exception as a failure of the running test.
const Command& CommandNamed(std::string_view name) {
    for (const Command* command : AllCommands())
        if (command->name == name) return *command;
    throw std::logic_error("no command " + std::string(name));
}

// One request and its outcome. When `refusal` is set the request must fail and `words` is not
// looked at.
struct RequestCase {
    const char* command;
    const char* json;
    std::vector<std::string> words;           // when read
    std::optional<std::string> refusal = {};  // part of the message when refused
};

// False, null, an empty text and an empty array all give no words, and an empty entry in `ranges`
// is skipped. A single text stands for a list of one. The words follow the command's own order,
// not that of the JSON: `shiftY` comes before `directory` in the second request, but `-C` before
// `--shift-y` in its words. Unknown names and wrong types are refused.
const RequestCase kRequestCases[] = {
    {"make",
     R"({"fontFile":"/fonts/user/a b.ttf","faceIndex":1,"hangul":true,"ranges":["U+0041","","U+0042"],)"
     R"("legible":false,"threshold":"","shiftX":null,"fallbackFaces":[]})",
     {"--font-file", "/fonts/user/a b.ttf", "--face-index", "1", "--hangul", "--range", "U+0041", "--range", "U+0042"}},
    {"make",
     R"({"face":"X","ranges":"U+0041","shiftY":-2,"directory":"/out"})",
     {"--face", "X", "--range", "U+0041", "-C", "/out", "--shift-y", "-2"}},
    // The choices of make that compare does not take are left out.
    {"compare",
     R"({"face":"X","legible":true,"ranges":["U+0041"],"output":"c.png","scale":2})",
     {"--face", "X", "--scale", "2", "-o", "c.png"}},
    {"show", R"({"operands":["-start.FNT"],"text":"가\n나"})", {"--text", "가\n나", "--", "-start.FNT"}},
    {"show", R"({"base":true,"text":"A"})", {"--base", "--text", "A"}},
    {"make", "[]", {}, "a request is a JSON object"},
    {"make", "{", {}, "a request is a JSON object"},
    {"make", R"({"bogus":1})", {}, "no field 'bogus'"},
    {"make", R"({"--face":"X"})", {}, "no field '--face'"},
    {"make", R"({"hangul":"yes"})", {}, "'hangul' takes true or false"},
    {"make", R"({"size":[24]})", {}, "'size' takes a text or a whole number"},
    {"make", R"({"size":24.5})", {}, "'size' takes a text or a whole number"},
    {"make", R"({"face":true})", {}, "'face' takes a text or a whole number"},
    {"show", R"({"operands":"x"})", {}, "'operands' takes an array of texts"},
};

TEST(ReadRequest, ReadsNamedChoicesAsTheCommandLineTheyStandFor) {
    for (const RequestCase& c : kRequestCases) {
        SCOPED_TRACE(c.json);
        const Command& command = CommandNamed(c.command);
        const auto read = ReadRequest(command, c.json);
        if (c.refusal) {
            ASSERT_FALSE(read);
            // Only part of the message is matched, so the wording around it may change.
            EXPECT_NE(read.failure().message.find(*c.refusal), std::string::npos) << read.failure().message;
            // A refused request has no value to write back as words.
            continue;
        }
        ASSERT_TRUE(read) << read.failure().message;
        const std::vector<std::string> words = CommandLineOf(command, *read);
        EXPECT_EQ(words, c.words) << Shown(words);
        // What the command line says is what the request read.
        EXPECT_EQ(RoundTrip(command, words), words);
    }
}

// Both ticks without other characters are make's default and add no words. With a range beside
// them they are spelled out as `--hangul --ascii`. Other characters alone suffice, as with
// `charsFrom`; with neither ticks nor characters the request is refused.
TEST(ReadMakeRequest, TakesTheTwoRangesAsTicksAndRefusesNothingToConvert) {
    const struct {
        const char* json;
        std::vector<std::string> words;  // empty: refused
    } cases[] = {
        {R"({"face":"X","hangul":true,"ascii":true})", {"--face", "X"}},
        {R"({"face":"X","hangul":true,"ascii":true,"ranges":["U+0041"]})",
         {"--face", "X", "--hangul", "--ascii", "--range", "U+0041"}},
        {R"({"face":"X","hangul":true,"ascii":false})", {"--face", "X", "--hangul"}},
        {R"({"face":"X","hangul":false,"ascii":false,"ranges":["U+0041"]})", {"--face", "X", "--range", "U+0041"}},
        {R"({"face":"X","charsFrom":["music"]})", {"--face", "X", "--chars-from", "music"}},
        {R"({"face":"X","hangul":false,"ascii":false,"ranges":[]})", {}},
        {R"({"face":"X"})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = ReadMakeRequest(c.json);
        // An empty list can mark a refusal because each accepted case has at least the words of
        // its face.
        if (c.words.empty()) {
            ASSERT_FALSE(read);
            EXPECT_NE(read.failure().message.find("nothing to convert"), std::string::npos) << read.failure().message;
        } else {
            ASSERT_TRUE(read) << read.failure().message;
            EXPECT_EQ(CommandLineOf(kMakeCommand, *read), c.words);
        }
    }
}

// What /bin/sh makes of `line`: its words, each ended by a NUL.
std::string WordsOfShell(const std::string& line) {
    // The shell's printf repeats its format for each argument, so an empty word still gives one
    // NUL. If popen fails the pointer is null: the loop ends at once, pclose is not called and the
    // result is empty.
    const std::unique_ptr<FILE, int (*)(FILE*)> shell(::popen(("printf '%s\\0' " + line).c_str(), "r"), ::pclose);
    std::string words;
    char buffer[256];
    // Appending by count keeps the NULs, which would end a C string.
    for (std::size_t n; shell && (n = std::fread(buffer, 1, sizeof buffer, shell.get())) > 0;) words.append(buffer, n);
    return words;
}

// Each word is checked twice: its quoted form against the table, then all of them together through
// the shell, which must give back the original words.
TEST(ShellWord, QuotesWhatAShellWouldSplitOrExpandAndLeavesTheRestReadable) {
    const struct {
        const char* word;
        const char* shown;
    } cases[] = {
        {"NanumGothicBold.ttf", "NanumGothicBold.ttf"},
        {"U+0041-U+005A", "U+0041-U+005A"},
        {"-3", "-3"},
        {"fixed:20", "fixed:20"},
        {"", "''"},
        {"나눔 고딕.ttf", "'나눔 고딕.ttf'"},
        {"나눔고딕", "'나눔고딕'"},
        {"it's", "'it'\\''s'"},
        {"KVFONT(X).FNT", "'KVFONT(X).FNT'"},
        {"$HOME `id` *", "'$HOME `id` *'"},
        {"two\nlines", "'two\nlines'"},
    };
    std::string line, expected;
    for (const auto& c : cases) {
        EXPECT_EQ(ShellWord(c.word), c.shown);
        line += " " + ShellWord(c.word);
        // The NUL is added as a char; appending the literal "\0" would add nothing.
        expected += std::string(c.word) + '\0';
    }
    EXPECT_EQ(WordsOfShell(line), expected);
}

}  // namespace
}  // namespace typoran::cli
