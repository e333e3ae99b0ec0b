// Whole conversions of a real font, checked against FreeType drawing the
// same characters directly.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include "generation/CharacterConversion.h"
#include "generation/ConversionRepertoire.h"
#include "generation/GlyphRasterizer.h"
#include "platform/gdi/Surface.h"
#include "tests/support/FreshSurfaceDrawing.h"

namespace typoran {
namespace {

const std::vector<CharacterToDraw>& Repertoire() {
    static const auto characters = [] {
        auto table = std::make_unique<CharStringTable>();
        BuildCharStringTable(*table);
        return RepertoireCharacters(*table);
    }();
    return characters;
}

GlyphStyle Style(const char* face, int cellHeight, int weight) {
    GlyphStyle style;
    style.faceName = face;
    style.cellHeight = cellHeight;
    style.weight = weight;
    return style;
}

DrawnCharacters Convert(const GlyphStyle& style, int workers, WorkerStart start = {}) {
    ConversionRun run;
    run.workers = workers;
    run.startWorker = std::move(start);
    return ConvertCharacters(style, Repertoire(), run);
}

bool Same(const DrawnCharacters& a, const DrawnCharacters& b) {
    if (a.glyphs.size() != b.glyphs.size()) return false;
    for (std::size_t i = 0; i < a.glyphs.size(); ++i)
        if (!(a.glyphs[i].cell == b.glyphs[i].cell) || a.glyphs[i].rightmostInkColumn != b.glyphs[i].rightmostInkColumn)
            return false;
    return true;
}

// NanumGothic drawn by FreeType itself: the cell height is the font's win
// ascent plus descent, the baseline at the scaled ascent, monochrome with
// hinting, each glyph at column 0 of a 25-column area.
class IndependentRendering {
public:
    IndependentRendering(const char* file, int cellHeight) {
        FT_Init_FreeType(&library_);
        if (FT_New_Face(library_, file, 0, &face_) != 0) return;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const double cell = os2->usWinAscent + os2->usWinDescent;
        FT_Set_Char_Size(face_, 0, std::lround(cellHeight * face_->units_per_EM / cell * 64), 72, 72);
        baseline_ = int(std::lround(os2->usWinAscent * cellHeight / cell));
    }
    ~IndependentRendering() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    bool ok() const { return face_ != nullptr; }

    // The cell, and the rightmost ink column of the 25-column area (-1: none).
    std::pair<GlyphCell, int> Render(CodePoint cp) const {
        FT_Load_Char(face_, cp, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER);
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        GlyphCell cell;
        int rightmost = -1;
        for (int y = 0; y < int(bitmap.rows); ++y)
            for (int x = 0; x < int(bitmap.width); ++x) {
                if (!((bitmap.buffer[y * bitmap.pitch + x / 8] >> (7 - x % 8)) & 1)) continue;
                const int column = face_->glyph->bitmap_left + x, row = baseline_ - face_->glyph->bitmap_top + y;
                if (row < 0 || row >= kGlyphSize || column < 0 || column > kGlyphSize) continue;
                rightmost = std::max(rightmost, column);
                if (column < kGlyphSize) cell.SetPixel(column, row, true);
            }
        return {cell, rightmost};
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int baseline_ = 0;
};

TEST(Conversion, NanumGothicGivesWhatFreeTypeDrawsForIt) {
    const IndependentRendering reference("/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf", 24);
    ASSERT_TRUE(reference.ok()) << "fonts-nanum is not installed";
    const DrawnCharacters converted = Convert(Style("NanumGothic", 24, kBoldWeight), 2);
    int mismatches = 0;
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const auto [cell, rightmost] = reference.Render(ConversionRepertoire(k).codePoint);
        const DrawnGlyph& drawn = converted.glyphs[std::size_t(k)];
        const bool same = cell == drawn.cell && drawn.rightmostInkColumn == rightmost;
        if (!same && ++mismatches <= 5) ADD_FAILURE() << "entry " << k << " differs from FreeType's own drawing";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Conversion, TheSmallestCellLeavesTheBottomRowsEmpty) {
    const DrawnCharacters converted = Convert(Style("NanumGothic", 21, kBoldWeight), 4);
    for (int k = 0; k < kConvertedEntryCount; ++k)
        for (int row = 21; row < kGlyphSize; ++row)
            for (int column = 0; column < kGlyphSize; ++column)
                ASSERT_FALSE(converted.glyphs[std::size_t(k)].cell.Pixel(column, row))
                    << "entry " << k << " has ink below its 21-pixel cell";
}

TEST(Conversion, WorkersDoNotChangeTheResult) {
    const DrawnCharacters one = Convert(Style("Noto Sans CJK KR", 26, kNormalWeight), 1);
    const DrawnCharacters three = Convert(Style("Noto Sans CJK KR", 26, kNormalWeight), 3);
    EXPECT_TRUE(Same(one, three));
}

// A worker keeps one surface and one font for all its entries; each entry
// must still come out as the dialog's window draws it, with a font made for
// it on a fresh white surface. A shift that pushes ink out of the cell and
// the measuring area shows anything left over from the entry before.
TEST(Conversion, AWorkerDrawsEachEntryAsOnAFreshSurfaceWithAFontOfItsOwn) {
    for (const POINT shift : {POINT{0, 0}, POINT{-6, 5}}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift.x << ", " << shift.y);
        GlyphStyle style = Style("NanumGothic", 27, kBoldWeight);
        style.shift = shift;
        const DrawnCharacters batch = Convert(style, 2);

        EXPECT_TRUE(Same(batch, testing_support::DrawnOneByOneOnFreshSurfaces(style, Repertoire())));
    }
}

// The system gives only some of the threads asked for: the conversion goes
// on with those it has (down to the calling thread alone), says how many,
// and gives the same glyphs.
TEST(Conversion, ThreadsThatCannotBeStartedLeaveTheirShareToTheOthers) {
    const DrawnCharacters reference = Convert(Style("NanumGothic", 24, kBoldWeight), 1);
    const struct {
        int threadsGiven;
        bool outOfMemory;  // std::bad_alloc instead of std::system_error
    } cases[] = {{0, false}, {3, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threadsGiven << " threads given");
        std::atomic<int> started{0};
        const auto start = [&](std::function<void()> work) {
            if (started.fetch_add(1) >= c.threadsGiven) {
                if (c.outOfMemory) throw std::bad_alloc();
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::thread(std::move(work));
        };
        const DrawnCharacters converted = Convert(Style("NanumGothic", 24, kBoldWeight), 6, start);
        EXPECT_EQ(converted.workers, std::max(1, c.threadsGiven)) << "the calling thread renders when no thread starts";
        EXPECT_EQ(started.load(), c.threadsGiven + 1) << "no thread is tried after the first refusal";
        EXPECT_TRUE(Same(converted, reference));
    }
}

}  // namespace
}  // namespace typoran
