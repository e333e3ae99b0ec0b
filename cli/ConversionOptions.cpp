#include "cli/ConversionOptions.h"

#include "fontimage/GlyphCell.h"
#include "making/FontFileFace.h"
#include "making/RenderingChoiceNames.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

Expected<ConversionSettings> ReadConversionOptions(const ParsedArguments& arguments, std::string_view command) {
    ConversionSettings settings;
    const std::string* face = arguments.Value(OptionId::Face);
    const std::string* fontFile = arguments.Value(OptionId::FontFile);
    if (face != nullptr && fontFile != nullptr)
        return Failure{std::string(command) + " takes --face NAME or --font-file PATH, not both"};
    if (arguments.Has(OptionId::FaceIndex) && fontFile == nullptr)
        return Failure{"--face-index chooses a face of --font-file PATH"};
    std::string family;
    if (fontFile != nullptr) {
        if (fontFile->empty()) return Failure{"--font-file needs a file name"};
        const auto index = ParseWholeNumber(arguments.ValueOrDefault(OptionId::FaceIndex), 0, 0xFFFF, "--face-index");
        if (!index) return index.failure();
        auto added = AddFontFileFace(*fontFile, *index);
        if (!added) return added.failure();
        family = *added;
        settings.fontFile = *fontFile;
    } else {
        if (face == nullptr || face->empty())
            return Failure{std::string(command) +
                           " needs --face NAME or --font-file PATH; 'kvfont faces' lists the faces"};
        family = *face;
    }
    const auto faceName = platform::Utf8ToCp949(family);
    if (!faceName) return Failure{"the face name '" + family + "' cannot be written in code page 949"};
    MakeRequest& request = settings.request;
    request.face = family;
    request.faceName = *faceName;

    const auto size =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::Size), kMinCellHeight, kMaxCellHeight, "--size");
    if (!size) return size.failure();
    request.cellHeight = *size;

    const std::string weight = arguments.ValueOrDefault(OptionId::Weight);
    if (weight != "normal" && weight != "bold") return Failure{"--weight takes normal or bold, not '" + weight + "'"};
    request.weight = weight == "bold" ? kBoldWeight : kNormalWeight;

    platform::RenderingChoices& rendering = request.rendering;
    const std::string hinting = arguments.ValueOrDefault(OptionId::Hinting);
    const auto hintingNamed = HintingNamed(hinting);
    if (!hintingNamed) return Failure{"--hinting takes native, auto, light or none, not '" + hinting + "'"};
    rendering.hinting = *hintingNamed;
    if (const std::string* threshold = arguments.Value(OptionId::Threshold)) {
        const auto value = ParseWholeNumber(*threshold, 1, 255, "--threshold");
        if (!value) return value.failure();
        rendering.threshold = *value;
    }
    rendering.embeddedBitmaps = !arguments.Has(OptionId::NoEmbeddedBitmaps);
    rendering.legible = arguments.Has(OptionId::Legible);
    if (const std::string* pixelSize = arguments.Value(OptionId::PixelSize)) {
        const auto value = ParseWholeNumber(*pixelSize, kMinPixelSize, kMaxPixelSize, "--pixel-size");
        if (!value) return value.failure();
        rendering.pixelSize = *value;
    }

    const auto shiftX =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::ShiftX), -kMaxShift, kMaxShift, "--shift-x");
    if (!shiftX) return shiftX.failure();
    const auto shiftY =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::ShiftY), -kMaxShift, kMaxShift, "--shift-y");
    if (!shiftY) return shiftY.failure();
    request.shift = POINT{*shiftX, *shiftY};
    // The legible rendering judges each glyph by what its 24 x 24 cell keeps.
    if (rendering.legible) rendering.kept = {-*shiftX, -*shiftY, kGlyphSize - *shiftX, kGlyphSize - *shiftY};
    return settings;
}

}  // namespace typoran::cli
