#pragma once
// What a font is made of: a request value that every front end fills in
// its own way (the dialog from its options, kvfont from its command line)
// and the core turns into a font image and a report. Left at its defaults,
// each field asks for what the dialog does.

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "codepoints/CodePointRange.h"
#include "fontimage/FontImage.h"
#include "generation/CharacterConversion.h"
#include "generation/CharacterToDraw.h"
#include "generation/ConversionRendering.h"
#include "generation/GlyphStyle.h"
#include "making/RangeShift.h"
#include "sheets/GlyphOverrides.h"

namespace typoran {

// The code points to convert: the dialog's two ranges and any others.
struct CodePointSelection {
    bool hangul = false;  // the 11,172 Hangul syllables U+AC00-U+D7A3
    bool ascii = false;   // the 62 letters and digits A-Z, a-z, 0-9
    std::vector<CodePointRange> ranges;

    // Every selected code point once, in code-point order.
    std::vector<CodePoint> CodePoints() const;
    // Whether `cp` is in one of the dialog's two ranges as selected here.
    bool InDialogRanges(CodePoint cp) const;
};

// The width of a converted glyph: measured from its ink (Measured), the
// starting file's (Keep), or one width for every converted glyph (Fixed,
// MakeRequest::fixedWidth), for monowidth Hangul. Measured, a glyph without
// ink gets 0 in the dialog's ranges, as the dialog's file has it, and
// keeps the starting width elsewhere; a bitmap face's own glyph, blank or
// not, gets its advance.
enum class WidthsRule { Measured, Keep, Fixed };

// What becomes of a character the face lacks or draws without ink (a
// bitmap face's glyph without ink is a blank it holds, not one of these):
// what the desktop draws (the dialog's way: the fallback face's glyph or
// the missing-glyph box, or a blank), the starting file's glyph and width
// (Base), or a fallback face's glyph (Fallback: the first of
// MakeRequest::fallbackFaces that draws it with ink, else the desktop's
// fallback; one no other face has, or draws with ink in the cell, keeps
// the starting glyph).
enum class MissingRule { AsDrawn, Base, Fallback };

struct MakeRequest {
    std::string face;      // UTF-8: the family as typed, or a font file's family
    std::string faceName;  // the same in code page 949, which the desktop draws with
    int cellHeight = kDefaultCellHeight;
    int weight = kBoldWeight;
    CodePointSelection codePoints;
    // The characters to draw, in this order and with these strings (the
    // dialog's conversion list); they must be the selected code points.
    // Empty: the selected code points in code-point order, each as
    // CharacterOf gives it.
    std::vector<CharacterToDraw> characters;
    ConversionRendering rendering{};
    POINT shift{0, 0};  // pixels right and down, see GlyphStyle
    // Shifts of their own for the characters of these ranges, instead of
    // `shift`; of ranges that overlap, the last wins (ShiftFor).
    std::vector<RangeShift> rangeShifts;
    // The image the font starts from; null: the built-in base image.
    const FontImage* base = nullptr;
    std::filesystem::path baseFile;  // where `base` was read, for the report
    WidthsRule widths = WidthsRule::Measured;
    // WidthsRule::Fixed: the width in pixels, 1-24; 0: the widest measured
    // width of the converted glyphs.
    int fixedWidth = 0;
    // The ten digits share one width: the widest of theirs, after the rule
    // above.
    bool digitsEqual = false;
    MissingRule missing = MissingRule::AsDrawn;
    // MissingRule::Fallback: families (UTF-8) tried in order, before the
    // desktop's own fallback, for each character the face lacks or draws
    // without ink; one that has it as an empty glyph is passed over.
    std::vector<std::string> fallbackFaces;
    std::vector<GlyphOverride> overrides;  // put in last, any code point
    // kvfont's checks before the drawing: a face without a font file, or
    // drawing none of the characters, is refused; so is a name that no
    // installed family has (with similar names) unless `allowSubstitute`.
    // The dialog draws whatever the desktop gives it.
    bool checkFace = false;
    bool allowSubstitute = true;
    // Whether the report lists the characters the face lacks (and so the
    // missing rules can act): a lookup of every character beside the
    // drawing, which a sheet of samples does without.
    bool findLacking = true;
    // Whether the report counts the glyphs whose strokes merged or counters
    // closed (LegibilityCounts.h): the outlines of a sample measured beside
    // the drawing.
    bool countLegibility = false;
    int workers = 1;
    WorkerStart startWorker{};  // empty: std::thread
};

struct MakeHooks {
    // Called on the calling thread at most ten times a second with the
    // characters drawn so far of `total`; may be empty.
    std::function<void(int done, int total)> progress;
    // True stops the drawing (asked from the workers' threads too); may be
    // empty.
    std::function<bool()> cancelled;
    // Not null: the characters are drawn on the dialog's window, one after
    // another on the calling thread, with the window's step between each
    // cell and its width.
    const WindowCanvas* window = nullptr;
    // Not empty: the request's characters drawn elsewhere already (one
    // glyph per character, in drawing order, as DrawCharacterSlice draws
    // them), used instead of drawing them here; the caller keeps them.
    std::span<const DrawnGlyph> drawn;
};

// The style the request's characters are drawn in.
GlyphStyle StyleOf(const MakeRequest& request);

// The image the request starts from.
const FontImage& StartOf(const MakeRequest& request);

}  // namespace typoran
