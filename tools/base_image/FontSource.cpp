/*
 * Opens font faces through FreeType and turns their glyphs into ink bitmaps placed in cell
 * coordinates. One route loads the bare outline in font units and maps it through a CellMap; the
 * other lets FreeType scale and hint the glyph at a given size. Both end in the same bitmap
 * decoder and crop the result. Each load replaces the glyph held in the face, const method or not,
 * so one source must not be used by two threads at once.
 */
#include "tools/base_image/FontSource.h"

#include FT_OUTLINE_H
#include FT_BBOX_H

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace typoran::base_image {

namespace {

// The ink of a FreeType monochrome bitmap, its top-left pixel at (left,
// top): one bit a pixel, the left-most pixel of a byte its bit of value 128,
// rows |pitch| bytes long, the top row first in memory for a positive pitch
// and last for a negative one (the layout platform/gdi/MonochromeBitmap.h
// describes; see FontSource.h for why this tool decodes it itself).
InkBitmap InkOfMonochromeBitmap(const FT_Bitmap& bitmap, int left, int top) {
    InkBitmap result;
    result.left = left;
    result.top = top;
    result.width = int(bitmap.width);
    result.height = int(bitmap.rows);
    result.ink.resize(std::size_t(result.width) * std::size_t(result.height));
    // The pitch is negative for bottom-up bitmaps, so its size gives the row length and its sign
    // is used just for the row order.
    const std::ptrdiff_t stride = std::abs(std::ptrdiff_t(bitmap.pitch));
    for (int y = 0; y < result.height; ++y) {
        // With three rows and a negative pitch, picture row 0 is memory row 2.
        const std::ptrdiff_t memoryRow = bitmap.pitch >= 0 ? y : result.height - 1 - y;
        const unsigned char* row = bitmap.buffer + memoryRow * stride;
        for (int x = 0; x < result.width; ++x)
            result.ink[std::size_t(y) * std::size_t(result.width) + std::size_t(x)] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return result;
}

}  // namespace

// A throw here means the destructor does not run, so FT_Done_FreeType is not called on a library
// that failed to start.
FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType");
}

FreeTypeLibrary::~FreeTypeLibrary() { FT_Done_FreeType(library_); }

// The library must outlive the source: FT_Done_FreeType also frees the faces still open, and the
// destructor would then release this one again.
FontSource::FontSource(const FreeTypeLibrary& library, std::string path, int index)
    : library_(library), path_(std::move(path)) {
    if (FT_New_Face(library_.get(), path_.c_str(), index, &face_) != 0)
        throw std::runtime_error("cannot open font " + path_ + " (is its Debian package installed?)");
}

FontSource::~FontSource() { FT_Done_Face(face_); }

std::string FontSource::name() const {
    return std::string(face_->family_name ? face_->family_name : "?") + " " +
           (face_->style_name ? face_->style_name : "");
}

bool FontSource::Covers(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint) != 0; }

// The box is in font units and measured on the curves themselves, not their control points. A
// missing glyph, a failed load, a glyph without points such as a space, and a box without extent
// all give nullopt.
std::optional<OutlineBox> FontSource::InkBox(char32_t codePoint) const {
    const FT_UInt glyph = FT_Get_Char_Index(face_, codePoint);
    if (glyph == 0) return std::nullopt;
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return std::nullopt;
    if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face_->glyph->outline.n_points == 0) return std::nullopt;
    FT_BBox box;
    FT_Outline_Get_BBox(&face_->glyph->outline, &box);
    // Both directions must be empty to be refused; a flat line, with width but no height, still
    // has a box.
    if (box.xMax <= box.xMin && box.yMax <= box.yMin) return std::nullopt;
    return OutlineBox{double(box.xMin), double(box.yMin), double(box.xMax), double(box.yMax)};
}

// The top of 'H' above the baseline, in font units. Without an 'H', 0.7 of the em stands in: 700
// for 1000 units.
double FontSource::CapHeight() const {
    const auto box = InkBox(U'H');
    return box ? box->yMax : 0.7 * unitsPerEm();
}

InkBitmap FontSource::RenderMapped(char32_t codePoint, const CellMap& map) const {
    const FT_UInt glyph = FT_Get_Char_Index(face_, codePoint);
    if (glyph == 0 || FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
        face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};

    // A canvas three cells wide and high, centred on the cell, so that ink
    // outside the cell is seen and not wrapped.
    constexpr int kMargin = kGlyphSize;
    // Must be a multiple of 8, as the pitch is kCanvas / 8 bytes: a 24-pixel cell gives 72 columns
    // in 9 bytes.
    constexpr int kCanvas = 3 * kGlyphSize;
    FT_Outline& outline = face_->glyph->outline;
    for (int i = 0; i < outline.n_points; ++i) {
        const double column = outline.points[i].x * map.scaleX + map.originX + kMargin;
        // Font units grow upwards and cell rows downwards, hence the minus. With originY 18,
        // scaleY 0.02 and y 700 the row is 18 - 14 = 4, before the margin.
        const double row = map.originY - outline.points[i].y * map.scaleY + kMargin;
        // The outline is changed in place, in the 1/64 pixels FreeType draws with; the next load
        // replaces it.
        outline.points[i].x = std::lround(column * 64);
        outline.points[i].y = std::lround((kCanvas - row) * 64);  // FreeType's y grows upwards
    }
    std::vector<unsigned char> buffer(kCanvas / 8 * kCanvas);
    FT_Bitmap bitmap{};
    bitmap.rows = kCanvas;
    bitmap.width = kCanvas;
    bitmap.pitch = kCanvas / 8;
    bitmap.buffer = buffer.data();
    bitmap.num_grays = 2;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    FT_Outline_Get_Bitmap(library_.get(), &outline, &bitmap);
    // The canvas starts one margin left of and above the cell, so its corner is (-kMargin,
    // -kMargin) in cell coordinates.
    return InkOfMonochromeBitmap(bitmap, -kMargin, -kMargin).Cropped();
}

InkBitmap FontSource::RenderHinted(char32_t codePoint, double emWidth, double emHeight, int penX,
                                   int baselineRow) const {
    const FT_UInt glyph = FT_Get_Char_Index(face_, codePoint);
    if (glyph == 0) return {};
    // At 72 dpi a point is a pixel, so the em sizes are in pixels. This size stays set on the
    // face, but RenderMapped loads unscaled and is not affected.
    FT_Set_Char_Size(face_, std::lround(emWidth * 64), std::lround(emHeight * 64), 72, 72);
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return {};
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_MONO) != 0) return {};
    // bitmap_top counts rows up from the baseline: with the baseline at row 18 and a bitmap_top of
    // 16, the ink starts at row 2.
    return InkOfMonochromeBitmap(face_->glyph->bitmap, penX + face_->glyph->bitmap_left,
                                 baselineRow - face_->glyph->bitmap_top)
        .Cropped();
}

}  // namespace typoran::base_image
