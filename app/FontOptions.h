#pragma once
// The dialog's record of the user's choices: what the preview shows, what a
// job renders and what the new font file is called. Only the dialog's
// handlers write it, on the dialog thread; a job reads it while the controls
// that could change it are disabled.

#include <cstdint>
#include <string>

#include "app/FontOptionMaps.h"

namespace typoran {

// Two fields per range box: HangulCheck and AsciiCheck are the boxes' values
// for the data exchange (DoDataExchange) only, while HangulRange and
// AsciiRange follow the boxes' clicks (OnCheckHangul, OnCheckAscii) and are
// what the make step and the writer read. The make step runs no data
// exchange, so the flags a file gets are those of the last click.
struct FontOptions {
    std::string FaceName;                        // code page 949 text; the first face of the list once the dialog is up
    std::int32_t HangulCheck = 1;                // data-exchange value of the Hangul range box
    std::int32_t AsciiCheck = 1;                 // data-exchange value of the ASCII range box
    std::int32_t SizeIndex = kDefaultSizeIndex;  // 0-6, see SizeHeightMap
    std::int32_t WeightIndex = 1;                // 0 normal, 1 bold
    std::int32_t ItalicIndex = 0;                // 0 upright, 1 italic
    std::int32_t UnderlineIndex = 0;             // 0 plain, 1 underlined
    std::int32_t FaceIndex = 0;                  // selected item of the face list
    std::int32_t HangulRange = 1;                // the Hangul syllables reach the new font file
    std::int32_t AsciiRange = 1;                 // the letters and digits reach the new font file
    std::int32_t BasicMode = 0;                  // 1: the make button writes the basic font
};

}  // namespace typoran
