/*
 * Prepares characters for drawing, either from single code points, asking the system for the bytes
 * of each, or from the conversion list, whose bytes are already in a CharStringTable.
 */
#include "generation/CharacterToDraw.h"

#include "generation/ConversionRepertoire.h"
#include "platform/kernel/Kernel.h"

namespace typoran {

CharacterToDraw CharacterOf(CodePoint cp) {
    CharacterToDraw character;
    character.codePoint = cp;
    const WCHAR unit = WCHAR(cp);
    char bytes[4] = {};
    BOOL usedDefault = FALSE;
    // The length is 1, not -1, so no terminating zero is converted or counted: in code page 949,
    // U+AC00 gives count 2 and the bytes B0 A1.
    const int count = WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    // usedDefault means the bytes are only a substitute character; inCodePage then stays false and
    // codePage stays zero, so the character is drawn as UTF-16.
    if (count > 0 && count <= int(character.codePage.size()) && !usedDefault) {
        character.inCodePage = true;
        for (int i = 0; i < count; ++i) character.codePage[std::size_t(i)] = bytes[i];
    }
    return character;
}

std::vector<CharacterToDraw> CharactersOf(std::span<const CodePoint> codePoints) {
    std::vector<CharacterToDraw> characters;
    characters.reserve(codePoints.size());
    for (const CodePoint cp : codePoints) characters.push_back(CharacterOf(cp));
    return characters;
}

std::vector<CharacterToDraw> RepertoireCharacters(const CharStringTable& strings) {
    std::vector<CharacterToDraw> characters(kConvertedEntryCount);
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        CharacterToDraw& character = characters[std::size_t(k)];
        character.codePoint = ConversionRepertoire(k).codePoint;
        character.inCodePage = true;
        // Entry k of the table must belong to entry k of the list, as BuildCharStringTable fills
        // it.
        character.codePage = strings.entries[std::size_t(k)];
    }
    return characters;
}

}  // namespace typoran
