#pragma once
// The font file that kvfont make writes when it goes beyond the dialog: a
// file name of the user's choosing, or glyphs overridden by hand. It is
// the same image as the dialog's writer makes, assembled in memory first.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "fontimage/ConvertedGlyphs.h"
#include "fontimage/Failure.h"
#include "fontimage/FontImage.h"
#include "fontimage/ReplacementFile.h"

namespace typoran::cli {

// The base image with the selected ranges taken from `glyphs` and `widths`,
// exactly as the dialog's writer patches them into its file.
std::unique_ptr<FontImage> AssembleNewFont(bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                                           const RenderedWidths& widths);

// Writes `image` as the font file `path`, which appears only when complete:
// on a failure `path` keeps what it held and no temporary file is left.
// Gives the failure, naming the file and the reason, or nothing.
std::optional<Failure> WriteFontImage(const FontImage& image, const std::filesystem::path& path);

// Writes `text` into the file that `replacement` stands for and puts it in
// place, with the same care. Gives the failure or nothing.
std::optional<Failure> WriteTextFile(ReplacementFile replacement, std::string_view text);

}  // namespace typoran::cli
