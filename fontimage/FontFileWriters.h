#pragma once
// The two font files: the basic font (the base image unchanged) and a new
// font (the base image with the converted ranges patched in). Each writer
// writes the whole base image in one write, then the new-font writer reopens
// the file and overwrites the selected ranges in place. The file appears
// under its name only when it is complete; on any failure the target keeps
// what it held before and no temporary file is left.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "fontimage/FontImage.h"
#include "generation/ConvertedGlyphs.h"
#include "io/Failure.h"
#include "io/OutputFile.h"

namespace typoran {

// Writes "KVFONT(기본폰트).FNT" into `directory`. Gives the path written.
Expected<std::filesystem::path> WriteBasicFontFile(const std::filesystem::path& directory = ".");

// Writes "KVFONT(<face name>).FNT" into `directory`: the base image with the
// cells and widths of the Hangul range and/or the ASCII range (A-Z, a-z,
// 0-9) taken from `glyphs` and `widths`. `faceNameUtf8` is the face name in
// UTF-8, the encoding of file names on disk: the caller converts it from the
// desktop's code page, which the format does not know. At least one range
// should be selected; with none the file is the base image. Gives the path
// written.
Expected<std::filesystem::path> WriteNewFontFile(std::string_view faceNameUtf8, bool hangulRange, bool asciiRange,
                                                 const GlyphBuffer& glyphs, const RenderedWidths& widths,
                                                 const std::filesystem::path& directory = ".");

// The same, but the complete file replaces the target only if
// `stillWanted()` says so once it is written; otherwise it is discarded and
// the result is a failure saying so. A job whose window has gone uses it.
Expected<std::filesystem::path> WriteNewFontFile(std::string_view faceNameUtf8, bool hangulRange, bool asciiRange,
                                                 const GlyphBuffer& glyphs, const RenderedWidths& widths,
                                                 const std::filesystem::path& directory,
                                                 const std::function<bool()>& stillWanted);

// Writes the basic font, the base image, into `output` without committing
// it.
Expected<> WriteBasicFont(OutputFile& output);

// Writes the new font into `output` without committing it: the whole base
// image through a stream opened "wb+", then the selected ranges patched in
// after reopening it "rb+"; an output written straight through (a device,
// a pipe) gets the same bytes in one pass.
Expected<> WriteNewFont(OutputFile& output, bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                        const RenderedWidths& widths);

// The base image with the selected ranges taken from `glyphs` and
// `widths`: the bytes of the file WriteNewFont writes.
std::unique_ptr<FontImage> AssembleNewFont(bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                                           const RenderedWidths& widths);
// The same ranges copied into `image`, which holds the base image.
void PatchNewFont(FontImage& image, bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                  const RenderedWidths& widths);

// A font file written in two stages, so that most of the writing overlaps
// the work that makes its glyphs. WriteStartingImage writes `start`, the
// image that work begins with, and syncs it to the disk; once the glyphs
// are made, WriteFinishedImage writes only the cells and widths in which
// `finished` differs from `start`, in place, so that the final sync has
// little left to do. An output written straight through (a pipe) gets
// nothing at the first stage and the whole finished image at the second.
// Neither commits.
Expected<> WriteStartingImage(OutputFile& output, const FontImage& start);
Expected<> WriteFinishedImage(OutputFile& output, const FontImage& start, const FontImage& finished);

// One positioned write of the new-font patch: `bytes` go to file offset
// `offset`.
struct PatchWrite {
    std::size_t offset;
    std::span<const std::uint8_t> bytes;
};

// The positioned writes of a new font in the order they are made: for the
// Hangul range its cells then its widths; for the ASCII range the capital,
// small-letter and digit cells, then the digit, capital and small-letter
// widths; with both, all cells before all widths. Each run of cells side by
// side (the syllables, the capitals, ...) is one write. The spans point
// into `glyphs` and `widths`.
std::vector<PatchWrite> NewFontPatchWrites(bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                                           const RenderedWidths& widths);

}  // namespace typoran
