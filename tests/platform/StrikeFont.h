#pragma once
// A tiny TrueType font made byte by byte for the tests of embedded bitmap
// strikes, which no font of the test configuration has. Its one glyph, 'A'
// (glyph 1), is drawn two ways that are easy to tell apart:
// - its outline is a square of 300 x 300 units on the baseline at the
//   origin, 7.2 pixels wide at 24 pixels to the em;
// - its strike for 24 pixels to the em is a 4 x 4 block of ink whose
//   top-left corner lies 16 pixels right of the origin and 20 above the
//   baseline.
// The em is 1000 units and the hhea ascent plus descent is 1000 too, so a
// cell height of 24 asks for exactly that strike.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace typoran::testing_support {

inline constexpr int kStrikeFontEm = 24;     // pixels to the em of the strike
inline constexpr int kStrikeBlockLeft = 16;  // the strike's block
inline constexpr int kStrikeBlockTop = 20;
inline constexpr int kStrikeBlockSize = 4;
inline constexpr int kStrikeFontSquare = 300;  // the outline's side, in units

class FontBytes {
public:
    void U8(unsigned v) { bytes_.push_back(std::uint8_t(v)); }
    void U16(unsigned v) { U8(v >> 8), U8(v); }
    void U32(std::uint32_t v) { U16(v >> 16), U16(v & 0xFFFF); }
    void Append(const std::vector<std::uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    void PadTo4() {
        while (bytes_.size() % 4 != 0) U8(0);
    }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

inline std::vector<std::uint8_t> StrikeFontBytes() {
    using Table = std::pair<std::string, FontBytes>;
    std::vector<Table> tables;

    FontBytes ebdt;  // header, then glyph 1 in format 1: small metrics, byte-aligned rows
    ebdt.U32(0x00020000);
    ebdt.U8(kStrikeBlockSize), ebdt.U8(kStrikeBlockSize), ebdt.U8(kStrikeBlockLeft), ebdt.U8(kStrikeBlockTop);
    ebdt.U8(kStrikeFontEm);  // advance
    for (int row = 0; row < kStrikeBlockSize; ++row) ebdt.U8(0xF0);
    const unsigned glyphDataSize = 5 + kStrikeBlockSize;

    FontBytes eblc;  // one strike of one index subtable (format 1) for glyph 1
    eblc.U32(0x00020000);
    eblc.U32(1);       // numSizes
    eblc.U32(8 + 48);  // indexSubTableArrayOffset
    eblc.U32(8 + 16);  // indexTablesSize: the array entry and the subtable
    eblc.U32(1);       // numberOfIndexSubTables
    eblc.U32(0);       // colorRef
    for (int direction = 0; direction < 2; ++direction) {
        // ascender, descender, widthMax, caret (3), minOriginSB, minAdvanceSB, maxBeforeBL, minAfterBL, pad (2)
        const int metrics[12] = {20, -4, 24, 1, 0, 0, 0, 0, 20, -4, 0, 0};
        for (int value : metrics) eblc.U8(unsigned(value) & 0xFF);
    }
    eblc.U16(1), eblc.U16(1);  // startGlyphIndex, endGlyphIndex
    eblc.U8(kStrikeFontEm), eblc.U8(kStrikeFontEm);
    eblc.U8(1), eblc.U8(1);                 // bitDepth, flags: horizontal metrics
    eblc.U16(1), eblc.U16(1), eblc.U32(8);  // the array: glyphs 1-1, subtable 8 bytes on
    eblc.U16(1), eblc.U16(1), eblc.U32(4);  // indexFormat 1, imageFormat 1, data at EBDT offset 4
    eblc.U32(0), eblc.U32(glyphDataSize);   // the glyph's offsets

    FontBytes cmap;  // Windows Unicode BMP, format 4: 'A' -> glyph 1
    cmap.U16(0), cmap.U16(1);
    cmap.U16(3), cmap.U16(1), cmap.U32(12);
    cmap.U16(4), cmap.U16(32), cmap.U16(0);
    cmap.U16(4), cmap.U16(4), cmap.U16(1), cmap.U16(0);  // segCountX2, searchRange, entrySelector, rangeShift
    cmap.U16('A'), cmap.U16(0xFFFF);                     // endCode
    cmap.U16(0);                                         // reservedPad
    cmap.U16('A'), cmap.U16(0xFFFF);                     // startCode
    cmap.U16((1 - 'A') & 0xFFFF), cmap.U16(1);           // idDelta
    cmap.U16(0), cmap.U16(0);                            // idRangeOffset

    FontBytes glyf;  // glyph 0 is empty; glyph 1 the square, clockwise
    const int side = kStrikeFontSquare;
    glyf.U16(1), glyf.U16(0), glyf.U16(0), glyf.U16(side), glyf.U16(side);
    glyf.U16(3), glyf.U16(0);                   // endPtsOfContours, instructionLength
    for (int i = 0; i < 4; ++i) glyf.U8(0x01);  // on the curve, both coordinates 16-bit
    for (int dx : {0, 0, side, 0}) glyf.U16(unsigned(dx) & 0xFFFF);
    for (int dy : {0, side, 0, -side}) glyf.U16(unsigned(dy) & 0xFFFF);
    glyf.U16(0);  // to an even length
    const unsigned glyphOneSize = unsigned(glyf.size());

    FontBytes head;
    head.U32(0x00010000), head.U32(0x00010000), head.U32(0), head.U32(0x5F0F3CF5);
    head.U16(0x0003), head.U16(1000);
    for (int i = 0; i < 4; ++i) head.U32(0);  // created, modified
    head.U16(0), head.U16(0), head.U16(side), head.U16(side);
    head.U16(0), head.U16(8), head.U16(2), head.U16(0), head.U16(0);  // macStyle .. glyphDataFormat

    FontBytes hhea;
    hhea.U32(0x00010000), hhea.U16(800), hhea.U16(unsigned(-200) & 0xFFFF), hhea.U16(0);
    hhea.U16(600), hhea.U16(0), hhea.U16(300), hhea.U16(side);  // advanceWidthMax .. xMaxExtent
    hhea.U16(1), hhea.U16(0), hhea.U16(0);                      // caret
    for (int i = 0; i < 4; ++i) hhea.U16(0);
    hhea.U16(0), hhea.U16(2);  // metricDataFormat, numberOfHMetrics

    FontBytes hmtx;
    hmtx.U16(600), hmtx.U16(0), hmtx.U16(600), hmtx.U16(0);

    FontBytes loca;  // short offsets, halved
    loca.U16(0), loca.U16(0), loca.U16(glyphOneSize / 2);

    FontBytes maxp;
    maxp.U32(0x00010000), maxp.U16(2), maxp.U16(4), maxp.U16(1);
    for (int i = 0; i < 10; ++i) maxp.U16(i == 2 ? 2 : 0);  // maxZones 2, the rest 0

    tables = {{"EBDT", ebdt}, {"EBLC", eblc}, {"cmap", cmap}, {"glyf", glyf}, {"head", head},
              {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};

    FontBytes font;
    const unsigned count = unsigned(tables.size());
    font.U32(0x00010000), font.U16(count), font.U16(128), font.U16(3), font.U16(count * 16 - 128);
    std::uint32_t offset = 12 + 16 * count;
    for (const auto& [tag, table] : tables) {
        for (char c : tag) font.U8(std::uint8_t(c));
        font.U32(0), font.U32(offset), font.U32(std::uint32_t(table.size()));
        offset += std::uint32_t((table.size() + 3) / 4 * 4);
    }
    for (auto& [tag, table] : tables) {
        font.Append(table.bytes());
        font.PadTo4();
    }
    return font.bytes();
}

}  // namespace typoran::testing_support
