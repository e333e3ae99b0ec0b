#pragma once
// Reading a font file back: the mirror of the writers.

#include <filesystem>
#include <memory>

#include "fontimage/FontImage.h"
#include "io/Failure.h"

namespace typoran {

// Reads the font file at `path`. Refuses any file that is not exactly the
// size of a font image (the size is all that tells a font file apart),
// naming the file and its size.
Expected<std::unique_ptr<FontImage>> ReadFontImageFile(const std::filesystem::path& path);

}  // namespace typoran
