#pragma once
// A TrueType font made by a test: a few glyphs of straight contours, no
// hinting instructions, just the tables FreeType and fontconfig need
// (head, hhea, maxp, hmtx, loca, glyf, cmap, name, post). Contours are
// closed polygons of on-curve points in font units; outer contours go
// clockwise and holes counter-clockwise, as TrueType fills them.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace typoran::testing_support {

struct TinyPoint {
    int x, y;
};
using TinyContour = std::vector<TinyPoint>;

struct TinyGlyph {
    char32_t codePoint;                 // in the Basic Multilingual Plane
    std::vector<TinyContour> contours;  // none: an empty glyph, which draws nothing
    int advance;
};

// A rectangle [left, right) x [bottom, top) as an outer contour, or as a
// hole when `hole`.
inline TinyContour TinyRectangle(int left, int bottom, int right, int top, bool hole = false) {
    if (hole) return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    return {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
}

class TinyTrueType {
public:
    // The font's bytes: family `family` (ASCII), `unitsPerEm`, ascent and
    // descent (positive, below the baseline) in font units, the glyphs in
    // order of their code points.
    static std::vector<std::uint8_t> Make(const std::string& family, int unitsPerEm, int ascent, int descent,
                                          std::vector<TinyGlyph> glyphs) {
        std::sort(glyphs.begin(), glyphs.end(),
                  [](const TinyGlyph& a, const TinyGlyph& b) { return a.codePoint < b.codePoint; });
        const int count = int(glyphs.size()) + 1;  // glyph 0 is the empty missing glyph
        std::map<std::string, Bytes> tables;

        Bytes glyf, loca;
        std::vector<int> leftBearings;  // each glyph's xMin, as hmtx must have it
        int maxPoints = 0, maxContours = 0, maxAdvance = 0;
        loca.U32(0);
        loca.U32(0);
        for (const TinyGlyph& glyph : glyphs) {
            // A glyph without contours has no data: it draws nothing.
            if (glyph.contours.empty()) {
                leftBearings.push_back(0);
                maxAdvance = std::max(maxAdvance, glyph.advance);
                loca.U32(glyf.bytes.size());
                continue;
            }
            int xMin = 1 << 20, yMin = 1 << 20, xMax = -(1 << 20), yMax = -(1 << 20), points = 0;
            for (const TinyContour& contour : glyph.contours)
                for (const TinyPoint& p : contour) {
                    xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y);
                    xMax = std::max(xMax, p.x), yMax = std::max(yMax, p.y);
                    ++points;
                }
            leftBearings.push_back(xMin);
            maxPoints = std::max(maxPoints, points);
            maxContours = std::max(maxContours, int(glyph.contours.size()));
            maxAdvance = std::max(maxAdvance, glyph.advance);
            glyf.U16(glyph.contours.size()), glyf.U16(xMin), glyf.U16(yMin), glyf.U16(xMax), glyf.U16(yMax);
            int end = -1;
            for (const TinyContour& contour : glyph.contours) glyf.U16(end += int(contour.size()));
            glyf.U16(0);                                  // no instructions
            for (int i = 0; i < points; ++i) glyf.U8(1);  // on the curve, two-byte deltas
            for (int axis = 0; axis < 2; ++axis) {
                int last = 0;
                for (const TinyContour& contour : glyph.contours)
                    for (const TinyPoint& p : contour) {
                        const int value = axis == 0 ? p.x : p.y;
                        glyf.U16(value - last);
                        last = value;
                    }
            }
            glyf.Align();
            loca.U32(glyf.bytes.size());
        }
        tables["glyf"] = glyf;
        tables["loca"] = loca;

        Bytes head;
        head.U32(0x00010000), head.U32(0x00010000), head.U32(0), head.U32(0x5F0F3CF5);
        head.U16(0x000B), head.U16(unitsPerEm);
        for (int i = 0; i < 4; ++i) head.U32(0);  // created, modified
        head.U16(0), head.U16(-descent), head.U16(maxAdvance), head.U16(ascent);
        head.U16(0), head.U16(8), head.U16(2), head.U16(1), head.U16(0);
        tables["head"] = head;

        Bytes hhea;
        hhea.U32(0x00010000), hhea.U16(ascent), hhea.U16(-descent), hhea.U16(0), hhea.U16(maxAdvance);
        hhea.U16(0), hhea.U16(0), hhea.U16(maxAdvance), hhea.U16(1), hhea.U16(0), hhea.U16(0);
        for (int i = 0; i < 5; ++i) hhea.U16(0);
        hhea.U16(count);
        tables["hhea"] = hhea;

        Bytes maxp;
        maxp.U32(0x00010000), maxp.U16(count), maxp.U16(maxPoints), maxp.U16(maxContours), maxp.U16(0), maxp.U16(0);
        maxp.U16(2);
        for (int i = 0; i < 8; ++i) maxp.U16(0);
        tables["maxp"] = maxp;

        Bytes hmtx;
        hmtx.U16(maxAdvance), hmtx.U16(0);
        for (std::size_t i = 0; i < glyphs.size(); ++i) hmtx.U16(glyphs[i].advance), hmtx.U16(leftBearings[i]);
        tables["hmtx"] = hmtx;

        // cmap: one Windows Unicode subtable of format 4, a segment a glyph
        // and the closing one.
        Bytes cmap;
        const int segments = int(glyphs.size()) + 1;
        cmap.U16(0), cmap.U16(1), cmap.U16(3), cmap.U16(1), cmap.U32(12);
        cmap.U16(4), cmap.U16(16 + 8 * segments), cmap.U16(0), cmap.U16(2 * segments);
        int power = 1, log = 0;
        while (power * 2 <= segments) power *= 2, ++log;
        cmap.U16(2 * power), cmap.U16(log), cmap.U16(2 * segments - 2 * power);
        for (const TinyGlyph& glyph : glyphs) cmap.U16(glyph.codePoint);
        cmap.U16(0xFFFF), cmap.U16(0);
        for (const TinyGlyph& glyph : glyphs) cmap.U16(glyph.codePoint);
        cmap.U16(0xFFFF);
        for (int i = 0; i < int(glyphs.size()); ++i) cmap.U16(i + 1 - int(glyphs[std::size_t(i)].codePoint));
        cmap.U16(1);
        for (int i = 0; i < segments; ++i) cmap.U16(0);
        tables["cmap"] = cmap;

        // name: family, subfamily, full name and PostScript name for Windows.
        const std::string names[] = {family, "Regular", family, family};
        const int ids[] = {1, 2, 4, 6};
        Bytes name, strings;
        name.U16(0), name.U16(4), name.U16(6 + 12 * 4);
        for (int i = 0; i < 4; ++i) {
            name.U16(3), name.U16(1), name.U16(0x409), name.U16(ids[i]);
            name.U16(2 * names[i].size()), name.U16(strings.bytes.size());
            for (char c : names[i]) strings.U16(static_cast<unsigned char>(c));
        }
        name.bytes.insert(name.bytes.end(), strings.bytes.begin(), strings.bytes.end());
        tables["name"] = name;

        Bytes post;
        post.U32(0x00030000), post.U32(0), post.U16(-descent / 2), post.U16(unitsPerEm / 20);
        for (int i = 0; i < 5; ++i) post.U32(0);
        tables["post"] = post;

        // The directory, then the tables in its order (std::map sorts the tags).
        Bytes font;
        const int tableCount = int(tables.size());
        int power2 = 1, log2 = 0;
        while (power2 * 2 <= tableCount) power2 *= 2, ++log2;
        font.U32(0x00010000), font.U16(tableCount), font.U16(16 * power2), font.U16(log2);
        font.U16(16 * tableCount - 16 * power2);
        std::uint32_t offset = 12 + 16 * std::uint32_t(tableCount);
        for (auto& [tag, table] : tables) {
            table.Align();
            for (char c : tag) font.U8(static_cast<unsigned char>(c));
            font.U32(0), font.U32(offset), font.U32(table.bytes.size());
            offset += std::uint32_t(table.bytes.size());
        }
        for (const auto& [tag, table] : tables)
            font.bytes.insert(font.bytes.end(), table.bytes.begin(), table.bytes.end());
        return font.bytes;
    }

private:
    // Big-endian bytes, as every TrueType table is written.
    struct Bytes {
        std::vector<std::uint8_t> bytes;
        void U8(unsigned v) { bytes.push_back(std::uint8_t(v)); }
        void U16(long v) { U8((unsigned long)(v) >> 8 & 0xFF), U8((unsigned long)(v)&0xFF); }
        void U32(unsigned long v) { U16(long(v >> 16 & 0xFFFF)), U16(long(v & 0xFFFF)); }
        void Align() {
            while (bytes.size() % 4 != 0) U8(0);
        }
    };
};

}  // namespace typoran::testing_support
