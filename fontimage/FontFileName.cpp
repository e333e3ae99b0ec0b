#include "fontimage/FontFileName.h"

namespace typoran {

namespace {

bool IsForbiddenOnThePlayer(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string NewFontFileName(std::string_view faceNameUtf8) {
    std::string name = "KVFONT(";
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so the
    // mapping never splits a character.
    for (unsigned char c : faceNameUtf8) name += IsForbiddenOnThePlayer(c) ? '_' : static_cast<char>(c);
    name += ").FNT";
    return name;
}

std::string BasicFontFileName() { return "KVFONT(기본폰트).FNT"; }

}  // namespace typoran
