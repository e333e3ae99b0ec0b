// The dialog's file from a conversion of the whole list: only the selected
// ranges reach it, each on its code points, and a character drawn without
// ink keeps the width an earlier job of the run measured.

#include "app/DialogRequest.h"

#include <gtest/gtest.h>

#include <memory>

#include "fontimage/BaseFontImage.h"
#include "generation/ConversionRepertoire.h"

namespace typoran {
namespace {

// A made image whose converted glyphs and widths differ from each other and
// from any base glyph.
std::unique_ptr<FontImage> Made() {
    auto made = std::make_unique<FontImage>(BaseFontImage());
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const CodePoint cp = ConversionRepertoire(k).codePoint;
        for (std::size_t i = 0; i < kGlyphCellBytes; ++i)
            made->Cell(cp).bytes()[i] = std::uint8_t((k * 7 + i * 13) % 251 + 1);
        made->SetWidth(cp, std::uint8_t(k % 200 + 30));
    }
    return made;
}

FontOptions Selecting(bool hangul, bool ascii) {
    FontOptions options;
    options.HangulRange = hangul;
    options.AsciiRange = ascii;
    return options;
}

TEST(DialogFontImage, OnlyTheSelectedRangesComeFromTheJobEachOnItsCodePoints) {
    const auto made = Made();
    const struct { bool hangul, ascii; } selections[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& selection : selections) {
        SCOPED_TRACE(testing::Message() << "hangul " << selection.hangul << ", ascii " << selection.ascii);
        RenderedWidths measured{};
        const auto image = DialogFontImage(*made, Selecting(selection.hangul, selection.ascii), measured);
        for (int u = 0; u < int(kCodePointCount); ++u) {
            const auto cp = CodePoint(u);
            const bool hangul = IsHangulSyllable(cp);
            const bool ascii = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9');
            const FontImage& from =
                (hangul && selection.hangul) || (ascii && selection.ascii) ? *made : BaseFontImage();
            ASSERT_TRUE(image->Cell(cp) == from.Cell(cp) && image->Width(cp) == from.Width(cp))
                << "U+" << std::hex << u;
        }
    }
}

TEST(DialogFontImage, ACharacterWithoutInkKeepsTheWidthAnEarlierJobMeasured) {
    auto made = Made();
    RenderedWidths measured{};
    DialogFontImage(*made, Selecting(true, true), measured);
    // The next job draws 가 and A without ink (width 0), and B with.
    made->SetWidth(0xAC00, 0);
    made->SetWidth('A', 0);
    made->SetWidth('B', 9);
    const auto image = DialogFontImage(*made, Selecting(true, false), measured);
    EXPECT_EQ(image->Width(0xAC00), 30) << "the earlier job's width";
    EXPECT_EQ(measured.upper[0], 30 + (11'172 % 200)) << "kept for a later job, though not in this file";
    EXPECT_EQ(measured.upper[1], 9) << "every entry measured with ink is kept, selected or not";
    RenderedWidths fresh{};
    EXPECT_EQ(DialogFontImage(*made, Selecting(true, true), fresh)->Width('A'), 0) << "zero at the start";
}

}  // namespace
}  // namespace typoran
