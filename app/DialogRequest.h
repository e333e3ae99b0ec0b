#pragma once
// The dialog's options as the core's terms: the request a new font is made
// from, the file it goes to, and the file's image from what was made. The
// dialog's quirks live here: the job draws the whole conversion list
// whatever the range boxes say, and only the file takes the selected
// ranges; a character drawn without ink keeps the width an earlier job of
// the same run measured for it.

#include <filesystem>
#include <memory>

#include "app/FontOptions.h"
#include "fontimage/FontImage.h"
#include "generation/CharStringTable.h"
#include "generation/ConvertedGlyphs.h"
#include "io/Failure.h"
#include "making/MakeRequest.h"

namespace typoran {

// The request of a job with `options`: the face, the size's cell height and
// the weight, the whole conversion list in its order with the code-page
// strings of `strings`; never italic or underlined.
MakeRequest DialogRequest(const FontOptions& options, const CharStringTable& strings);

// "KVFONT(<face name>).FNT" in the current directory, or why the face name
// cannot name a file.
Expected<std::filesystem::path> NewFontFilePath(const FontOptions& options);

// The new font file's image: the base image with the ranges `options`
// selects taken from `made`, the image made of the whole conversion list.
// A character of the list drawn without ink (width 0 in `made`) gets the
// width of `measured`, which holds, for each entry of the list, the width
// last measured from ink in this run (zero at the start); the widths
// measured now go into `measured` first.
std::unique_ptr<FontImage> DialogFontImage(const FontImage& made, const FontOptions& options, RenderedWidths& measured);

}  // namespace typoran
