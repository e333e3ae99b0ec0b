#include "fontimage/BaseFontImage.h"

// The asset's bytes are placed in read-only data by the assembler, which also
// refuses to build when the file does not have the size of a font image.
// The build sets TYPORAN_BASE_FONT_IMAGE_PATH to the asset's path as a string
// literal and TYPORAN_FONT_IMAGE_BYTES to the size of a font image.
#define TYPORAN_STRINGIFY2(x) #x
#define TYPORAN_STRINGIFY(x) TYPORAN_STRINGIFY2(x)

#if defined(__wasm__)
// WebAssembly's assembler names a data section by its own syntax, and checks
// no size: web/CMakeLists.txt does.
asm(".section .rodata.typoran_base_font_image,\"\",@\n"
    ".globl typoran_base_font_image\n"
    "typoran_base_font_image:\n"
    ".incbin \"" TYPORAN_BASE_FONT_IMAGE_PATH
    "\"\n"
    ".size typoran_base_font_image, " TYPORAN_STRINGIFY(TYPORAN_FONT_IMAGE_BYTES) "\n");
#else
asm(".pushsection .rodata.typoran_base_font_image, \"a\"\n"
    ".global typoran_base_font_image\n"
    ".type typoran_base_font_image, @object\n"
    "typoran_base_font_image:\n"
    ".incbin \"" TYPORAN_BASE_FONT_IMAGE_PATH "\"\n"
    "typoran_base_font_image_end:\n"
    ".size typoran_base_font_image, typoran_base_font_image_end - typoran_base_font_image\n"
    ".if typoran_base_font_image_end - typoran_base_font_image - " TYPORAN_STRINGIFY(TYPORAN_FONT_IMAGE_BYTES) "\n"
    ".error \"the base font image asset does not have the size of a font image\"\n"
    ".endif\n"
    ".popsection\n");
#endif

extern "C" const typoran::FontImage typoran_base_font_image;

// The build's number for the assembler's check is the layout's size, and
// the bytes the assembler places are exactly one FontImage.
static_assert(TYPORAN_FONT_IMAGE_BYTES == typoran::kFontImageBytes,
              "fontimage/CMakeLists.txt's TYPORAN_FONT_IMAGE_BYTES must equal kFontImageBytes");
static_assert(sizeof(typoran::FontImage) == typoran::kFontImageBytes);

namespace typoran {

const FontImage& BaseFontImage() { return typoran_base_font_image; }

}  // namespace typoran
