// TextOutA and TextOutW: code page 949 or UTF-16 text drawn character by
// character, each in the face that has it, on the baseline of the selected
// font's cell.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/CellMetrics.h"
#include "platform/gdi/CharacterFaces.h"
#include "platform/gdi/ChosenGlyph.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GlyphRendering.h"
#include "platform/gdi/MonochromeBitmap.h"
#include "platform/gdi/TextRendering.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/WideText.h"

using namespace typoran::platform;

namespace {

// A horizontal stroke across each character's advance: rows [top, top + thickness).
struct Stroke {
    int top;
    int thickness;
};

int Thickness(int units, double pixelsPerUnit) { return std::max(1, int(std::lround(units * pixelsPerUnit))); }

// The underline from the font's own position (the centre of the stroke)
// and thickness, kept below the baseline and inside the cell: some fonts
// (NanumGothic) put it below their own descent.
Stroke Underline(const FaceUnits& units, const CellMetrics& cell, int cellTop) {
    const int thickness = std::min(Thickness(units.underlineThickness, cell.pixelsPerUnit), cell.cellHeight);
    const int baseline = cellTop + cell.ascent;
    const double centre = baseline - units.underlinePosition * cell.pixelsPerUnit;
    int top = int(std::lround(centre - thickness / 2.0));
    top = std::min(top, cellTop + cell.cellHeight - thickness);
    top = std::max(top, std::min(baseline, cellTop + cell.cellHeight - thickness));
    return {top, thickness};
}

// The strike-out from the font's OS/2 position (the top of the stroke).
Stroke StrikeOut(const FaceUnits& units, const CellMetrics& cell, int cellTop) {
    const int thickness = std::min(Thickness(units.strikeoutThickness, cell.pixelsPerUnit), cell.cellHeight);
    const int top = cellTop + cell.ascent - int(std::lround(units.strikeoutPosition * cell.pixelsPerUnit));
    return {std::clamp(top, cellTop, cellTop + cell.cellHeight - thickness), thickness};
}

// A rendered glyph kept past the next load of its face: its bitmap copied.
struct PlacedGlyph {
    int pen = 0;  // the left edge of its cell
    int left = 0, top = 0;
    FT_Bitmap bitmap{};  // monochrome; its buffer is `bits`, or empty
    std::vector<unsigned char> bits;

    void Keep(const RenderedGlyph& glyph) {
        left = glyph.left;
        top = glyph.top;
        bitmap = *glyph.bitmap;
        const std::size_t size = std::size_t(std::abs(bitmap.pitch)) * bitmap.rows;
        if (bitmap.buffer != nullptr && size > 0)
            bits.assign(bitmap.buffer, bitmap.buffer + size);
        else
            bits.clear();
        bitmap.buffer = bits.empty() ? nullptr : bits.data();
    }
};

// The glyphs of a call, kept for the thread's next calls so that drawing
// allocates nothing once they have grown: a job draws thousands of
// characters, a call each. Only the first `used` are the call's.
struct PlacedGlyphs {
    std::vector<PlacedGlyph> glyphs;
    std::size_t used = 0;

    PlacedGlyph& Add() {
        if (used == glyphs.size()) glyphs.emplace_back();
        PlacedGlyph& glyph = glyphs[used++];
        glyph.pen = glyph.left = glyph.top = 0;
        glyph.bitmap = FT_Bitmap{};
        return glyph;
    }
    std::span<const PlacedGlyph> Used() const { return std::span(glyphs).first(used); }
};

PlacedGlyphs& PlacedGlyphsOnThisThread() {
    thread_local PlacedGlyphs placed;
    placed.used = 0;
    return placed;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Glyph `glyphIndex` of `face` as `rendering` says.
std::optional<RenderedGlyph> RenderCharacter(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style,
                                             const TextRendering& rendering, int ascent) {
    if (rendering.chooser != nullptr && face.scalable())
        if (auto chosen = RenderChosenGlyph(face, glyphIndex, style, rendering.choices, *rendering.chooser, ascent))
            return chosen;
    return RenderGlyph(face, glyphIndex, style, rendering.choices);
}

// Draws UTF-16 text for both text outputs.
BOOL DrawUnits(HDC context, int x, int y, std::u16string_view units, const TextRendering& rendering) {
    const FontObject& font = SelectedFont(*context);
    const FontMatch* match = font.Match();
    if (match == nullptr) return FALSE;
    const LOGFONTA& logicalFont = font.logicalFont();
    BeginDrawingOnThisThread();
    ThreadFace* primary = FaceOnThisThread(*match->primary().file);
    if (primary == nullptr) return FALSE;
    const RenderingChoices& choices = rendering.choices;
    // The cell and the baseline are the primary face's, for every
    // character: a fallback face is sized by the same rule and drawn on
    // the same baseline.
    const auto cell = SizeForHeight(*primary, logicalFont.lfHeight, choices.pixelSize);
    if (!cell) return FALSE;
    const Stroke underline = Underline(primary->units(), *cell, y);
    const Stroke strikeOut = StrikeOut(primary->units(), *cell, y);

    // Every glyph is rendered first, then every cell filled, then every
    // glyph drawn: a slanted glyph that reaches into the next cell keeps
    // its overhang, as on the desktop.
    PlacedGlyphs& glyphs = PlacedGlyphsOnThisThread();
    int pen = x;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t codePoint = units[i];
        if (IsHighSurrogate(char16_t(codePoint)) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00);
        // A zero byte draws nothing and takes no room.
        if (codePoint == 0) continue;

        const auto face = FaceFor(*match, codePoint);
        if (!face) continue;
        if (face->face != primary && !SizeForHeight(*face->face, logicalFont.lfHeight, choices.pixelSize)) continue;
        PlacedGlyph& placed = glyphs.Add();
        placed.pen = pen;
        if (const auto glyph =
                RenderCharacter(*face->face, face->glyphIndex, face->choice->style, rendering, cell->ascent)) {
            placed.Keep(*glyph);
            pen += glyph->advance;
        }
    }

    Surface& surface = *context->surface;
    const int baseline = y + cell->ascent;
    if (context->backgroundMode == OPAQUE)
        surface.Fill(RECT{x, y, pen, y + cell->cellHeight}, context->backgroundColour);
    for (const PlacedGlyph& glyph : glyphs.Used())
        DrawMonochromeBitmap(glyph.bitmap, glyph.pen + glyph.left, baseline - glyph.top, context->textColour, surface);
    if (logicalFont.lfUnderline)
        surface.Fill(RECT{x, underline.top, pen, underline.top + underline.thickness}, context->textColour);
    if (logicalFont.lfStrikeOut)
        surface.Fill(RECT{x, strikeOut.top, pen, strikeOut.top + strikeOut.thickness}, context->textColour);
    return TRUE;
}

}  // namespace

BOOL typoran::platform::TextOutA(HDC context, int x, int y, LPCSTR bytes, int count, const TextRendering& rendering) {
    if (context == nullptr || count < 0 || (bytes == nullptr && count > 0)) return FALSE;
    if (count == 0) return TRUE;
    const auto units = DecodeToUtf16(CP_ACP, std::string_view(bytes, std::size_t(count)));
    if (!units) return FALSE;
    return DrawUnits(context, x, y, *units, rendering);
}

BOOL typoran::platform::TextOutW(HDC context, int x, int y, const WCHAR* units, int count,
                                 const TextRendering& rendering) {
    if (context == nullptr || count < 0 || (units == nullptr && count > 0)) return FALSE;
    if (count == 0) return TRUE;
    return DrawUnits(context, x, y, std::u16string_view(units, std::size_t(count)), rendering);
}

BOOL TextOutA(HDC context, int x, int y, LPCSTR bytes, int count) {
    return typoran::platform::TextOutA(context, x, y, bytes, count, TextRendering{});
}

BOOL TextOutW(HDC context, int x, int y, const WCHAR* units, int count) {
    return typoran::platform::TextOutW(context, x, y, units, count, TextRendering{});
}
