/*
 * Converts a command's choices between a JSON request, ParsedArguments and the words of a command
 * line. ReadRequest finds each JSON field in kFields, and the option's entry in the shared table
 * then decides whether it is read as a flag, a single value or a repeatable one. CommandLineOf
 * goes the other way, from ParsedArguments to words that can be parsed again. ShellWord quotes a
 * single word, so that a line put together from such words can be pasted into a shell.
 */
#include "cli/CommandRequest.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace typoran::cli {

namespace {

struct Field {
    OptionId id;
    std::string_view name;
};

// The field of every option but --help. A request names these and no
// option: the page keeps working when an option is spelled otherwise.
// clang-format off
constexpr std::array kFields{
    Field{OptionId::Directory, "directory"},
    Field{OptionId::Base, "base"},
    Field{OptionId::Text, "text"},
    Field{OptionId::Range, "range"},
    Field{OptionId::Scale, "scale"},
    Field{OptionId::Output, "output"},
    Field{OptionId::Face, "face"},
    Field{OptionId::Size, "size"},
    Field{OptionId::Weight, "weight"},
    Field{OptionId::Hangul, "hangul"},
    Field{OptionId::Ascii, "ascii"},
    Field{OptionId::Jobs, "jobs"},
    Field{OptionId::FontOutput, "outputFile"},
    Field{OptionId::Hinting, "hinting"},
    Field{OptionId::Threshold, "threshold"},
    Field{OptionId::NoEmbeddedBitmaps, "noEmbeddedBitmaps"},
    Field{OptionId::ShiftX, "shiftX"},
    Field{OptionId::ShiftY, "shiftY"},
    Field{OptionId::Override, "override"},
    Field{OptionId::Report, "report"},
    Field{OptionId::Export, "export"},
    Field{OptionId::FontFile, "fontFile"},
    Field{OptionId::FaceIndex, "faceIndex"},
    Field{OptionId::PixelSize, "pixelSize"},
    Field{OptionId::ConvertRange, "ranges"},
    Field{OptionId::Widths, "widths"},
    Field{OptionId::BaseFile, "baseFile"},
    Field{OptionId::Missing, "missing"},
    Field{OptionId::AllowSubstitute, "allowSubstitute"},
    Field{OptionId::EverySyllable, "everySyllable"},
    Field{OptionId::TextFrom, "textFrom"},
    Field{OptionId::Bdf, "bdf"},
    Field{OptionId::ExportRange, "exportRanges"},
    Field{OptionId::CharsFrom, "charsFrom"},
    Field{OptionId::DigitsEqual, "digitsEqual"},
    Field{OptionId::FallbackFace, "fallbackFaces"},
    Field{OptionId::Against, "against"},
    Field{OptionId::Legible, "legible"},
    Field{OptionId::HangulShiftX, "hangulShiftX"},
    Field{OptionId::HangulShiftY, "hangulShiftY"},
    Field{OptionId::AsciiShiftX, "asciiShiftX"},
    Field{OptionId::AsciiShiftY, "asciiShiftY"},
    Field{OptionId::RangeShift, "rangeShifts"},
    Field{OptionId::AllCharacters, "allCharacters"},
    Field{OptionId::Plain, "plain"},
    Field{OptionId::AsDialog, "asDialog"},
};
// clang-format on

constexpr std::string_view kOperands = "operands";

// The search result is dereferenced without a test for the end, so an id passed here must have an
// entry in OptionTable().
const OptionSpec& SpecOf(OptionId id) {
    const auto table = OptionTable();
    return *std::find_if(table.begin(), table.end(), [id](const OptionSpec& option) { return option.id == id; });
}

bool Takes(const Command& command, OptionId id) {
    return std::find(command.options.begin(), command.options.end(), id) != command.options.end();
}

// The text of one value: a string as it is, a whole number in decimal; an
// empty string or null is none.
Expected<std::optional<std::string>> ValueText(const nlohmann::json& value, std::string_view field) {
    if (value.is_null()) return std::optional<std::string>();
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        return text.empty() ? std::optional<std::string>() : std::optional<std::string>(std::move(text));
    }
    // Holds for signed and unsigned integers alike: 12 becomes "12" and -3 becomes "-3". 1.5, 12.0
    // and true fall through to the failure.
    if (value.is_number_integer()) return std::optional<std::string>(value.dump());
    return Failure{"the field '" + std::string(field) + "' takes a text or a whole number, not " + value.dump()};
}

}  // namespace

// Gives an empty view for an id without a field, such as Help. The names are string literals, so
// the view stays valid.
std::string_view RequestField(OptionId id) {
    for (const Field& field : kFields)
        if (field.id == id) return field.name;
    return {};
}

Expected<ParsedArguments> ReadRequest(const Command& command, std::string_view json) {
    // The false turns off exceptions: malformed text comes back as a discarded value, which the
    // next line refuses together with valid JSON that is no object.
    const nlohmann::json request = nlohmann::json::parse(json, nullptr, false);
    if (request.is_discarded() || !request.is_object()) return Failure{"a request is a JSON object of choices"};
    ParsedArguments arguments;
    for (const auto& item : request.items()) {
        // Named, not bound: clang 14 captures no structured binding.
        const std::string& name = item.key();
        const nlohmann::json& value = item.value();
        // Operands belong to no option, so they are read before the field lookup. Unlike option
        // values, they must be strings, and an empty one is kept.
        if (name == kOperands) {
            if (!value.is_array()) return Failure{"the field 'operands' takes an array of texts"};
            for (const nlohmann::json& operand : value) {
                if (!operand.is_string()) return Failure{"the field 'operands' takes an array of texts"};
                arguments.operands.push_back(operand.get<std::string>());
            }
            continue;
        }
        const auto field = std::find_if(kFields.begin(), kFields.end(), [&](const Field& f) { return f.name == name; });
        if (field == kFields.end()) return Failure{"a request has no field '" + name + "'"};
        // A known field that this command does not take is skipped without a look at its value,
        // while an unknown name fails above. One set of choices can thus be sent to different
        // commands.
        if (!Takes(command, field->id)) continue;
        const OptionSpec& option = SpecOf(field->id);
        if (option.valueName.empty()) {
            if (!value.is_boolean() && !value.is_null()) return Failure{"the field '" + name + "' takes true or false"};
            // A flag that is set is stored with an empty value; false and null store nothing.
            if (value.is_boolean() && value.get<bool>()) arguments.options[field->id] = "";
            continue;
        }
        // Brings both shapes to one loop: "a" becomes ["a"], and an array for a repeatable option
        // is used as it is. An array for any other option is wrapped once more, so ValueText meets
        // an array and refuses it.
        const nlohmann::json values = value.is_array() && option.repeatable ? value : nlohmann::json::array({value});
        for (const nlohmann::json& each : values) {
            auto text = ValueText(each, name);
            if (!text) return text.failure();
            if (!*text) continue;
            // This copy must come before the move below, which empties the text. For ["a", "",
            // "b"], repeated holds "a" and "b", and options keeps the last, "b".
            if (option.repeatable) arguments.repeated[field->id].push_back(**text);
            arguments.options[field->id] = std::move(**text);
        }
    }
    return arguments;
}

// Gives the words after the command's name. Options follow the order of command.options, not that
// of the request, and a short name is preferred to the long one.
std::vector<std::string> CommandLineOf(const Command& command, const ParsedArguments& arguments) {
    std::vector<std::string> options;
    for (const OptionId id : command.options) {
        if (!arguments.Has(id)) continue;
        const OptionSpec& option = SpecOf(id);
        const std::string spelled =
            option.shortName != '\0' ? std::string{'-', option.shortName} : "--" + std::string(option.longName);
        if (option.valueName.empty()) {
            options.push_back(spelled);
            continue;
        }
        // The option is spelled again before each value, and the value stays a word of its own, so
        // it needs no joining or escaping here.
        for (const std::string& value : arguments.Values(id)) {
            options.push_back(spelled);
            options.push_back(value);
        }
    }
    // An operand such as "-a.fnt" would be read as an option, so one of these moves all operands
    // behind "--": "-o x -- -a.fnt". A lone "-" does not count, hence the size test.
    const bool operandsLast =
        std::any_of(arguments.operands.begin(), arguments.operands.end(),
                    [](const std::string& operand) { return operand.size() > 1 && operand[0] == '-'; });
    std::vector<std::string> words;
    if (!operandsLast) words = arguments.operands;
    words.insert(words.end(), options.begin(), options.end());
    if (operandsLast) {
        words.emplace_back("--");
        words.insert(words.end(), arguments.operands.begin(), arguments.operands.end());
    }
    return words;
}

// A word made only of plain characters comes back unchanged. Others are put in single quotes: "My
// Font" becomes 'My Font', and an empty word becomes '', which a shell would otherwise drop.
std::string ShellWord(std::string_view word) {
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
    };
    if (!word.empty() && std::all_of(word.begin(), word.end(), plain)) return std::string(word);
    std::string quoted = "'";
    // Single quotes cannot hold a single quote, so each one closes the quoting, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace typoran::cli
