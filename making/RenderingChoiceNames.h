#pragma once
// The rendering choices as they are named to a person: the words of
// --hinting, and the options that give a set of choices, as the command
// line, the report and the compare sheet write them.

#include <optional>
#include <string>
#include <string_view>

#include "generation/ConversionRendering.h"

namespace typoran {

// The word of `hinting`: native, auto, light or none.
std::string_view HintingName(platform::Hinting hinting);

// The hinting a word names; nullopt for any other word.
std::optional<platform::Hinting> HintingNamed(std::string_view name);

// The options of `choices` as they are typed to kvfont make, such as
// "--hinting auto --threshold 128"; "--hinting native" for the defaults.
std::string RenderingOptionsText(const ConversionRendering& choices);

}  // namespace typoran
