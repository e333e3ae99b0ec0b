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

#include "generation/BatchConversion.h"
#include "generation/ConversionRepertoire.h"
#include "generation/GlyphRasterizer.h"
#include "platform/gdi/Surface.h"

namespace typoran {
namespace {

struct Converted {
    std::unique_ptr<GlyphBuffer> glyphs = std::make_unique<GlyphBuffer>();
    std::unique_ptr<RenderedWidths> widths = std::make_unique<RenderedWidths>();
};

const CharStringTable& Strings() {
    static const auto strings = [] {
        auto table = std::make_unique<CharStringTable>();
        BuildCharStringTable(*table);
        return table;
    }();
    return *strings;
}

Converted Convert(const BatchConversion& conversion, int* workersUsed = nullptr) {
    Converted result;
    const ConversionResult done = ConvertRepertoire(conversion, Strings(), *result.glyphs, *result.widths);
    if (workersUsed != nullptr) *workersUsed = done.workers;
    return result;
}

Converted Convert(const char* face, int sizeIndex, int weightIndex, int workers) {
    return Convert(BatchConversion{face, sizeIndex, weightIndex, workers});
}

bool Same(const Converted& a, const Converted& b) {
    return std::memcmp(a.glyphs.get(), b.glyphs.get(), sizeof(GlyphBuffer)) == 0 &&
           std::memcmp(a.widths.get(), b.widths.get(), sizeof(RenderedWidths)) == 0;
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
    const Converted converted = Convert("NanumGothic", 3, 1, 2);
    int mismatches = 0;
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const auto [cell, rightmost] = reference.Render(ConversionRepertoire(k).codePoint);
        const int extra = ConversionRepertoire(k).range == ConvertedRange::Hangul ? 1 : 2;
        const bool same = cell == converted.glyphs->slots[std::size_t(k)] &&
                          WidthDestination(*converted.widths, k) == rightmost + extra;
        if (!same && ++mismatches <= 5) ADD_FAILURE() << "entry " << k << " differs from FreeType's own drawing";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Conversion, TheSmallestCellLeavesTheBottomRowsEmpty) {
    const Converted converted = Convert("NanumGothic", 0, 1, 4);
    for (int k = 0; k < kConvertedEntryCount; ++k)
        for (int row = 21; row < kGlyphSize; ++row)
            for (int column = 0; column < kGlyphSize; ++column)
                ASSERT_FALSE(converted.glyphs->slots[std::size_t(k)].Pixel(column, row))
                    << "entry " << k << " has ink below its 21-pixel cell";
}

TEST(Conversion, WorkersDoNotChangeTheResult) {
    const Converted one = Convert("Noto Sans CJK KR", 5, 0, 1);
    const Converted three = Convert("Noto Sans CJK KR", 5, 0, 3);
    EXPECT_TRUE(Same(one, three));
}

// A worker keeps one surface and one font for all its entries; each entry
// must still come out as the dialog's rasterizer draws it, with a font
// made for it on a fresh white surface. A shift that pushes ink out of the
// cell and the measuring area shows anything left over from the entry
// before.
TEST(Conversion, AWorkerDrawsEachEntryAsOnAFreshSurfaceWithAFontOfItsOwn) {
    for (const POINT shift : {POINT{0, 0}, POINT{-6, 5}}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift.x << ", " << shift.y);
        BatchConversion conversion{"NanumGothic", 6, 1, 2};
        conversion.glyphShift = shift;
        const Converted batch = Convert(conversion);

        Converted fresh;
        const RasterizerContext context{
            conversion.faceName,
            conversion.sizeIndex,
            conversion.weightIndex,
            POINT{0, 0},
            [] { return platform::CreateSurfaceDC(kMeasuringColumns, kGlyphSize); },
            [](HDC dc) { ReleaseDC(nullptr, dc); },
            {},
            Strings(),
            *fresh.glyphs,
            *fresh.widths,
            shift,
        };
        for (int k = 0; k < kConvertedEntryCount; ++k) RasterizeEntry(k, context);
        EXPECT_TRUE(Same(batch, fresh));
    }
}

// The system gives only some of the threads asked for: the conversion goes
// on with those it has (down to the calling thread alone), says how many,
// and gives the same glyphs.
TEST(Conversion, ThreadsThatCannotBeStartedLeaveTheirShareToTheOthers) {
    const Converted reference = Convert("NanumGothic", 3, 1, 1);
    const struct {
        int threadsGiven;
        bool outOfMemory;  // std::bad_alloc instead of std::system_error
    } cases[] = {{0, false}, {3, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threadsGiven << " threads given");
        std::atomic<int> started{0};
        BatchConversion conversion{"NanumGothic", 3, 1, 6};
        conversion.startWorker = [&](std::function<void()> work) {
            if (started.fetch_add(1) >= c.threadsGiven) {
                if (c.outOfMemory) throw std::bad_alloc();
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::thread(std::move(work));
        };
        int workersUsed = 0;
        const Converted converted = Convert(conversion, &workersUsed);
        EXPECT_EQ(workersUsed, std::max(1, c.threadsGiven)) << "the calling thread renders when no thread starts";
        EXPECT_EQ(started.load(), c.threadsGiven + 1) << "no thread is tried after the first refusal";
        EXPECT_TRUE(Same(converted, reference));
    }
}

}  // namespace
}  // namespace typoran
