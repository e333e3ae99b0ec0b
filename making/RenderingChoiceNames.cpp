/*
 * Turns rendering choices into option text and hinting words back into values; one table serves
 * both directions, so a word written here can be read back.
 */
#include "making/RenderingChoiceNames.h"

#include <array>

namespace typoran {

namespace {

// In the order of platform::Hinting.
constexpr std::array<std::string_view, 4> kHintingNames{"native", "auto", "light", "none"};

}  // namespace

// The enumerator's value is the index, unchecked, so it must lie within 0 to 3.
std::string_view HintingName(platform::Hinting hinting) { return kHintingNames[std::size_t(hinting)]; }

std::optional<platform::Hinting> HintingNamed(std::string_view name) {
    for (std::size_t i = 0; i < kHintingNames.size(); ++i)
        if (name == kHintingNames[i]) return platform::Hinting(i);
    return std::nullopt;
}

std::string RenderingOptionsText(const ConversionRendering& choices) {
    std::string text = "--hinting " + std::string(HintingName(choices.hinting));
    // A threshold or pixel size of 0 counts as not chosen and adds no option.
    if (choices.threshold > 0) text += " --threshold " + std::to_string(choices.threshold);
    if (!choices.embeddedBitmaps) text += " --no-embedded-bitmaps";
    if (choices.pixelSize > 0) text += " --pixel-size " + std::to_string(choices.pixelSize);
    if (choices.legible) text += " --legible";
    return text;
}

}  // namespace typoran
