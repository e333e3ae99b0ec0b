#pragma once
// What kvfont faces tells: the installed families the dialog offers, each
// with what it draws of the characters make converts. One value, printed
// as kvfont's lines for a person and as JSON for the web page.

#include <span>
#include <string>
#include <vector>

#include "faces/FaceCoverage.h"

namespace typoran::cli {

struct ListedFace {
    std::string family;  // UTF-8, as 'kvfont make --face' takes it
    FaceCoverage coverage;
};

// The installed families in the dialog's order; with `everySyllable`, only
// those that draw all 11,172 syllables.
std::vector<ListedFace> ListInstalledFaces(bool everySyllable);

// One line a family: the name, a tab, its Hangul ("Hangul: all 11,172",
// "Hangul: the 2,350 common only", ...), a tab and "letters and digits:
// yes" or "no".
std::string FaceListText(std::span<const ListedFace> faces);

// [{"family":"NanumGothic","hangul":11172,"allCommonHangul":true,
// "lettersAndDigits":true}, ...]: "hangul" the syllables drawn,
// "allCommonHangul" whether all 2,350 of KS X 1001 are among them.
std::string FaceListJson(std::span<const ListedFace> faces);

}  // namespace typoran::cli
