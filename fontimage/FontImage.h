#pragma once
// The whole font image as a value: 65,536 glyph cells, then the width table.
// The struct is the file: its bytes are the file's bytes in order, so a font
// image is written and read as one block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "fontimage/FontImageLayout.h"
#include "fontimage/GlyphCell.h"

namespace typoran {

// The advance width in pixels of every code point, counted from column 0 of
// its cell. 0 is a valid width.
struct WidthTable {
    std::array<std::uint8_t, kWidthTableBytes> widths{};

    std::uint8_t operator[](CodePoint cp) const { return widths[cp]; }
    std::uint8_t& operator[](CodePoint cp) { return widths[cp]; }
};

struct FontImage {
    std::array<GlyphCell, kCodePointCount> cells{};
    WidthTable widths{};

    const GlyphCell& Cell(CodePoint cp) const { return cells[cp]; }
    GlyphCell& Cell(CodePoint cp) { return cells[cp]; }
    std::uint8_t Width(CodePoint cp) const { return widths[cp]; }
    void SetWidth(CodePoint cp, std::uint8_t width) { widths[cp] = width; }

    // The image as the bytes of a font file.
    std::span<const std::uint8_t, kFontImageBytes> Bytes() const {
        return std::span<const std::uint8_t, kFontImageBytes>(reinterpret_cast<const std::uint8_t*>(this),
                                                              kFontImageBytes);
    }
    std::span<std::uint8_t, kFontImageBytes> Bytes() {
        return std::span<std::uint8_t, kFontImageBytes>(reinterpret_cast<std::uint8_t*>(this), kFontImageBytes);
    }
};

static_assert(std::is_standard_layout_v<FontImage> && std::is_trivially_copyable_v<FontImage>);
static_assert(sizeof(FontImage) == kFontImageBytes, "the struct is exactly the file");
static_assert(offsetof(FontImage, widths) == kWidthTableOffset);
static_assert(alignof(FontImage) == 1);

}  // namespace typoran
