/*
 * Stands on both sides of the drawing: DialogRequest says what to draw, and DialogFontImage picks
 * from the result what the file takes. Widths pass from one job to the next through `measured`,
 * indexed by an entry's place in the conversion list.
 */
#include "app/DialogRequest.h"

#include "app/FaceNameUtf8.h"
#include "app/FontOptionMaps.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontFileName.h"
#include "generation/CharacterToDraw.h"
#include "generation/ConversionRepertoire.h"

namespace typoran {

static_assert(SizeHeightMap.front() == kMinCellHeight && SizeHeightMap.back() == kMaxCellHeight);
static_assert(GenerationHeight(kDefaultSizeIndex) == kDefaultCellHeight);

MakeRequest DialogRequest(const FontOptions& options, const CharStringTable& strings) {
    MakeRequest request;
    // A name that does not convert leaves request.face at its default; NewFontFilePath reports the
    // same failure.
    if (auto face = FaceNameUtf8(options.FaceName)) request.face = *face;
    request.faceName = options.FaceName;
    request.cellHeight = GenerationHeight(options.SizeIndex);
    request.weight = WeightOf(options.WeightIndex);
    request.codePoints = CodePointSelection{true, true, {}};
    request.characters = RepertoireCharacters(strings);
    return request;
}

Expected<std::filesystem::path> NewFontFilePath(const FontOptions& options) {
    const auto faceName = FaceNameUtf8(options.FaceName);
    if (!faceName) return faceName.failure();
    return std::filesystem::path(".") / NewFontFileName(*faceName);
}

std::unique_ptr<FontImage> DialogFontImage(const FontImage& made, const FontOptions& options,
                                           RenderedWidths& measured) {
    // Starting from a copy of the base image keeps its glyphs wherever a range is not selected.
    auto image = std::make_unique<FontImage>(BaseFontImage());
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const RepertoireEntry entry = ConversionRepertoire(k);
        // Done before the range test, so a range left out of this file still updates its widths. A
        // glyph measured at 14 and later drawn without ink gets 14; never measured, it gets 0.
        if (const std::uint8_t width = made.Width(entry.codePoint); width != 0) WidthDestination(measured, k) = width;
        const bool selected =
            entry.range == ConvertedRange::Hangul ? options.HangulRange != 0 : options.AsciiRange != 0;
        if (!selected) continue;
        image->Cell(entry.codePoint) = made.Cell(entry.codePoint);
        image->SetWidth(entry.codePoint, WidthDestination(measured, k));
    }
    return image;
}

}  // namespace typoran
