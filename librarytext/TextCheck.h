#pragma once
// A font file checked against the text a music library shows: for each
// character used, where its glyph comes from, how often it is used and in
// which files. The same check is printed for a person and written as JSON
// for scripts.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "fontimage/FontImage.h"
#include "librarytext/TextCollection.h"

namespace typoran {

// Where the glyph of a character comes from in a font file.
enum class GlyphSource {
    Converted,  // its cell or width differs from the base image
    Base,       // the base image's, unchanged (a blank by design, such as the space, too)
    Blank,      // an empty cell where the character should leave ink: the player shows nothing
    Beyond,     // above U+FFFF: the player has no place for it
};
inline constexpr std::size_t kGlyphSourceCount = 4;

// The source of `character` in `font`; a pure function.
GlyphSource SourceOf(const FontImage& font, char32_t character);

// Whether the player fails to show `source`: a blank or a character beyond
// its reach.
constexpr bool IsFailing(GlyphSource source) { return source == GlyphSource::Blank || source == GlyphSource::Beyond; }

// The word of the text and JSON forms: "converted", "base", "blank", "beyond".
const char* GlyphSourceName(GlyphSource source);

// How many files are named for each character.
inline constexpr std::size_t kListedFiles = 3;

struct UsedCharacter {
    char32_t character = 0;
    GlyphSource source = GlyphSource::Base;
    std::size_t uses = 0;            // times it occurs in all the texts
    std::size_t fileCount = 0;       // files it occurs in
    std::vector<std::size_t> files;  // the first kListedFiles of them, in TextCollection::files
};

struct TextCheck {
    std::filesystem::path font;                             // the font file checked, as given
    std::vector<UsedCharacter> characters;                  // in code-point order
    std::array<std::size_t, kGlyphSourceCount> bySource{};  // characters of each source
};

// Checks every character of `collection` against `font`, which was read
// from `fontPath`.
TextCheck CheckText(const FontImage& font, const std::filesystem::path& fontPath, const TextCollection& collection);

// Which characters the check for a person lists.
enum class ListedCharacters {
    Failing,  // only those the player fails to show
    Every,    // those, then every character used
};

// The check for a person, the problem first: what was read, how many of
// the characters used the player fails to show, and a row for each of them
// (code point, the character, source, uses, the first files), the most
// used first; then how the others fare, and the first kListedFiles files
// and fields decoded from code page 949. With ListedCharacters::Every,
// every file decoded so, then a row for every character in code-point
// order. Paths are decoded as DecodePathText
// does, their control characters made harmless for a terminal.
std::string TextCheckText(const TextCheck& check, const TextCollection& collection, ListedCharacters listed);

// `path` fit for one line of a terminal or a JSON string: decoded as
// DecodePathText does, C0 control characters and DEL as blanks, C1
// control characters (which begin escape sequences too) as U+FFFD.
std::string ShownPathText(const std::filesystem::path& path);

// The same as a JSON document, every character and file whole.
std::string TextCheckJson(const TextCheck& check, const TextCollection& collection);

}  // namespace typoran
