#pragma once
// One source font of the base image, opened with FreeType, and the two ways
// the generator draws its glyphs into a cell: through an exact map from font
// units to cell pixels (unhinted), or hinted at a pixel size as a desktop
// draws text.
//
// The generator stands apart from platform/gdi on purpose: it made the
// committed asset resources/base_font_image.bin and must redraw it the same
// on any machine, from named font files and exact maps from font units,
// whereas the stand-in desktop matches faces through fontconfig, scales by
// the font's ascent and descent and caches faces for threads. So it opens
// FreeType itself, with wrappers of its own here, and decodes FreeType's
// monochrome bitmaps itself (FontSource.cpp), by the same layout as
// platform/gdi/MonochromeBitmap.h. It links only fontimage/ and FreeType.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <optional>
#include <string>

#include "tools/base_image/InkBitmap.h"

namespace typoran::base_image {

class FreeTypeLibrary {
public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

// The ink extent of a glyph's outline in font units (y up).
struct OutlineBox {
    double xMin, yMin, xMax, yMax;
};

// Maps font units to cell pixels: column = x * scaleX + originX,
// row = originY - y * scaleY (rows grow downwards, so originY is the
// baseline's row edge).
struct CellMap {
    double scaleX, scaleY, originX, originY;
};

class FontSource {
public:
    // Opens face `index` of the font file at `path`; throws on failure, since
    // the generator cannot go on without its fonts.
    FontSource(const FreeTypeLibrary& library, std::string path, int index = 0);
    ~FontSource();
    FontSource(const FontSource&) = delete;
    FontSource& operator=(const FontSource&) = delete;

    const std::string& path() const { return path_; }
    std::string name() const;
    double unitsPerEm() const { return face_->units_per_EM; }

    // Whether the font maps the code point to a glyph of its own.
    bool Covers(char32_t codePoint) const;
    // The outline's exact ink extent; nullopt for a glyph without outline
    // or without ink.
    std::optional<OutlineBox> InkBox(char32_t codePoint) const;
    // The font's capital height in font units (from "H").
    double CapHeight() const;

    // Draws the outline through `map`, unhinted, in monochrome.
    InkBitmap RenderMapped(char32_t codePoint, const CellMap& map) const;
    // Draws the glyph hinted in monochrome at `pixelsPerEm`, with the pen at
    // column penX and the baseline at the top edge of row baselineRow.
    InkBitmap RenderHinted(char32_t codePoint, double pixelsPerEm, int penX, int baselineRow) const {
        return RenderHinted(codePoint, pixelsPerEm, pixelsPerEm, penX, baselineRow);
    }
    // The same with a width and a height of the em of their own.
    InkBitmap RenderHinted(char32_t codePoint, double emWidth, double emHeight, int penX, int baselineRow) const;

private:
    const FreeTypeLibrary& library_;
    std::string path_;
    FT_Face face_ = nullptr;
};

}  // namespace typoran::base_image
