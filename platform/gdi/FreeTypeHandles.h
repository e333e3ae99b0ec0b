#pragma once
// Owning handles for FreeType objects: each is released exactly once, on
// every path.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <type_traits>

namespace typoran::platform {

struct FreeTypeLibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using FreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryRelease>;

struct FreeTypeFaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreeTypeFaceRelease>;

}  // namespace typoran::platform
