// Text output with the fonts of the tests' own fontconfig configuration
// (tests/fonts/fonts.conf): NanumGothic, DejaVu and Noto Sans CJK.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/FontResolution.h"
#include "tests/platform/Drawing.h"

namespace typoran {
namespace {

using testing_support::DrawText;
using testing_support::ExtentOf;
using testing_support::FillWith;
using testing_support::Font;
using testing_support::FontArguments;
using testing_support::kBlack;
using testing_support::kWhite;
using testing_support::Pixels;
using testing_support::SurfaceContext;

constexpr COLORREF kRed = RGB(255, 0, 0);

// NanumGothic: usWinAscent 920, usWinDescent 230 of 1000 units to the em.
struct CellCase {
    int height;
    int cellHeight;  // rows of the cell
    int baseline;    // rows from the cell's top to the baseline
};
const CellCase kCells[] = {
    {24, 24, 19},   // 920 * 24 / 1150 = 19.2
    {12, 12, 10},   // 9.6
    {0, 16, 13},    // the default height, 16: 12.8
    {-24, 28, 22},  // an em of 24: a cell of 1150 * 24 / 1000 = 27.6, baseline 22.08
};

TEST(TextOut, PositiveHeightIsTheCellAndTheBaselineFollowsTheAscent) {
    for (const auto& c : kCells) {
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        const Font font(FontArguments{"NanumGothic", c.height});
        constexpr int kTop = 10;
        {
            // 고 stands on NanumGothic's baseline (its Latin letters dip
            // 43/1000 em below it).
            SurfaceContext dc(80, 60);
            ASSERT_TRUE(DrawText(dc, font.get(), 2, kTop, "고"));
            const auto ink = ExtentOf(dc, kBlack);
            ASSERT_TRUE(ink);
            EXPECT_EQ(ink->bottom, kTop + c.baseline - 1);
        }
        {
            // The tallest and deepest characters stay inside the cell.
            SurfaceContext dc(400, 60);
            ASSERT_TRUE(DrawText(dc, font.get(), 2, kTop, "gjpqy|()[]_힣뷁똠"));
            const auto ink = ExtentOf(dc, kBlack);
            ASSERT_TRUE(ink);
            EXPECT_GE(ink->top, kTop);
            EXPECT_LE(ink->bottom, kTop + c.cellHeight - 1);
        }
    }
}

TEST(TextOut, OpaqueModeFillsEachCellBeforeDrawingItsGlyph) {
    SurfaceContext dc(120, 50);
    FillWith(dc, kRed);
    const Font font(FontArguments{"NanumGothic", 24});
    ASSERT_TRUE(DrawText(dc, font.get(), 5, 10, "가A힣"));

    // The cells form one rectangle from the text's corner, the cell's
    // height tall, of background and ink only; nothing else changed.
    const auto cells = ExtentOf(dc, kWhite);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->left, 5);
    EXPECT_EQ(cells->top, 10);
    EXPECT_EQ(cells->bottom, 10 + 24 - 1);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool inCells = x >= cells->left && x <= cells->right && y >= cells->top && y <= cells->bottom;
            const COLORREF pixel = GetPixel(dc, x, y);
            if (inCells)
                EXPECT_TRUE(pixel == kWhite || pixel == kBlack) << x << "," << y;
            else
                EXPECT_EQ(pixel, kRed) << x << "," << y;
        }
}

TEST(TextOut, TransparentModeDrawsOnlyInk) {
    SurfaceContext dc(120, 40);
    FillWith(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(10, 20, 30));
    const Font font(FontArguments{"NanumGothic", 24});
    ASSERT_TRUE(DrawText(dc, font.get(), 2, 2, "가A힣"));
    std::set<COLORREF> colours;
    for (const auto pixel : Pixels(dc)) colours.insert(pixel);
    EXPECT_EQ(colours, (std::set<COLORREF>{kRed, RGB(10, 20, 30)}));
}

TEST(TextOut, ZeroBytesDrawNothingAndTakeNoRoom) {
    const Font font(FontArguments{"NanumGothic", 24});
    SurfaceContext plain(100, 30), withZeros(100, 30), onlyZeros(100, 30);
    ASSERT_TRUE(DrawText(plain, font.get(), 0, 0, "가B"));
    SelectObject(withZeros, font.get());
    ASSERT_TRUE(TextOutA(withZeros, 0, 0, "\xB0\xA1\0B\0", 5));
    EXPECT_EQ(Pixels(withZeros), Pixels(plain));

    FillWith(onlyZeros, kRed);
    SelectObject(onlyZeros, font.get());
    ASSERT_TRUE(TextOutA(onlyZeros, 0, 0, "\0\0", 2));
    EXPECT_FALSE(ExtentOf(onlyZeros, kWhite));
    SelectObject(withZeros, GetStockObject(SYSTEM_FONT));
    SelectObject(onlyZeros, GetStockObject(SYSTEM_FONT));
}

// The fonts of the style tests: NanumGothic has a bold face but no italic
// one; DejaVu Math TeX Gyre has a regular face only.
const FontArguments kStyles[] = {
    {"NanumGothic", 24},
    {"NanumGothic", 24, FW_BOLD},
    {"NanumGothic", 24, FW_NORMAL, true},
    {"NanumGothic", 24, FW_NORMAL, false, true},
    {"NanumGothic", 24, FW_NORMAL, false, false, true},
    {"DejaVu Math TeX Gyre", 24, FW_BOLD},
    {"DejaVu Sans", 24, FW_BOLD, true},
    {"Noto Sans CJK KR", 24, FW_NORMAL, true},
};

TEST(TextOut, InkIsTheTextColourWithNoGrey) {
    for (const auto& arguments : kStyles) {
        SCOPED_TRACE(testing::Message() << arguments.face << " " << arguments.weight << " " << arguments.italic);
        SurfaceContext dc(200, 30);
        const Font font(arguments);
        ASSERT_TRUE(DrawText(dc, font.get(), 1, 1, "가힣Ag"));
        std::set<COLORREF> colours;
        for (const auto pixel : Pixels(dc)) colours.insert(pixel);
        EXPECT_EQ(colours, (std::set<COLORREF>{kWhite, kBlack}));
    }
}

struct Ink {
    std::set<std::pair<int, int>> pixels;
    int advance = 0;  // the width of the cells

    // How far right the ink's top row starts of where its bottom row
    // starts: 0 for an upright stem, more when it leans right.
    int Lean() const {
        if (pixels.empty()) return 0;
        int top = 1 << 30, bottom = -1;
        for (auto [x, y] : pixels) top = std::min(top, y), bottom = std::max(bottom, y);
        auto leftmost = [&](int row) {
            int column = 1 << 30;
            for (auto [x, y] : pixels)
                if (y == row) column = std::min(column, x);
            return column;
        };
        return leftmost(top) - leftmost(bottom);
    }
    // Rows inked across every column of the cells.
    std::set<int> FullRows() const {
        std::set<int> rows;
        for (int y = 0; y < 30; ++y) {
            int count = 0;
            for (int x = 0; x < advance; ++x) count += int(pixels.count({x, y}));
            if (count == advance) rows.insert(y);
        }
        return rows;
    }
};

Ink InkOf(const FontArguments& arguments, const std::string& text) {
    SurfaceContext dc(200, 30);
    FillWith(dc, kRed);
    const Font font(arguments);
    DrawText(dc, font.get(), 0, 0, text);
    Ink ink;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            if (GetPixel(dc, x, y) == kBlack) ink.pixels.insert({x, y});
            if (GetPixel(dc, x, y) != kRed) ink.advance = std::max(ink.advance, x + 1);
        }
    return ink;
}

TEST(TextOut, BoldAndItalicAreRealOrSynthetic) {
    struct Case {
        FontArguments styled;
        const char* file;  // the file that draws it
    };
    const Case cases[] = {
        {{"NanumGothic", 24, FW_BOLD}, "NanumGothicBold.ttf"},
        {{"NanumGothic", 24, FW_NORMAL, true}, "NanumGothic.ttf"},
        {{"DejaVu Math TeX Gyre", 24, FW_BOLD}, "DejaVuMathTeXGyre.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.styled.face << " " << c.styled.weight << " " << c.styled.italic);
        const Font font(c.styled);
        EXPECT_TRUE(platform::ResolutionOf(font.get()).file.ends_with(c.file))
            << platform::ResolutionOf(font.get()).file;

        FontArguments regular = c.styled;
        regular.weight = FW_NORMAL;
        regular.italic = false;
        if (c.styled.weight == FW_BOLD) {
            EXPECT_GT(InkOf(c.styled, "HIlm가").pixels.size(), InkOf(regular, "HIlm가").pixels.size() * 5 / 4);
        } else {
            // The stem of an l, upright, leans right by a fifth of its
            // height of about 17 rows.
            EXPECT_EQ(InkOf(regular, "l").Lean(), 0);
            EXPECT_GE(InkOf(c.styled, "l").Lean(), 3);
        }
    }
}

TEST(TextOut, UnderlineAndStrikeOutAddAStrokeAcrossTheCells) {
    const FontArguments plainArguments{"NanumGothic", 24};
    const Ink plain = InkOf(plainArguments, "가나");
    EXPECT_TRUE(plain.FullRows().empty());
    for (const bool underline : {true, false}) {
        SCOPED_TRACE(underline ? "underline" : "strike-out");
        FontArguments arguments = plainArguments;
        (underline ? arguments.underline : arguments.strikeOut) = true;
        const Ink stroked = InkOf(arguments, "가나");
        EXPECT_EQ(stroked.advance, plain.advance);
        const std::set<int> rows = stroked.FullRows();
        ASSERT_EQ(rows.size(), 1u);
        // Under the baseline (row 19) and inside the cell, or through the
        // middle of the letters.
        if (underline)
            EXPECT_TRUE(*rows.begin() >= 19 && *rows.begin() < 24) << *rows.begin();
        else
            EXPECT_TRUE(*rows.begin() >= 8 && *rows.begin() < 19) << *rows.begin();
        for (const auto& pixel : plain.pixels) EXPECT_TRUE(stroked.pixels.count(pixel));
    }
}

TEST(TextOut, AThreadDrawingWithManyFacesDrawsEachAsBefore) {
    // Faces of 30 files (DejaVu has italics, Nanum synthetic ones): more
    // than a thread keeps open, so the second pass reopens faces the first
    // one closed.
    std::vector<FontArguments> faces;
    for (const char* family :
         {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "NanumGothic", "NanumMyeongjo", "NanumBarunGothic",
          "NanumGothicCoding", "NanumSquare", "NanumSquareRound", "Noto Sans CJK KR", "Noto Serif CJK KR"})
        for (const int weight : {FW_NORMAL, FW_BOLD})
            for (const bool italic : {false, true}) faces.push_back({family, 24, weight, italic});
    auto draw = [](const FontArguments& arguments) {
        SurfaceContext dc(80, 30);
        const Font font(arguments);
        DrawText(dc, font.get(), 0, 0, "가A");
        return Pixels(dc);
    };
    std::vector<std::vector<COLORREF>> first;
    for (const auto& arguments : faces) first.push_back(draw(arguments));
    for (std::size_t i = faces.size(); i-- > 0;)
        EXPECT_TRUE(draw(faces[i]) == first[i]) << faces[i].face << " " << faces[i].weight << " " << faces[i].italic;
}

}  // namespace
}  // namespace typoran
