#pragma once
// What kvfont make tells after a conversion: the face it used, which
// characters that face lacked and which faces drew them instead, which
// glyphs came out without ink, and which touch the edge of their cell, so
// that clipping is never silent. The same report is printed for a person
// and written as JSON for scripts.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "codepoints/CodePointRange.h"
#include "fontimage/FontImageLayout.h"
#include "generation/ConversionRendering.h"
#include "generation/GlyphStyle.h"
#include "making/LegibilityCounts.h"
#include "making/RangeShift.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Surface.h"

namespace typoran {

// Why a missing character kept the starting file's glyph and width.
enum class KeptBecause {
    MissingBase,         // --missing base keeps every missing character
    NoOtherFace,         // --missing fallback: no other installed face has it
    FallbackWithoutInk,  // --missing fallback: the fallback face that has it draws it without ink too
};

struct MakeReport {
    std::filesystem::path written;  // the font file
    platform::FontResolution resolution;
    int size = kDefaultCellHeight;
    bool bold = true;
    bool hangul = true, ascii = true;  // the ranges that reached the file
    ConversionRendering rendering;
    int shiftX = 0, shiftY = 0;
    std::vector<RangeShift> rangeShifts;  // as given, the last winning

    int converted = 0;  // code points of the selected ranges
    // Of those, the ones the face lacks, by the family whose glyph went
    // into the file ("" for none: as the dialog draws, the face's
    // missing-glyph box; under --missing, the starting file's glyph, which
    // `keptFromBase` lists). Without those of `skipped`.
    std::map<std::string, std::vector<CodePoint>> lacking;
    // Converted code points the face lacks that no face should draw
    // (unassigned, controls, noncharacters: NoFaceShouldDraw): they keep
    // the starting file's glyph and width. In code-point order.
    std::vector<CodePoint> skipped;
    // Of those and the overridden ones, as they are in the file: the glyphs
    // without ink, with ink in the cell's last row or last column, and
    // with a width beyond the cell (more than 24).
    std::vector<CodePoint> withoutInk;
    std::vector<CodePoint> inkInLastRow;
    std::vector<CodePoint> inkInLastColumn;
    std::vector<CodePoint> widthBeyondCell;
    std::vector<CodePoint> overridden;  // in code-point order

    // Beyond the dialog's conversion (kvfont make's own options).
    std::vector<CodePointRange> ranges;  // --range, as given
    std::filesystem::path base;          // --base; empty: the built-in base image
    bool keepWidths = false;             // --widths keep
    int fixedWidth = 0;                  // --widths fixed: every converted glyph's width; 0: not fixed
    int digitWidth = 0;                  // --digits-equal: the ten digits' width; 0: not asked for
    std::string missingTreatment;        // --missing: "base", "fallback" or "" (as the dialog)
    // Converted characters the face draws without ink although they have
    // ink (not blanks, controls or format characters), in code-point order.
    // With `lacking` they are the missing characters.
    std::vector<CodePoint> drawnEmpty;
    // What --missing did with the missing characters (those the face lacks
    // and those it draws without ink): the ones that kept the starting
    // file's glyph and width, also by why they did, and those a fallback
    // face drew into the file (the first --fallback-face that draws them
    // with ink, else the desktop's own fallback), by family. In code-point
    // order.
    std::vector<CodePoint> keptFromBase;
    std::map<KeptBecause, std::vector<CodePoint>> keptBecause;
    std::map<std::string, std::vector<CodePoint>> drawnByFallback;
    // The converted glyphs whose strokes merged or counters closed, counted
    // on a sample (MakeRequest::countLegibility); not counted: left out.
    LegibilityCounts legibility;
};

// How many code points a list of the printed report names before it says
// "and N more"; the JSON report names them all.
inline constexpr std::size_t kListedInReport = 8;

// The report for a person, a few lines, each ending in a newline.
std::string ReportText(const MakeReport& report);

// The report as one JSON object, ending in a newline. Code points are
// strings "U+XXXX"; text that is not UTF-8 (a file name) has U+FFFD in
// place of its stray bytes.
std::string ReportJson(const MakeReport& report);

}  // namespace typoran
