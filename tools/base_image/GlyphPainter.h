#pragma once
// Draws one glyph of the base image in the look of its range.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fontimage/GlyphCell.h"
#include "tools/base_image/BaseImagePlan.h"
#include "tools/base_image/FontSource.h"
#include "tools/base_image/UnicodeDatabase.h"

namespace typoran::base_image {

struct PaintedGlyph {
    GlyphCell cell;
    int width = 0;
    std::string source;  // the font that drew it, or "designed"
};

class GlyphPainter {
public:
    // Opens every source font; throws when one is missing.
    GlyphPainter(const FreeTypeLibrary& library, const UnicodeDatabase& unicode);

    // The glyph of `cp` in the look of `range`, or nullopt when none of the
    // range's fonts draws it.
    std::optional<PaintedGlyph> Paint(const RangePlan& range, CodePoint cp) const;

    // Every source font file, for the record of what the image was made from.
    std::vector<std::string> SourceFiles() const;

private:
    struct Candidate {
        const FontSource* font;
        InkBitmap ink;
    };

    std::optional<PaintedGlyph> PaintBasicLatin(CodePoint cp) const;
    std::optional<PaintedGlyph> FittedLetter(CodePoint cp, const OutlineBox& box, int width, int left, int top,
                                             int bottom) const;
    std::optional<PaintedGlyph> PaintProportional(const RangePlan& range, CodePoint cp) const;
    std::optional<PaintedGlyph> PaintHinted(const RangePlan& range, CodePoint cp) const;
    std::optional<PaintedGlyph> PaintHangul(CodePoint cp) const;
    std::optional<PaintedGlyph> PaintIdeograph(CodePoint cp) const;
    PaintedGlyph PaintDesigned(const RangePlan& range, CodePoint cp) const;
    bool IsInvisible(CodePoint cp) const;
    int FixedWidth(const RangePlan& range, CodePoint cp) const;

    const UnicodeDatabase& unicode_;
    std::vector<std::unique_ptr<FontSource>> fonts_;
    std::map<FontGroup, std::vector<const FontSource*>> groups_;
    const FontSource* latin_ = nullptr;
    const FontSource* cjk_ = nullptr;
    const FontSource* hangul_ = nullptr;
};

}  // namespace typoran::base_image
