#pragma once
// The options of kvfont, in one table that every command draws from, and the
// one parser that reads them. Help text is made from the same table, so an
// option is described where it is defined.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/Failure.h"

namespace typoran::cli {

enum class OptionId {
    Help,
    Directory,
    Base,
    Text,
    Range,
    Scale,
    Output,
    Face,
    Size,
    Weight,
    Hangul,
    Ascii,
    Jobs,
    FontOutput,
    Hinting,
    Threshold,
    NoEmbeddedBitmaps,
    ShiftX,
    ShiftY,
    Override,
    Report,
    Export,
    FontFile,
    FaceIndex,
    PixelSize,
    ConvertRange,
    Widths,
    BaseFile,
    Missing,
    AllowSubstitute,
    EverySyllable,
    TextFrom,
    Bdf,
    ExportRange,
    CharsFrom,
    DigitsEqual,
    FallbackFace,
    Against,
    Legible,
    HangulShiftX,
    HangulShiftY,
    AsciiShiftX,
    AsciiShiftY,
    RangeShift,
    AllCharacters,
};

struct OptionSpec {
    OptionId id;
    char shortName;              // '\0' when the option has no short form
    std::string_view longName;   // without the leading "--"
    std::string_view valueName;  // empty for an option that takes no value
    std::string_view help;       // one line
    std::string_view byDefault;  // the value when the option is not given; empty for none
    bool repeatable = false;     // may be given more than once; Values() has them all
};

// Every option of every command. Two options may share a short name when
// no command takes both (-o is a picture for show and a font file for
// make): a command's words are looked up among the options it takes.
std::span<const OptionSpec> OptionTable();

// What a command line said: its operands in order and the options given.
// An option without a value is present with an empty string.
struct ParsedArguments {
    std::vector<std::string> operands;
    std::map<OptionId, std::string> options;                // the last value of a repeatable option
    std::map<OptionId, std::vector<std::string>> repeated;  // every value of a repeatable option, in order

    bool Has(OptionId id) const { return options.contains(id); }
    // The value of `id`, or nullptr when it was not given.
    const std::string* Value(OptionId id) const;
    // The value of `id`, or its default from the option table when it was
    // not given, so that a default is read exactly as a value typed in.
    std::string ValueOrDefault(OptionId id) const;
    // Every value of `id` in the order given; empty when it was not given.
    std::vector<std::string> Values(OptionId id) const;
};

// Reads `args` (the words after the command name) for a command that takes
// the options `accepted`. Options may come anywhere among the operands, as
// "--name VALUE", "--name=VALUE", "-x VALUE" or "-xVALUE"; "--" ends the
// options, and "-" alone is an operand. Refuses an option not in `accepted`,
// a missing value, a value given to a flag and an option given twice
// (unless it is repeatable); the
// message is one line that names the option.
Expected<ParsedArguments> ParseArguments(std::span<const std::string_view> args, std::span<const OptionId> accepted);

// Reads `text`, the value of the option named `what` (such as "--size"),
// as a whole number from `low` to `high` in decimal, a leading minus sign
// allowed; the message is one line that names the option, the bounds and
// the text.
Expected<int> ParseWholeNumber(const std::string& text, int low, int high, std::string_view what);

// The help lines of the options `accepted`, one per option, in table order,
// each ending with a newline and naming the default where there is one.
std::string OptionsHelp(std::span<const OptionId> accepted);

}  // namespace typoran::cli
