#pragma once
// How the option indices of the dialog become font parameters.

#include <array>

namespace typoran {

// Size index 0-6 to the cell height in pixels that a job renders at.
inline constexpr std::array<int, 7> SizeHeightMap = {21, 22, 23, 24, 25, 26, 27};
// The preview shows the same choice eight pixels smaller.
inline constexpr int kPreviewHeightReduction = 8;

constexpr int GenerationHeight(int sizeIndex) { return SizeHeightMap[static_cast<std::size_t>(sizeIndex)]; }
constexpr int PreviewHeight(int sizeIndex) { return GenerationHeight(sizeIndex) - kPreviewHeightReduction; }

// The size a conversion takes when none is chosen: the dialog's first
// choice, and kvfont's --size without the option.
inline constexpr int kDefaultSizeIndex = 3;
inline constexpr int kDefaultSize = GenerationHeight(kDefaultSizeIndex);
static_assert(kDefaultSize == 24);

// Weight index 0 is normal (400), 1 is bold (700).
constexpr int WeightOf(int weightIndex) { return weightIndex == 1 ? 700 : 400; }
// Italic and underline index 0 is off, 1 is on.
constexpr bool ItalicOf(int italicIndex) { return italicIndex == 1; }
constexpr bool UnderlineOf(int underlineIndex) { return underlineIndex == 1; }

}  // namespace typoran
