/*
 * Turns a command's words into operands and option values, and prints the help lines for the same
 * options, both from one constant table. ParseArguments looks each option word up in that table
 * among the ids the command accepts and stores its text by id, without judging what the text
 * means. Callers read it back through Value, Values or ValueOrDefault, the last falling back to
 * the table's default, and hand numbers on to ParseWholeNumber. Failures come back as one-line
 * messages in Expected values. The only state the functions share is the table, which never
 * changes.
 */
#include "cli/Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "generation/GlyphStyle.h"

namespace typoran::cli {

namespace {

// The default of --size in the option table's words: kDefaultCellHeight's two
// digits.
static_assert(kDefaultCellHeight >= 10 && kDefaultCellHeight <= 99);
// Built digit by digit because the table below is constexpr and its byDefault is a view, which
// needs characters that outlive it. A height of 24 would give 24 / 10 = 2 and 24 % 10 = 4, so
// "24"; the assertion above keeps both results single digits. The closing '\0' is what lets the
// array convert to a string_view.
constexpr char kDefaultSizeText[] = {char('0' + kDefaultCellHeight / 10), char('0' + kDefaultCellHeight % 10), '\0'};

// Entry order is the order of the help lines and of the lookups. Each id has one entry, but long
// names repeat: "range" belongs to Range, ConvertRange and ExportRange, "base" to Base and
// BaseFile, "hangul" to Hangul and EverySyllable. A command must accept at most one id of such a
// group, since the first accepted match wins and the others could not be reached by that name.
// Defaults are text in the form a user would type, and the optional last field is `repeatable`.
constexpr std::array kOptions{
    OptionSpec{OptionId::Help, '\0', "help", "", "show this help and exit", ""},
    OptionSpec{OptionId::Directory, 'C', "directory", "DIR", "write into DIR instead of the current directory", ""},
    OptionSpec{OptionId::Base, '\0', "base", "", "use the base image built into kvfont instead of a FILE", ""},
    OptionSpec{OptionId::Text, '\0', "text", "TEXT", "draw TEXT (UTF-8) as the player shows it", ""},
    OptionSpec{OptionId::Range, '\0', "range", "RANGE", "draw a grid of U+XXXX-U+YYYY or of U+XXXX", "U+AC00-U+ACFF"},
    OptionSpec{OptionId::Scale, '\0', "scale", "N", "draw each font pixel as N x N pixels, N from 1 to 16", "3"},
    OptionSpec{OptionId::Output, 'o', "output", "OUT.png", "the PNG file to write", ""},
    OptionSpec{OptionId::Face, '\0', "face", "NAME", "the installed font family to convert", ""},
    OptionSpec{OptionId::Size, '\0', "size", "PIXELS", "the cell height to render at, 21 to 27", kDefaultSizeText},
    OptionSpec{OptionId::Weight, '\0', "weight", "WEIGHT",
               "normal or bold; a --font-file is drawn at its own weight unless given", "bold"},
    OptionSpec{OptionId::Hangul, '\0', "hangul", "", "replace the Hangul syllables (with --ascii: both)", ""},
    OptionSpec{OptionId::Ascii, '\0', "ascii", "", "replace the letters and digits A-Z a-z 0-9", ""},
    OptionSpec{OptionId::Jobs, 'j', "jobs", "N", "render with N workers (default: one per core)", ""},
    OptionSpec{OptionId::FontOutput, 'o', "output-file", "FILE.FNT", "write the font file FILE.FNT instead of into DIR",
               ""},
    OptionSpec{OptionId::Hinting, '\0', "hinting", "MODE",
               "native (the font's own, as the dialog), auto, light or none", "native"},
    OptionSpec{OptionId::Threshold, '\0', "threshold", "N",
               "render anti-aliased, ink from coverage N of 255 (default: monochrome)", ""},
    OptionSpec{OptionId::NoEmbeddedBitmaps, '\0', "no-embedded-bitmaps", "",
               "render the outlines, not the font's bitmap strikes", ""},
    OptionSpec{OptionId::ShiftX, '\0', "shift-x", "N", "move converted glyphs N pixels right (negative: left), -8 to 8",
               "0"},
    OptionSpec{OptionId::ShiftY, '\0', "shift-y", "N", "move converted glyphs N pixels down (negative: up), -8 to 8",
               "0"},
    OptionSpec{OptionId::Override, '\0', "override", "DIR", "take the glyph of each file U+XXXX.png in DIR instead",
               ""},
    OptionSpec{OptionId::Report, '\0', "report", "FILE.json", "write the report as JSON to FILE.json too", ""},
    OptionSpec{OptionId::Export, '\0', "export", "DIR", "write each cell of the range as DIR/U+XXXX.png", ""},
    OptionSpec{OptionId::FontFile, '\0', "font-file", "PATH",
               "convert the font file PATH (installed or not) instead of --face", ""},
    OptionSpec{OptionId::FaceIndex, '\0', "face-index", "N", "the face of a collection file to convert", "0"},
    OptionSpec{OptionId::PixelSize, '\0', "pixel-size", "N",
               "scale an outline font to an em of N pixels, 8 to 32, centring its box in the cell "
               "(default: the cell height rule)",
               ""},
    OptionSpec{OptionId::ConvertRange, '\0', "range", "RANGE", "also convert U+XXXX-U+YYYY or U+XXXX (may be repeated)",
               "", true},
    OptionSpec{OptionId::Widths, '\0', "widths", "keep|fixed",
               "keep the starting file's widths, or one for every converted glyph (fixed: the widest's, fixed:N: N)",
               ""},
    OptionSpec{OptionId::DigitsEqual, '\0', "digits-equal", "", "give the ten digits one width, the widest of theirs",
               ""},
    OptionSpec{OptionId::BaseFile, '\0', "base", "FILE.FNT",
               "start from the font file FILE.FNT instead of the built-in base image", ""},
    OptionSpec{OptionId::Missing, '\0', "missing", "base|fallback",
               "a character the face lacks or draws empty: keep the start's, or draw it from a fallback face", ""},
    OptionSpec{OptionId::FallbackFace, '\0', "fallback-face", "NAME",
               "with --missing fallback, draw from the family NAME first (may be repeated, tried in order)", "", true},
    OptionSpec{OptionId::AllowSubstitute, '\0', "allow-substitute", "",
               "accept the desktop's substitute for a --face that names no installed family", ""},
    OptionSpec{OptionId::EverySyllable, '\0', "hangul", "", "list only the families that draw all 11,172 syllables",
               ""},
    OptionSpec{OptionId::TextFrom, '\0', "text-from", "PATH",
               "the text the player shows from PATH: tags, names, playlists, lyrics (may be repeated)", "", true},
    OptionSpec{OptionId::Bdf, '\0', "bdf", "OUT.bdf", "the BDF font file to write", ""},
    OptionSpec{OptionId::CharsFrom, '\0', "chars-from", "PATH",
               "also convert every character the player shows from PATH (may be repeated)", "", true},
    OptionSpec{OptionId::ExportRange, '\0', "range", "RANGE", "export only U+XXXX-U+YYYY or U+XXXX (may be repeated)",
               "", true},
    OptionSpec{OptionId::Against, '\0', "against", "FONT_FILE",
               "judge the glyphs against the font file FONT_FILE (installed or not) instead of --face", ""},
    OptionSpec{OptionId::Legible, '\0', "legible", "",
               "choose each glyph's one-bit cell to keep the outline's strokes apart and its counters open", ""},
    OptionSpec{OptionId::HangulShiftX, '\0', "hangul-shift-x", "N",
               "move the Hangul syllables N pixels right instead (default: --shift-x)", ""},
    OptionSpec{OptionId::HangulShiftY, '\0', "hangul-shift-y", "N",
               "move the Hangul syllables N pixels down instead (default: --shift-y)", ""},
    OptionSpec{OptionId::AsciiShiftX, '\0', "ascii-shift-x", "N",
               "move the letters and digits N pixels right instead (default: --shift-x)", ""},
    OptionSpec{OptionId::AsciiShiftY, '\0', "ascii-shift-y", "N",
               "move the letters and digits N pixels down instead (default: --shift-y)", ""},
    OptionSpec{OptionId::AllCharacters, '\0', "all", "",
               "with --text-from, list every character used, not only those the player cannot show", ""},
    OptionSpec{OptionId::RangeShift, '\0', "range-shift", "RANGE:DX,DY",
               "move the characters of U+XXXX-U+YYYY by DX right, DY down instead (may be repeated)", "", true},
};

bool Accepts(std::span<const OptionId> accepted, OptionId id) {
    return std::find(accepted.begin(), accepted.end(), id) != accepted.end();
}

// Matches the whole name, so a shortened "dir" does not find "directory". Testing the id as well
// is what lets entries share a name: for a command that accepts ConvertRange but not Range,
// "range" passes over the Range entry and goes on to the later one.
const OptionSpec* FindLong(std::string_view name, std::span<const OptionId> accepted) {
    for (const OptionSpec& entry : kOptions)
        if (entry.longName == name && Accepts(accepted, entry.id)) return &entry;
    return nullptr;
}

// Entries without a short form hold '\0' and are skipped, so a NUL character after the dash cannot
// match one of them.
const OptionSpec* FindShort(char name, std::span<const OptionId> accepted) {
    for (const OptionSpec& entry : kOptions)
        if (entry.shortName != '\0' && entry.shortName == name && Accepts(accepted, entry.id)) return &entry;
    return nullptr;
}

// Every OptionId needs its entry in kOptions, because the search result is dereferenced directly;
// add the entry together with a new enumerator.
const OptionSpec& EntryFor(OptionId id) {
    return *std::find_if(kOptions.begin(), kOptions.end(), [id](const OptionSpec& entry) { return entry.id == id; });
}

std::string DisplayName(const OptionSpec& entry) { return "--" + std::string(entry.longName); }

}  // namespace

// The span and the views inside it point at static storage, so a caller may keep them for the
// whole run.
std::span<const OptionSpec> OptionTable() { return kOptions; }

// The pointer leads into the `options` map, so it is good only while this object lives and the
// entry stays. A flag that was given yields a pointer to an empty string: test for nullptr, not
// for emptiness.
const std::string* ParsedArguments::Value(OptionId id) const {
    const auto found = options.find(id);
    return found == options.end() ? nullptr : &found->second;
}

// `repeated` is asked first because `options` keeps just the last value of a repeatable option. A
// value of any other option comes back as a list of one, so callers can treat both kinds alike.
std::vector<std::string> ParsedArguments::Values(OptionId id) const {
    if (const auto found = repeated.find(id); found != repeated.end()) return found->second;
    if (const std::string* value = Value(id)) return {*value};
    return {};
}

// Only absence brings in the default: "--scale=" counts as given and returns the empty string, not
// "3". An option that is absent and has no default gives an empty string too; Has tells the two
// apart.
std::string ParsedArguments::ValueOrDefault(OptionId id) const {
    const std::string* given = Value(id);
    return given != nullptr ? *given : std::string(EntryFor(id).byDefault);
}

// Walks the words once from left to right and returns at the first failure. With Output and Scale
// accepted, the words FILE -oa.png --scale 2 give the operand FILE, Output "a.png" and Scale "2".
Expected<ParsedArguments> ParseArguments(std::span<const std::string_view> args, std::span<const OptionId> accepted) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        // The length test comes before word[0], so an empty word becomes an operand without being
        // indexed. A word such as "-3" standing on its own is looked up as an option; after an
        // option that needs a value it is consumed below and does not reach this test.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            parsed.operands.emplace_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }

        // Split the word into the option and, when attached, its value.
        const OptionSpec* entry = nullptr;
        std::string_view spelled;
        std::optional<std::string_view> attached;
        if (word.starts_with("--")) {
            // The first '=' alone splits the word, so "--text=a=b" has the value "a=b". "--text="
            // sets `attached` to an empty view, which is not the same as leaving it unset: the
            // value is then empty and the next word is left alone.
            const std::size_t equals = word.find('=');
            spelled = word.substr(0, equals);
            if (equals != std::string_view::npos) attached = word.substr(equals + 1);
            entry = FindLong(spelled.substr(2), accepted);
        } else {
            // A short option is one character and the rest of the word is its value: "-j4" gives
            // "4" and "-j=4" gives "=4". Flags therefore cannot be bundled behind one dash.
            spelled = word.substr(0, 2);
            if (word.size() > 2) attached = word.substr(2);
            entry = FindShort(word[1], accepted);
        }
        if (entry == nullptr) return Failure{"unknown option '" + std::string(spelled) + "'"};
        const std::string named = "option '" + std::string(spelled) + "'";
        // Every option given lands in `options`, repeatable or not, so Has covers both kinds. Ids
        // are compared, not spellings, so "-j 2 --jobs=4" is refused as given twice.
        if (parsed.Has(entry->id) && !entry->repeatable) return Failure{named + " is given twice"};

        std::string value;
        if (entry->valueName.empty()) {
            if (attached) return Failure{named + " takes no value"};
        } else if (attached) {
            value = std::string(*attached);
        } else if (i + 1 < args.size()) {
            // The increment consumes the next word whatever it looks like: "--shift-x -3" gives
            // "-3", and a "--" in this place is a value and does not end the options.
            value = std::string(args[++i]);
        } else {
            return Failure{named + " needs a value (" + std::string(entry->valueName) + ")"};
        }
        // The list takes its copy before the string is moved from; in the other order it would
        // receive a moved-from string.
        if (entry->repeatable) parsed.repeated[entry->id].push_back(value);
        parsed.options[entry->id] = std::move(value);
    }
    return parsed;
}

// from_chars skips no spaces and takes no '+', so " 5" and "+5" are refused. It stops at the first
// character that is not part of the number, so "12px" leaves `stop` short of `end`, and a number
// too large for int sets `error`. Both bounds are themselves allowed.
Expected<int> ParseWholeNumber(const std::string& text, int low, int high, std::string_view what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        return Failure{std::string(what) + " takes a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high) + ", not '" + text + "'"};
    return value;
}

std::string OptionsHelp(std::span<const OptionId> accepted) {
    std::string help;
    for (const OptionSpec& entry : kOptions) {
        if (!Accepts(accepted, entry.id)) continue;
        // The braces make a string of two characters, where parentheses would mean a count and a
        // fill character. The four spaces are as wide as "-C, ", so long names line up with or
        // without a short form.
        std::string names = entry.shortName != '\0' ? std::string{'-', entry.shortName} + ", " : std::string("    ");
        names += DisplayName(entry);
        if (!entry.valueName.empty()) names += " " + std::string(entry.valueName);
        help += "  " + names;
        // Pads the names to 24 characters: "-C, --directory DIR" is 19 long and gets 5 spaces.
        // Longer ones, such as --no-embedded-bitmaps at 25 with its four leading spaces, get a
        // single space; the test also keeps the unsigned subtraction from wrapping around.
        help += std::string(names.size() < 24 ? 24 - names.size() : 1, ' ');
        help += std::string(entry.help);
        if (!entry.byDefault.empty()) help += " (default " + std::string(entry.byDefault) + ")";
        help += "\n";
    }
    return help;
}

}  // namespace typoran::cli
