#pragma once
// The texts of the dialog's own message boxes, in code page 949, in the
// user's language where the program has both.

#include <string>
#include <vector>

#include "app/FontOptions.h"
#include "fontimage/FontImageLayout.h"

namespace typoran {

std::string CompletionMessage();  // "글꼴이 만들어 졌습니다"
std::string NoRangeMessage();     // "변환할 언어를 선택하세요"
std::string NoFontInstalledMessage();
// The file was not written, and `reasonUtf8` says why.
std::string WriteFailedMessage(const std::string& reasonUtf8);

// The characters of the selected ranges that came out blank (without ink)
// in the new font file, each list in code-point order.
struct BlankGlyphs {
    std::vector<CodePoint> hangul;            // of the 11,172 Hangul syllables
    std::vector<CodePoint> lettersAndDigits;  // of the 62 letters and digits
};

// How many characters a blank-glyph message shows of each list.
inline constexpr std::size_t kBlankCharactersShown = 5;

// Tells that the new file has blank glyphs because the face does not draw
// them: each list that is not empty counted, its first few characters
// shown, and `commandUtf8` (KvfontMakeCommand) with --missing base and
// --missing fallback as the remedy. Empty when both lists are.
std::string BlankGlyphsMessage(const BlankGlyphs& blank, const std::string& commandUtf8);

// The kvfont command that makes the file `options` makes, in UTF-8: the
// face, --as-dialog (kvfont's own defaults draw otherwise), and the size,
// weight and range where they are not kvfont's defaults.
std::string KvfontMakeCommand(const FontOptions& options);

}  // namespace typoran
