#pragma once
// One character of a conversion as the text output draws it: its code
// page 949 bytes where the code page has it (padded with zero bytes, which
// draw nothing), else its UTF-16 unit; and the face it is drawn with.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "fontimage/FontImageLayout.h"
#include "generation/CharStringTable.h"

namespace typoran {

struct CharacterToDraw {
    CodePoint codePoint = 0;
    bool inCodePage = false;         // drawn from `codePage`, else as UTF-16
    std::array<char, 3> codePage{};  // the bytes, then zeros
    std::string faceName;            // code page 949; empty: the conversion's face
};

// `cp` with its code page 949 bytes, drawn with the conversion's face.
CharacterToDraw CharacterOf(CodePoint cp);

// Each of `codePoints` as CharacterOf gives it, in order.
std::vector<CharacterToDraw> CharactersOf(std::span<const CodePoint> codePoints);

// The conversion list, entry k as character k, with the strings of
// `strings` (BuildCharStringTable).
std::vector<CharacterToDraw> RepertoireCharacters(const CharStringTable& strings);

}  // namespace typoran
