// The reader of glyph override images: any bytes in a file U+XXXX.png.
// Besides not crashing or reading out of bounds, a glyph that is read must
// come back the same from the picture kvfont show --export makes of it.

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sheets/GlyphOverrides.h"

using namespace typoran;
using namespace typoran;

namespace {

// `picture` as PNG bytes, by libpng's own writer.
std::vector<std::uint8_t> Encode(const RgbCanvas& picture) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < picture.height(); ++y) {
        const auto row = picture.Row(y);
        rgb.insert(rgb.end(), row.begin(), row.end());
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width());
    image.height = png_uint_32(picture.height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) __builtin_trap();
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) __builtin_trap();
    png.resize(size);
    return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // kvfont reads no more than this from a file.
    if (size > kMaxGlyphImageBytes) return -1;
    const auto cell = GlyphFromPng(std::span<const std::uint8_t>(data, size));
    if (!cell) {
        if (cell.failure().message.empty()) __builtin_trap();
        return 0;
    }
    const auto back = GlyphFromPng(Encode(GlyphPicture(*cell)));
    if (!back || !(*back == *cell)) __builtin_trap();
    return 0;
}
