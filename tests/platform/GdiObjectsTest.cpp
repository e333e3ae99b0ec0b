/*
 * Follows GDI handles from creation through selection to deletion, and checks the LOGFONTA record
 * that a font gives back. Calls given a deleted handle or one of the wrong kind report failure
 * through their return value. Two cases differ: a font deleted while selected goes on drawing in
 * that context, and a stock object survives DeleteObject.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Gdi.h"
#include "tests/platform/Drawing.h"

namespace typoran {
namespace {

TEST(LogFont, HasTheDesktopsLayout) {
    // Five 4-byte numbers, eight single bytes and a 32-byte name: 20 + 8 + 32 = 60. An 8-byte
    // LONG, as a plain long is on 64-bit Linux, would break this.
    static_assert(sizeof(LOGFONTA) == 60);
    EXPECT_EQ(offsetof(LOGFONTA, lfWeight), 16u);
    EXPECT_EQ(offsetof(LOGFONTA, lfItalic), 20u);
    EXPECT_EQ(offsetof(LOGFONTA, lfCharSet), 23u);
    EXPECT_EQ(offsetof(LOGFONTA, lfFaceName), 28u);
}

TEST(GdiObjects, GetObjectGivesTheLogFontTheFontWasMadeFrom) {
    HFONT font = CreateFontA(-13, 0, 0, 0, FW_BOLD, 1, 0, 1, HANGUL_CHARSET, 0, 0, PROOF_QUALITY, 0, "Some Face");
    ASSERT_NE(font, nullptr);
    // Without a buffer, the call returns the size that the record needs.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), int(sizeof(LOGFONTA)));
    LOGFONTA logicalFont{};
    EXPECT_EQ(GetObjectA(font, sizeof logicalFont, &logicalFont), int(sizeof logicalFont));
    EXPECT_EQ(logicalFont.lfHeight, -13);
    EXPECT_EQ(logicalFont.lfWeight, FW_BOLD);
    EXPECT_EQ(logicalFont.lfItalic, 1);
    EXPECT_EQ(logicalFont.lfUnderline, 0);
    EXPECT_EQ(logicalFont.lfStrikeOut, 1);
    EXPECT_EQ(logicalFont.lfCharSet, HANGUL_CHARSET);
    EXPECT_STREQ(logicalFont.lfFaceName, "Some Face");

    // A short buffer gets the start of the record.
    LONG height = 0;
    // Four bytes hold just lfHeight, the first field, and the result is the number of bytes
    // copied.
    EXPECT_EQ(GetObjectA(font, sizeof height, &height), int(sizeof height));
    EXPECT_EQ(height, -13);
    EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiObjects, ALongFaceNameIsCutAtACharacterBoundary) {
    struct Case {
        std::string name;  // code page 949
        std::string kept;
    };
    // lfFaceName has 32 bytes with its terminator, so 31 are left for the name. Fifteen two-byte
    // syllables take 30 and leave room for one single-byte character.
    const std::string hangul15 = testing_support::Cp949("가나다라마바사아자차카타파하가");  // 30 bytes
    // In the third case a plain cut at 31 bytes would keep 0xB0, half a character, so the name
    // ends at 30. In the last, the literal is split because the hex escape would otherwise swallow
    // the letters BCD.
    const Case cases[] = {
        {hangul15 + "A", hangul15 + "A"},        // 31 bytes: all of it
        {"A" + hangul15 + "B", "A" + hangul15},  // 32: the last byte goes
        {hangul15 + "\xB0\xA1", hangul15},       // 32: a character would be split
        {"A" + hangul15 +
             "\xB0\xA1"
             "BCD",
         "A" + hangul15},
    };
    for (const auto& c : cases) {
        HFONT font = CreateFontA(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, c.name.c_str());
        LOGFONTA logicalFont{};
        GetObjectA(font, sizeof logicalFont, &logicalFont);
        EXPECT_EQ(std::string(logicalFont.lfFaceName), c.kept) << c.name.size() << " bytes";
        DeleteObject(font);
    }
}

TEST(GdiObjects, DeletedAndWrongKindHandlesFailSafely) {
    testing_support::SurfaceContext dc(4, 4);
    HFONT font = CreateFontA(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, "NanumGothic");
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGFONTA logicalFont{};

    EXPECT_EQ(GetObjectA(brush, sizeof logicalFont, &logicalFont), 0);  // only fonts give a record here
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    EXPECT_EQ(GetObjectA(font, sizeof logicalFont, &logicalFont), 0);
    EXPECT_EQ(platform::ResolutionOf(font).family, "");

    EXPECT_TRUE(DeleteObject(brush));
    const RECT rect{0, 0, 4, 4};
    // The brush's colour is not white, so the white pixel below shows that the failed fill painted
    // nothing.
    EXPECT_EQ(FillRect(dc, &rect, brush), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), testing_support::kWhite);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
}

TEST(GdiObjects, AFontDeletedWhileSelectedStillDraws) {
    testing_support::SurfaceContext dc(60, 30);
    HFONT font = CreateFontA(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, HANGUL_CHARSET, 0, 0, 0, 0, "NanumGothic");
    HGDIOBJ previous = SelectObject(dc, font);
    // Deleting succeeds although the context has the font selected, and the text drawn next must
    // still leave ink.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(TextOutA(dc, 0, 0, "H", 1));
    EXPECT_TRUE(testing_support::ExtentOf(dc, testing_support::kBlack).has_value());
    // The handle is gone for every call, though the context still held it.
    EXPECT_EQ(SelectObject(dc, previous), font);
    // Once the context has let go of it, the font cannot be selected again.
    EXPECT_EQ(SelectObject(dc, font), nullptr);
}

TEST(GdiObjects, StockObjectsNeverDie) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(white, nullptr);
    EXPECT_NE(GetStockObject(BLACK_BRUSH), white);
    EXPECT_EQ(GetStockObject(12345), nullptr);
    // Reports success but has no effect on a stock object: the same handle still fills below.
    EXPECT_TRUE(DeleteObject(white));
    testing_support::SurfaceContext dc(2, 2);
    const RECT rect{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    // Black goes first because a new surface is already white; the white pixel then proves that
    // this brush painted.
    EXPECT_TRUE(FillRect(dc, &rect, static_cast<HBRUSH>(white)));
    EXPECT_EQ(GetPixel(dc, 1, 1), testing_support::kWhite);
}

}  // namespace
}  // namespace typoran
