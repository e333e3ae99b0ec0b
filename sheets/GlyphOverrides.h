#pragma once
// Glyphs drawn by hand that survive regeneration: each file U+XXXX.png of a
// directory is the glyph of that code point, put into the font file in
// place of what was generated or taken from the base image. kvfont show
// --export writes such files, so a person can export a range, fix a few
// glyphs in any image editor and convert again.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codepoints/CodePointRange.h"
#include "fontimage/FontImage.h"
#include "io/Failure.h"
#include "io/PngImage.h"

namespace typoran {

// The largest glyph image file read: far more than a 24 x 24 PNG needs,
// even with an editor's colour profile and notes.
inline constexpr std::size_t kMaxGlyphImageBytes = std::size_t{1} << 20;

// "U+XXXX.png", four upper-case hex digits: the name export gives `cp`.
std::string GlyphFileName(CodePoint cp);

// The code point a glyph file is named after: "U+" and 1 to 4 hex digits
// of either case, then ".png" in any case; nullopt for any other name.
std::optional<CodePoint> CodePointOfGlyphFileName(std::string_view name);

// The glyph in the PNG data `bytes`: a kGlyphSize x kGlyphSize image, laid
// on white, whose dark pixels (grey level below 128 of 255) are ink. Fails
// with a reason of a few words for anything else. A pure function of
// `bytes`.
Expected<GlyphCell> GlyphFromPng(std::span<const std::uint8_t> bytes);

// The picture export writes of `cell`: ink black, the rest white.
RgbCanvas GlyphPicture(const GlyphCell& cell);

struct GlyphOverride {
    CodePoint codePoint;
    GlyphCell cell;
    // The width given for it in the directory's widths file; none: measured
    // (OverrideWidth).
    std::optional<std::uint8_t> width;
};

// The file of an override directory that gives glyphs' widths: one line
// "U+XXXX N" for each glyph whose width is N (0-255) rather than measured,
// each naming a code point with a picture in the directory. Blank lines
// and lines beginning with '#' are left alone.
inline constexpr std::string_view kOverrideWidthsFile = "widths.txt";

// A file of the directory that cannot be used, and why.
struct OverrideProblem {
    std::filesystem::path file;
    std::string reason;
};

struct GlyphOverrides {
    std::vector<GlyphOverride> glyphs;      // in code-point order
    std::vector<OverrideProblem> problems;  // in file-name order
};

// Reads every entry of `directory` except those whose names begin with '.'
// (a file manager's or an editor's own): each must be a regular file named
// U+XXXX.png, of at most kMaxGlyphImageBytes, holding a glyph as
// GlyphFromPng reads it, and no two may name the same code point; or the
// widths file (kOverrideWidthsFile), whose every bad line is a problem of
// its own. Every entry that fails is a problem; the caller uses the glyphs
// only when there are none. Fails when the directory itself cannot be read.
Expected<GlyphOverrides> ReadGlyphOverrides(const std::filesystem::path& directory);

// The width of an override of `cp` drawn as `cell`, measured as a
// generated glyph of its range is: one past the rightmost ink column for a
// Hangul syllable, two past it for a letter or digit and for every other
// code point (the rule of the base image's letters and punctuation too). A
// cell without ink keeps `otherwise`, the width the code point has without
// the override, as a generated glyph without ink keeps what it held.
std::uint8_t OverrideWidth(CodePoint cp, const GlyphCell& cell, std::uint8_t otherwise);

// Puts every override into `image`: its cell, and its width as given, else
// as above.
void ApplyOverrides(FontImage& image, std::span<const GlyphOverride> overrides);

// Writes the cell of every code point of `range` in `font` as
// `directory`/U+XXXX.png (GlyphPicture), replacing files of those names.
// Creates `directory` when it is missing (its parent must exist). Each file
// is complete or absent at any moment; the directory is synced once at the
// end. Stops at the first failure, naming the file; a directory it created
// is then removed again, with the pictures it wrote there (never what
// another hand put in it meanwhile).
// The threads that ExportGlyphs uses at most.
inline constexpr std::size_t kMaxExportThreads = 8;

Expected<> ExportGlyphs(const FontImage& font, CodePointRange range, const std::filesystem::path& directory);

}  // namespace typoran
