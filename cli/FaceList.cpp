/*
 * Pairs each installed family name with what it draws, and turns such a list into tab-separated
 * lines or a JSON array. ListInstalledFaces gathers and filters the list; FaceListText and
 * FaceListJson format what they are handed and look nothing up, so both can be given the same
 * list. No state is kept between calls.
 */
#include "cli/FaceList.h"

#include <cstddef>
#include <nlohmann/json.hpp>

#include "codepoints/Utf8.h"
#include "faces/InstalledFaces.h"
#include "generation/ConvertedGlyphs.h"

namespace typoran::cli {

namespace {

// A count as the marks write every number: thousands set off by commas.
std::string Grouped(int count) {
    std::string digits = std::to_string(count);
    // Works from the right, so a comma put in does not move the places still to come. "11172"
    // starts at 2 and becomes "11,172"; "812" starts at 0 and is left alone. The index is signed
    // because it drops below zero.
    for (auto at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), 1, ',');
    return digits;
}

std::string HangulMark(const FaceCoverage& coverage) {
    // The order matters: a face with all the syllables would also pass the allCommon test below.
    if (coverage.syllables == kHangulSyllableCount) return "Hangul: all 11,172";
    if (coverage.syllables == 0) return "Hangul: none";
    if (coverage.syllables == 2'350 && coverage.allCommon) return "Hangul: the 2,350 common only";
    if (coverage.allCommon) return "Hangul: the 2,350 common, " + Grouped(coverage.syllables) + " of 11,172";
    return "Hangul: " + Grouped(coverage.syllables) + " of 11,172";
}

}  // namespace

std::vector<ListedFace> ListInstalledFaces(bool everySyllable) {
    const std::vector<std::string> names = InstalledFaceNames();
    const std::vector<FaceCoverage> coverages = CoveragesOf(names);
    std::vector<ListedFace> faces;
    // Names and coverages are matched by index, so CoveragesOf has to give one entry for each name
    // in the same order.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!everySyllable || coverages[i].syllables == kHangulSyllableCount) faces.push_back({names[i], coverages[i]});
    return faces;
}

std::string FaceListText(std::span<const ListedFace> faces) {
    std::string text;
    for (const ListedFace& face : faces)
        text += face.family + '\t' + HangulMark(face.coverage) +
                "\tletters and digits: " + (face.coverage.lettersAndDigits ? "yes" : "no") + '\n';
    return text;
}

std::string FaceListJson(std::span<const ListedFace> faces) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // dump() throws on a string that is not valid UTF-8, so the family name goes through ValidUtf8
    // first.
    for (const ListedFace& face : faces)
        list.push_back({{"family", ValidUtf8(face.family)},
                        {"hangul", face.coverage.syllables},
                        {"allCommonHangul", face.coverage.allCommon},
                        {"lettersAndDigits", face.coverage.lettersAndDigits}});
    return list.dump();
}

}  // namespace typoran::cli
