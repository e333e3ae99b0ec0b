#include "cli/ConversionOptions.h"

#include <array>

#include "generation/FontOptionMaps.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

namespace {

constexpr std::array<std::string_view, 4> kHintingNames{"native", "auto", "light", "none"};

}  // namespace

std::string_view HintingName(platform::Hinting hinting) { return kHintingNames[std::size_t(hinting)]; }

Expected<ConversionSettings> ReadConversionOptions(const ParsedArguments& arguments, std::string_view command) {
    ConversionSettings settings;
    const std::string* face = arguments.Value(OptionId::Face);
    if (face == nullptr || face->empty())
        return Failure{std::string(command) + " needs --face NAME; 'kvfont faces' lists them"};
    const auto faceName = platform::Utf8ToCp949(*face);
    if (!faceName) return Failure{"the face name '" + *face + "' cannot be written in code page 949"};
    settings.faceUtf8 = *face;
    settings.conversion.faceName = *faceName;

    const auto size = ParseWholeNumber(arguments.ValueOrDefault(OptionId::Size), SizeHeightMap.front(),
                                       SizeHeightMap.back(), "--size");
    if (!size) return size.failure();
    settings.size = *size;
    settings.conversion.sizeIndex = *size - SizeHeightMap.front();

    const std::string weight = arguments.ValueOrDefault(OptionId::Weight);
    if (weight != "normal" && weight != "bold") return Failure{"--weight takes normal or bold, not '" + weight + "'"};
    settings.bold = weight == "bold";
    settings.conversion.weightIndex = settings.bold ? 1 : 0;

    platform::RenderingChoices& rendering = settings.conversion.rendering;
    const std::string hinting = arguments.ValueOrDefault(OptionId::Hinting);
    bool known = false;
    for (std::size_t i = 0; i < kHintingNames.size(); ++i) {
        if (hinting != kHintingNames[i]) continue;
        rendering.hinting = platform::Hinting(i);
        known = true;
    }
    if (!known) return Failure{"--hinting takes native, auto, light or none, not '" + hinting + "'"};
    if (const std::string* threshold = arguments.Value(OptionId::Threshold)) {
        const auto value = ParseWholeNumber(*threshold, 1, 255, "--threshold");
        if (!value) return value.failure();
        rendering.threshold = *value;
    }
    rendering.embeddedBitmaps = !arguments.Has(OptionId::NoEmbeddedBitmaps);

    const auto shiftX =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::ShiftX), -kMaxShift, kMaxShift, "--shift-x");
    if (!shiftX) return shiftX.failure();
    const auto shiftY =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::ShiftY), -kMaxShift, kMaxShift, "--shift-y");
    if (!shiftY) return shiftY.failure();
    settings.conversion.glyphShift = POINT{*shiftX, *shiftY};
    return settings;
}

std::string RenderingOptionsText(const platform::RenderingChoices& choices) {
    std::string text = "--hinting " + std::string(HintingName(choices.hinting));
    if (choices.threshold > 0) text += " --threshold " + std::to_string(choices.threshold);
    if (!choices.embeddedBitmaps) text += " --no-embedded-bitmaps";
    return text;
}

}  // namespace typoran::cli
