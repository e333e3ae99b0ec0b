#include "tools/base_image/GlyphPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/base_image/DesignedGlyphs.h"

namespace typoran::base_image {

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kNotoCjkKoreanFace = 1;  // the face "Noto Sans CJK KR" in the collection
constexpr const char* kNanumGothic = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
std::string Noto(const char* name) { return std::string("/usr/share/fonts/truetype/noto/") + name + ".ttf"; }

// The Latin baseline is the bottom edge of row 20; capitals are 18 rows high.
constexpr double kBaselineEdge = 21;
constexpr double kCapitalRows = 18;
// Latin outlines are narrowed to the proportions of the capital widths.
constexpr double kLatinNarrowing = 0.85;

// Pixels per em that give each group the size of the Latin capitals.
double ProportionalPixelsPerEm(FontGroup group, const FontSource& font) {
    switch (group) {
        case FontGroup::Latin:
            return kCapitalRows / font.CapHeight() * font.unitsPerEm();
        case FontGroup::Hebrew:
            return 24;
        case FontGroup::Arabic:
            return 24;
        case FontGroup::Devanagari:
            return 21;
        case FontGroup::Thai:
            return 23;
        default:
            return 22;
    }
}

// Maps `box` so that its ink fills columns left..right and rows top..bottom.
CellMap BoxMap(const OutlineBox& box, int left, int right, int top, int bottom) {
    CellMap map{};
    map.scaleX = (right + 1 - left) / (box.xMax - box.xMin);
    map.scaleY = (bottom + 1 - top) / (box.yMax - box.yMin);
    map.originX = left - box.xMin * map.scaleX;
    map.originY = top + box.yMax * map.scaleY;
    return map;
}

// Fits an outline drawn at `scaleY` (and `scaleX`) on the Latin baseline into
// the cell: a glyph taller than the cell is made smaller, one that reaches
// out at the top or the bottom is moved in; its ink starts at column
// `left` and ends by column `right` (narrowed when it is wider).
CellMap FitOnBaseline(const OutlineBox& box, double scaleX, double scaleY, int left, int right) {
    const double height = (box.yMax - box.yMin) * scaleY;
    if (height > kGlyphSize) {
        const double shrink = kGlyphSize / height;
        scaleY *= shrink;
        scaleX *= shrink;
    }
    double originY = kBaselineEdge;
    const double top = originY - box.yMax * scaleY;
    const double bottom = originY - box.yMin * scaleY;
    if (top < 0)
        originY -= top;
    else if (bottom > kGlyphSize)
        originY -= bottom - kGlyphSize;

    const double available = right + 1 - left;
    if ((box.xMax - box.xMin) * scaleX > available) scaleX = available / (box.xMax - box.xMin);
    return CellMap{scaleX, scaleY, left - box.xMin * scaleX, originY};
}

int Clamp(int value, int low, int high) { return std::max(low, std::min(high, value)); }

}  // namespace

GlyphPainter::GlyphPainter(const FreeTypeLibrary& library, const UnicodeDatabase& unicode) : unicode_(unicode) {
    auto open = [&](const std::string& path, int index = 0) {
        fonts_.push_back(std::make_unique<FontSource>(library, path, index));
        return fonts_.back().get();
    };
    latin_ = open(kDejaVu);
    cjk_ = open(kNotoCjk, kNotoCjkKoreanFace);
    hangul_ = open(kNanumGothic);
    const FontSource* notoSans = open(Noto("NotoSans-Regular"));
    const FontSource* hebrew = open(Noto("NotoSansHebrew-Regular"));
    const FontSource* arabic = open(Noto("NotoSansArabic-Regular"));
    const FontSource* naskh = open(Noto("NotoNaskhArabic-Regular"));
    const FontSource* devanagari = open(Noto("NotoSansDevanagari-Regular"));
    const FontSource* thai = open(Noto("NotoSansThai-Regular"));
    const FontSource* armenian = open(Noto("NotoSansArmenian-Regular"));
    const FontSource* symbols = open(Noto("NotoSansSymbols-Regular"));
    const FontSource* symbols2 = open(Noto("NotoSansSymbols2-Regular"));
    const FontSource* math = open(Noto("NotoSansMath-Regular"));

    groups_[FontGroup::Latin] = {latin_, notoSans, symbols, math, symbols2, cjk_};
    groups_[FontGroup::Hebrew] = {hebrew, latin_};
    groups_[FontGroup::Arabic] = {latin_, arabic, naskh, hebrew, armenian, notoSans};
    groups_[FontGroup::Devanagari] = {devanagari};
    groups_[FontGroup::Thai] = {thai};
    groups_[FontGroup::Cjk] = {cjk_, latin_, symbols, symbols2, math};
    groups_[FontGroup::Hangul] = {hangul_, cjk_};
    groups_[FontGroup::Symbols] = {cjk_, latin_, symbols, symbols2, math, notoSans};
}

std::vector<std::string> GlyphPainter::SourceFiles() const {
    std::vector<std::string> files;
    for (const auto& font : fonts_) files.push_back(font->path() + " (" + font->name() + ")");
    return files;
}

bool GlyphPainter::IsInvisible(CodePoint cp) const {
    const std::string category = unicode_.Category(cp);
    return category == "Cf" || category == "Zs" || category == "Zl" || category == "Zp" || category == "Cc" ||
           unicode_.Name(cp).find("FILLER") != std::string::npos;
}

int GlyphPainter::FixedWidth(const RangePlan& range, CodePoint cp) const {
    const int exception = FixedWidthException(cp);
    return exception != 0 ? exception : range.maxWidth;
}

std::optional<PaintedGlyph> GlyphPainter::Paint(const RangePlan& range, CodePoint cp) const {
    if (range.look == Look::PrivateUse || IsInvisible(cp)) return PaintDesigned(range, cp);
    switch (range.look) {
        case Look::BasicLatin:
            return PaintBasicLatin(cp);
        case Look::Proportional:
            return PaintProportional(range, cp);
        case Look::Hangul:
            return PaintHangul(cp);
        case Look::FullSquare:
            return PaintIdeograph(cp);
        default:
            return PaintHinted(range, cp);
    }
}

PaintedGlyph GlyphPainter::PaintDesigned(const RangePlan& range, CodePoint cp) const {
    PaintedGlyph glyph;
    glyph.source = "designed";
    if (range.look == Look::Proportional) {
        glyph.cell = AbbreviationBox(AbbreviationOf(unicode_.Name(cp)), 14);
        glyph.width = Clamp(glyph.cell.RightmostInkColumn() + 2, range.minWidth, range.maxWidth);
        return glyph;
    }
    glyph.width = FixedWidth(range, cp);
    const int frame = glyph.width - 1;  // one blank column after the frame
    if (cp == 0xFFFD)
        glyph.cell = ReplacementDiamond();
    else if (cp == 0xFFFE || cp == 0xFFFF)
        glyph.cell = HexCodeBox(cp, frame);
    else if (cp >= 0xFFF9 && cp <= 0xFFFC) {
        static const char* const kLabels[] = {"IAA", "IAS", "IAT", "OBJ"};
        glyph.cell = AbbreviationBox(kLabels[cp - 0xFFF9], frame);
    } else if (range.look == Look::PrivateUse && glyph.width <= 12)
        glyph.cell = NarrowHexCodeBox(cp, frame);
    else if (range.look == Look::PrivateUse)
        glyph.cell = HexCodeBox(cp, frame);
    else
        glyph.cell = AbbreviationBox(AbbreviationOf(unicode_.Name(cp)), frame);
    return glyph;
}

std::optional<PaintedGlyph> GlyphPainter::PaintBasicLatin(CodePoint cp) const {
    const auto box = latin_->InkBox(cp);
    if (!box) return std::nullopt;
    const int width = BasicLatinWidth(cp);
    const char c = char(cp);
    CellMap map{};
    if (std::isalnum(static_cast<unsigned char>(c))) {
        // Letters and digits are fitted to their boxes: capitals and digits on
        // rows 3-20, small letters from the x-height (row 8), the ascender
        // (row 3) or, for t, row 5, down to the baseline or the descender.
        int top = 3, bottom = 20, left = 2;
        if (c == 'Q') bottom = 21;
        if (std::islower(static_cast<unsigned char>(c))) {
            top = std::strchr("bdfhijkl", c) ? 3 : c == 't' ? 5 : 8;
            bottom = std::strchr("gjpqy", c) ? 22 : 20;
        }
        if (c == 'f' || c == 'j' || c == 't') left = 1;
        if (c == '1') left = 5;
        return FittedLetter(cp, *box, width, left, top, bottom);
    } else {
        const double scale = kCapitalRows / latin_->CapHeight();
        map = FitOnBaseline(*box, scale * kLatinNarrowing, scale, 2, width - 2);
        // Centre the mark in its advance, but leave at most five blank
        // columns after it.
        const double spare = (width - 3) - (box->xMax - box->xMin) * map.scaleX;
        if (spare > 0) map.originX += std::round(std::min(spare, std::max(spare / 2, spare - 3)));
    }
    PaintedGlyph glyph{latin_->RenderMapped(cp, map).ToCell(), width, latin_->name()};
    if (glyph.cell.IsEmpty()) return std::nullopt;
    return glyph;
}

std::optional<PaintedGlyph> GlyphPainter::FittedLetter(CodePoint cp, const OutlineBox& box, int width, int left,
                                                       int top, int bottom) const {
    // Fitting an outline to a box gives stems of one or two pixels by chance
    // of where their edges fall. Of a few fits that keep the box's left,
    // top and bottom edges, take the one with the least ink: its stems are
    // one pixel wide as far as the letter allows.
    std::optional<PaintedGlyph> best;
    int bestInk = 0;
    for (int right : {width - 2, width - 3}) {
        for (double shift : {0.0, 0.25, 0.45}) {
            for (double lift : {0.0, 0.3}) {
                CellMap map = BoxMap(box, left, right, top, bottom);
                map.originX += shift;
                map.scaleX = (right + 1 - left - shift) / (box.xMax - box.xMin);
                map.originY += lift;
                map.scaleY = (bottom + 1 - top - lift) / (box.yMax - box.yMin);
                const GlyphCell cell = latin_->RenderMapped(cp, map).ToCell();
                if (cell.LeftmostInkColumn() != left || cell.TopInkRow() != top || cell.BottomInkRow() != bottom)
                    continue;
                if (!best || cell.InkPixelCount() < bestInk) {
                    best = PaintedGlyph{cell, width, latin_->name()};
                    bestInk = cell.InkPixelCount();
                }
            }
        }
    }
    return best;
}

std::optional<PaintedGlyph> GlyphPainter::PaintProportional(const RangePlan& range, CodePoint cp) const {
    for (const FontSource* font : groups_.at(range.fonts)) {
        const auto box = font->InkBox(cp);
        if (!box) continue;
        const double scale = ProportionalPixelsPerEm(range.fonts, *font) / font->unitsPerEm();
        const double narrowing = range.fonts == FontGroup::Latin ? kLatinNarrowing : 1.0;
        const CellMap map = FitOnBaseline(*box, scale * narrowing, scale, 2, range.maxWidth - 2);
        GlyphCell cell = font->RenderMapped(cp, map).ToCell();
        if (cell.IsEmpty()) continue;
        const int width = Clamp(cell.RightmostInkColumn() + 2, range.minWidth, range.maxWidth);
        return PaintedGlyph{cell, width, font->name()};
    }
    return std::nullopt;
}

std::optional<PaintedGlyph> GlyphPainter::PaintIdeograph(CodePoint cp) const {
    // An ideograph that fills its em is sized to fill the square from
    // column 1 to column 23 and from row 0 to row 22, leaving the blank
    // column and row that keep neighbours apart; smaller ones keep their
    // place in the em.
    const auto box = cjk_->InkBox(cp);
    if (!box) return std::nullopt;
    const double em = cjk_->unitsPerEm();
    InkBitmap ink = cjk_->RenderHinted(cp, 24, 0, 21);
    if (ink.Empty()) return std::nullopt;
    if (box->xMax - box->xMin >= 0.8 * em && box->yMax - box->yMin >= 0.8 * em) {
        constexpr int kSpan = kGlyphSize - 1;
        double emWidth = 0, emHeight = 24;
        for (double size = 22; size <= 28 && emWidth == 0; size += 0.125)
            if (cjk_->RenderHinted(cp, size, emHeight, 0, 21).width == kSpan) emWidth = size;
        if (emWidth != 0) {
            for (double size = 22; size <= 28; size += 0.125) {
                InkBitmap sized = cjk_->RenderHinted(cp, emWidth, size, 0, 21);
                if (sized.height == kSpan && sized.width == kSpan) {
                    sized.left = 1;
                    sized.top = 0;
                    return PaintedGlyph{sized.ToCell(), 24, cjk_->name()};
                }
            }
        }
    }
    ink.left = Clamp(ink.left, 0, kGlyphSize - ink.width);
    ink.top = Clamp(ink.top, 0, kGlyphSize - ink.height);
    return PaintedGlyph{ink.ToCell(), 24, cjk_->name()};
}

std::optional<PaintedGlyph> GlyphPainter::PaintHinted(const RangePlan& range, CodePoint cp) const {
    const int width = FixedWidth(range, cp);
    // Ink stays left of the advance, with a blank column before the next
    // glyph, except in the full square of the ideographs.
    const int right = range.look == Look::FullSquare ? kGlyphSize - 1 : std::min(width - 2, kGlyphSize - 1);
    const double nominal = range.look == Look::FullSquare ? 24 : 22;
    const int baseline = range.look == Look::FullSquare ? 21 : 20;
    for (const FontSource* font : groups_.at(range.fonts)) {
        if (!font->Covers(cp)) continue;
        const bool cjkDesign = font == cjk_ || font == hangul_;
        for (double ppem = nominal; ppem >= 8; ppem -= 0.5) {
            InkBitmap ink = font->RenderHinted(cp, ppem, 0, baseline);
            if (ink.Empty()) break;
            if (ink.width > right + 1 || ink.height > kGlyphSize) continue;
            if (!cjkDesign) {
                // A glyph of a Western font is centred in the square.
                ink.left = (right + 1 - ink.width) / 2;
                ink.top = (kGlyphSize - ink.height) / 2;
            }
            ink.left = Clamp(ink.left, 0, right + 1 - ink.width);
            ink.top = Clamp(ink.top, 0, kGlyphSize - ink.height);
            return PaintedGlyph{ink.ToCell(), width, font->name()};
        }
    }
    return std::nullopt;
}

std::optional<PaintedGlyph> GlyphPainter::PaintHangul(CodePoint cp) const {
    // Syllables sit in rows 2-22 and columns 1-21, their ink ending at
    // column 18 to 21, and all have the width 22.
    for (const FontSource* font : groups_.at(FontGroup::Hangul)) {
        if (!font->Covers(cp)) continue;
        for (double ppem = 22; ppem >= 16; ppem -= 0.5) {
            InkBitmap ink = font->RenderHinted(cp, ppem, 0, 19);
            if (ink.Empty()) break;
            if (ink.width > 21 || ink.height > 21) continue;
            ink.left = Clamp(ink.left, 1, 22 - ink.width);
            if (ink.left + ink.width - 1 < 18) ink.left = 18 - (ink.width - 1);
            ink.top = Clamp(ink.top, 2, 23 - ink.height);
            return PaintedGlyph{ink.ToCell(), 22, font->name()};
        }
    }
    return std::nullopt;
}

}  // namespace typoran::base_image
