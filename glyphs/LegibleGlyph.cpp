#include "glyphs/LegibleGlyph.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "fontimage/GlyphCell.h"
#include "glyphs/OutlineReference.h"
#include "glyphs/PictureTopology.h"
#include "glyphs/StructureMatch.h"
#include "glyphs/StructureMending.h"
#include "glyphs/ThreadScratch.h"

namespace typoran {

namespace {

// The coverage thresholds (of 255) each anti-aliased rendering is cut at,
// the middle first: on a tie the faithful one wins.
constexpr std::array kThresholds{128, 96, 160, 64, 192, 40, 224};

// The moves of the outline (64ths of a pixel right and up) tried when no
// rendering in place keeps the topology.
struct Move {
    int right, up;
};
constexpr Move kOffsets[] = {{21, 0}, {43, 0}, {0, 21}, {0, 43}, {21, 21}, {43, 43}, {21, 43}, {43, 21}};

// A one-bit picture of the glyph at the cell's size; `left` from the pen,
// `top` above the baseline.
using Picture = OneBitPicture;

// The outline at the cell's size as coverage of each pixel (0 to 1), on
// the pixel grid whose column 0 starts `left` pixels right of the pen and
// whose row 0 ends `top` pixels above the baseline; and its topology.
struct Reference {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<float> coverage;
    double area = 0;  // summed coverage

    // The coverage of the pixel in `column` (from the pen) whose top edge
    // lies `height` pixels above the baseline.
    float At(int column, int height) const {
        const int x = column - left, y = top - height;
        if (x < 0 || y < 0 || x >= width || y >= rows) return 0;
        return coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// The part of the cell that is kept, in the glyph's own coordinates:
// columns from the pen, and heights above the baseline of the rows' top
// edges, [lowest, highest]. Everything when `all`.
struct Window {
    bool all = true;
    int left = 0, right = 0;
    int highest = 0, lowest = 0;

    static Window Of(const KeptPart& kept, int ascent) {
        Window window;
        if (kept.Empty()) return window;
        window.all = false;
        window.left = kept.left;
        window.right = kept.right;
        window.highest = ascent - kept.top;
        window.lowest = ascent - (kept.bottom - 1);
        return window;
    }
    bool Keeps(int column, int height) const {
        return all || (column >= left && column < right && height <= highest && height >= lowest);
    }
};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The reference from the outline at kReferenceScale times, less what the cell cuts
// off: that is no part of it.
void MakeReference(const Coverage& large, const Window& window, Reference& reference) {
    // Cell pixel (X, Y) with Y rows below the baseline's top covers the
    // large pixels [8X, 8X + 8) and, downwards from the baseline, [8Y, 8Y + 8).
    const int firstX = FloorDiv(large.left, kReferenceScale);
    const int firstY = FloorDiv(-large.top, kReferenceScale);  // rows below the baseline, downwards
    const int endX = FloorDiv(large.left + large.width + kReferenceScale - 1, kReferenceScale);
    const int endY = FloorDiv(-large.top + large.rows + kReferenceScale - 1, kReferenceScale);
    reference.left = firstX;
    reference.top = -firstY;
    reference.width = std::max(0, endX - firstX);
    reference.rows = std::max(0, endY - firstY);
    reference.coverage.assign(std::size_t(reference.width) * std::size_t(reference.rows), 0.0f);
    constexpr float kPerLargePixel = 1.0f / (255.0f * kReferenceScale * kReferenceScale);
    for (int y = 0; y < large.rows; ++y) {
        const int cellY = FloorDiv(-large.top + y, kReferenceScale) - firstY;
        const int height = FloorDiv(large.top - y - 1, kReferenceScale) + 1;  // of the cell row's top edge
        const std::uint8_t* row = large.values.data() + std::size_t(y) * std::size_t(large.width);
        float* out = reference.coverage.data() + std::size_t(cellY) * std::size_t(reference.width);
        for (int x = 0; x < large.width; ++x) {
            const int column = FloorDiv(large.left + x, kReferenceScale);
            const std::uint8_t coverage = window.Keeps(column, height) ? row[x] : 0;
            if (coverage != 0) out[column - firstX] += coverage * kPerLargePixel;
        }
    }
    reference.area = 0;
    for (float c : reference.coverage) reference.area += c;
}

// How a picture fares: the pieces and holes it lost or gained against the
// outline, and the pixels it gets wrong, each weighed by how far the
// coverage of its guide (the font's own hinting's, or the outline's for
// the rendering asked for) is from the picture's ink there. A piece or
// hole lost or gained weighs as much as kTopologyWeight pixels wholly
// wrong: enough that strokes are thinned, or moved off the hinting's
// places, before they merge; a candidate that matches only by losing
// strokes is ruled out by its ink (kLeastInk) instead.
constexpr double kTopologyWeight = 12;
// A pixel the outline covers at least half with no ink in or beside it
// (LostPixels) costs this many wrong pixels more: a stroke is moved or
// thinned rather than dropped.
constexpr double kLostWeight = 2;

struct Verdict {
    int topology = std::numeric_limits<int>::max();
    double error = std::numeric_limits<double>::max();
    double Cost() const { return topology * kTopologyWeight + error; }
};

// The cell as it is shown: the kept part, 24 x 24 pixels, its column 0
// `left` pixels right of the pen and its row 0's top edge `highest` pixels
// above the baseline; the outline's parts (placed from the cell's top-left
// corner) are moved by `shift` onto it.
struct Frame {
    int left = 0;
    int highest = 0;
    CellShift shift;

    static Frame Of(const KeptPart& kept, int ascent) {
        if (kept.Empty()) return {0, ascent, {}};
        return {kept.left, ascent - kept.top, {-kept.left, -kept.top}};
    }
};

GlyphCell CellOf(const Picture& picture, const Frame& frame) {
    return GlyphCell::FromPixels([&](int column, int row) {
        const int x = frame.left + column - picture.left, y = picture.top - (frame.highest - row);
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.rows) return false;
        return picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0;
    });
}

void PictureOf(const GlyphCell& cell, const Frame& frame, Picture& picture) {
    picture.left = frame.left;
    picture.top = frame.highest;
    picture.width = picture.rows = kGlyphSize;
    picture.ink.resize(std::size_t(kGlyphSize) * kGlyphSize);
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            picture.ink[std::size_t(y) * kGlyphSize + std::size_t(x)] = cell.Pixel(x, y);
}

// The faults, specks counted again, as the measure finds them: at the
// shift near the cell's place where the outline overlaps the cell's ink
// best.
int MeasuredFaults(const Picture& picture, const OutlineParts& parts, const Frame& frame) {
    const GlyphCell cell = CellOf(picture, frame);
    const StructureMatch match = MatchStructure(cell, parts, BestShift(cell, parts, frame.shift));
    return match.Faults() + match.specks;
}

// The parts of the outline that the cell keeps: what lies beyond the kept
// part cannot be drawn, so it is no part of what the cell should show.
OutlineParts KeptOutlineParts(const Coverage& outline, const KeptPart& kept, int ascent) {
    ReferenceCell whole = PlaceWholeOutline({outline, ascent * kReferenceScale});
    if (!kept.Empty()) {
        // The kept part at kReferenceScale, in the picture's own pixels.
        const int x0 = kept.left * kReferenceScale - whole.left, x1 = kept.right * kReferenceScale - whole.left;
        const int y0 = kept.top * kReferenceScale - whole.top, y1 = kept.bottom * kReferenceScale - whole.top;
        for (int y = 0; y < whole.height; ++y) {
            std::uint8_t* row = whole.coverage.data() + std::size_t(y) * std::size_t(whole.width);
            if (y < y0 || y >= y1) {
                std::fill(row, row + whole.width, std::uint8_t{0});
                continue;
            }
            std::fill(row, row + std::clamp(x0, 0, whole.width), std::uint8_t{0});
            std::fill(row + std::clamp(x1, 0, whole.width), row + whole.width, std::uint8_t{0});
        }
    }
    return OutlinePartsOf(whole);
}

// The faults of the structure the cell shows, by the piece-by-piece measure.
int StructureFaults(const Picture& picture, const OutlineParts& parts, const Frame& frame) {
    return MatchStructure(CellOf(picture, frame), parts, frame.shift).Faults();
}

// The coverage of `reference` summed over the pixels the cell keeps.
double AreaIn(const Reference& reference, const Window& window) {
    if (window.all) return reference.area;
    double area = 0;
    for (int y = 0; y < reference.rows; ++y)
        for (int x = 0; x < reference.width; ++x)
            if (window.Keeps(reference.left + x, reference.top - y))
                area += reference.coverage[std::size_t(y) * std::size_t(reference.width) + std::size_t(x)];
    return area;
}

// |ink - coverage| summed over every pixel the cell keeps (what it cuts off
// is never shown): the coverage there, less twice the coverage and plus
// one where the picture has ink. `area` is AreaIn(reference, window).
double WrongPixels(const Picture& picture, const Reference& reference, const Window& window, double area) {
    double error = area;
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0 &&
                window.Keeps(picture.left + x, picture.top - y))
                error += 1.0 - 2.0 * reference.At(picture.left + x, picture.top - y);
    return error;
}

// Takes away the ink the cell does not keep, so that tuning the weight
// judges which pixels join or split strokes by what the cell shows.
void ClearOutside(const Window& window, Picture& picture) {
    if (window.all) return;
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (!window.Keeps(picture.left + x, picture.top - y))
                picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = 0;
}

// Where a pixel one step beyond the kept part goes when the cut stroke it
// belongs to is drawn on the edge: the nearest kept pixel, when that lies
// one step away.
bool FoldTarget(const Window& window, int column, int height, int& toColumn, int& toHeight) {
    toColumn = std::clamp(column, window.left, window.right - 1);
    toHeight = std::clamp(height, window.lowest, window.highest);
    return std::abs(toColumn - column) <= 1 && std::abs(toHeight - height) <= 1;
}

// Moves the ink that lies one pixel beyond an edge of the kept part onto
// that edge: a stroke the cell's edge cuts through, whose coverage inside
// is too thin for any cut to keep, is drawn in the last row or column the
// cell keeps. Gives whether any ink moved.
bool FoldIntoWindow(const Window& window, Picture& picture) {
    if (window.all) return false;
    bool moved = false;
    for (int y = 0; y < picture.rows; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
            const int column = picture.left + x, height = picture.top - y;
            int toColumn = 0, toHeight = 0;
            if (picture.ink[at] == 0 || window.Keeps(column, height) ||
                !FoldTarget(window, column, height, toColumn, toHeight))
                continue;
            const int toX = toColumn - picture.left, toY = picture.top - toHeight;
            if (toX < 0 || toY < 0 || toX >= picture.width || toY >= picture.rows) continue;
            picture.ink[at] = 0;
            picture.ink[std::size_t(toY) * std::size_t(picture.width) + std::size_t(toX)] = 1;
            moved = true;
        }
    }
    return moved;
}

// The same for coverage: what lies one pixel beyond the edge is added to
// the edge pixel's (at most full), so that a folded picture is judged by
// where it draws the stroke.
void FoldIntoWindow(const Window& window, Reference& guide) {
    for (int y = 0; y < guide.rows; ++y) {
        for (int x = 0; x < guide.width; ++x) {
            float& coverage = guide.coverage[std::size_t(y) * std::size_t(guide.width) + std::size_t(x)];
            const int column = guide.left + x, height = guide.top - y;
            int toColumn = 0, toHeight = 0;
            if (coverage == 0 || window.Keeps(column, height) ||
                !FoldTarget(window, column, height, toColumn, toHeight))
                continue;
            const int toX = toColumn - guide.left, toY = guide.top - toHeight;
            if (toX < 0 || toY < 0 || toX >= guide.width || toY >= guide.rows) continue;
            float& to = guide.coverage[std::size_t(toY) * std::size_t(guide.width) + std::size_t(toX)];
            to = std::min(1.0f, to + coverage);
            coverage = 0;
        }
    }
}

void Cut(const Coverage& grey, int threshold, Picture& picture) {
    picture.left = grey.left;
    picture.top = grey.top;
    picture.width = grey.width;
    picture.rows = grey.rows;
    picture.ink.resize(grey.values.size());
    for (std::size_t i = 0; i < grey.values.size(); ++i) picture.ink[i] = grey.values[i] >= threshold;
}

// `picture` laid in a frame that holds both it and the reference with a
// pixel of background around, so that every pixel that may be changed has
// its eight neighbours.
void Reframe(const Reference& reference, Picture& picture) {
    struct Scratch5 {
        Picture framed;
    };
    Scratch5& kept5 = ThreadScratch<Scratch5>();
    Picture& framed = kept5.framed;
    const int left = std::min(picture.left, reference.left) - 1;
    const int top = std::max(picture.top, reference.top) + 1;
    const int right = std::max(picture.left + picture.width, reference.left + reference.width) + 1;
    const int bottom = std::min(picture.top - picture.rows, reference.top - reference.rows) - 1;
    framed.left = left;
    framed.top = top;
    framed.width = right - left;
    framed.rows = top - bottom;
    framed.ink.assign(std::size_t(framed.width) * std::size_t(framed.rows), 0);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x)
            framed.ink[std::size_t(y + top - picture.top) * std::size_t(framed.width) +
                       std::size_t(x + picture.left - left)] =
                picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
    std::swap(picture, framed);
}

// Whether the pixel at `at` (not on the frame's edge) can change between
// ink and background without changing the picture's topology: Yokoi's
// connectivity number for pieces joined at corners is 1. It counts the
// places where, going round the eight neighbours, background at a side
// is followed by a run that is not all background.
bool Simple(const Picture& picture, std::size_t at) {
    const std::ptrdiff_t w = picture.width;
    const std::uint8_t* p = picture.ink.data() + at;
    // Counter-clockwise from the right: E, NE, N, NW, W, SW, S, SE.
    const int n[8] = {p[1] != 0,  p[-w + 1] != 0, p[-w] != 0, p[-w - 1] != 0,
                      p[-1] != 0, p[w - 1] != 0,  p[w] != 0,  p[w + 1] != 0};
    int number = 0;
    for (int k = 0; k < 8; k += 2) {
        const int a = 1 - n[k], b = 1 - n[(k + 1) % 8], c = 1 - n[(k + 2) % 8];
        number += a - a * b * c;
    }
    return number == 1;
}

int InkNeighbours(const Picture& picture, std::size_t at) {
    const std::ptrdiff_t w = picture.width;
    const std::uint8_t* p = picture.ink.data() + at;
    return (p[1] != 0) + (p[-w + 1] != 0) + (p[-w] != 0) + (p[-w - 1] != 0) + (p[-1] != 0) + (p[w - 1] != 0) +
           (p[w] != 0) + (p[w + 1] != 0);
}

// A candidate with less ink than this share of the outline's area is not
// taken, however well its pieces and holes match: it has lost strokes and
// matches only by chance (a glyph broken into as many fragments as the
// outline has strokes).
constexpr double kLeastInk = 0.6;

// The pixels that the outline covers at least half and that the picture
// leaves without ink in them or any of their eight neighbours: where it
// lost a stroke rather than moved it.
int LostPixels(const Picture& picture, const Reference& reference, const Window& window) {
    const auto inkAt = [&](int column, int height) {
        const int x = column - picture.left, y = picture.top - height;
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.rows) return false;
        return picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0;
    };
    int lost = 0;
    for (int y = 0; y < reference.rows; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const int column = reference.left + x, height = reference.top - y;
            if (reference.coverage[std::size_t(y) * std::size_t(reference.width) + std::size_t(x)] < 0.5f ||
                !window.Keeps(column, height))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = inkAt(column + dx, height + dy);
            lost += !near;
        }
    }
    return lost;
}

// The picture's ink pixels that the cell keeps.
int InkIn(const Picture& picture, const Window& window) {
    int ink = 0;
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x)
            ink += picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0 &&
                   window.Keeps(picture.left + x, picture.top - y);
    return ink;
}

// Brings the chosen picture's weight towards the outline's without
// changing its topology: a picture lighter than the outline gains the
// pixels the outline covers most, a heavier one loses those it covers
// least, each only where that joins or splits nothing.
void TuneWeight(const Reference& reference, const Window& window, double goal, Picture& picture) {
    constexpr double kLight = 0.9, kHeavy = 1.1;
    if (goal <= 0) return;
    int ink = InkIn(picture, window);
    const bool light = ink<kLight * goal, heavy = ink> kHeavy * goal;
    if (!light && !heavy) return;
    Reframe(reference, picture);
    struct Change {
        float coverage;
        std::size_t at;
    };
    struct Scratch6 {
        std::vector<Change> changes;
    };
    Scratch6& kept6 = ThreadScratch<Scratch6>();
    std::vector<Change>& changes = kept6.changes;
    changes.clear();
    for (int y = 1; y + 1 < picture.rows; ++y) {
        for (int x = 1; x + 1 < picture.width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
            if (!window.Keeps(picture.left + x, picture.top - y)) continue;
            const float coverage = reference.At(picture.left + x, picture.top - y);
            if (light && picture.ink[at] == 0 && coverage >= 0.5f) changes.push_back({coverage, at});
            if (heavy && picture.ink[at] != 0 && coverage < 0.5f) changes.push_back({coverage, at});
        }
    }
    // The surest changes first: the most covered pixels gained, the least
    // lost; pixels of equal coverage (there are many) in the order of the
    // scan, so that every standard library makes the same glyph.
    std::stable_sort(changes.begin(), changes.end(), [light](const Change& a, const Change& b) {
        return light ? a.coverage > b.coverage : a.coverage < b.coverage;
    });
    // A change that is not simple now may become simple once its
    // neighbours change: a second pass takes those.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Change& change : changes) {
            if (light ? ink >= goal : ink <= goal) return;
            const std::uint8_t wanted = light ? 1 : 0;
            if (picture.ink[change.at] == wanted || !Simple(picture, change.at)) continue;
            // The end of a stroke is simple too, but taking it away would
            // shorten the stroke pixel by pixel.
            if (!light && InkNeighbours(picture, change.at) <= 1) continue;
            picture.ink[change.at] = wanted;
            ink += light ? 1 : -1;
        }
    }
}

// The coverage of a rendering at the cell's size as the guide its cuts
// are judged and tuned by: where its hinting put the strokes.
void GuideOf(const Coverage& grey, Reference& guide) {
    guide.left = grey.left;
    guide.top = grey.top;
    guide.width = grey.width;
    guide.rows = grey.rows;
    guide.coverage.resize(grey.values.size());
    guide.area = 0;
    for (std::size_t i = 0; i < grey.values.size(); ++i) guide.area += guide.coverage[i] = grey.values[i] / 255.0f;
}

}  // namespace

void RenderLegibleGlyph(const Coverage& outline, const OneBitPicture& asked, const KeptPart& kept, int ascent,
                        const RenderCandidate& render, OneBitPicture& chosen) {
    struct Scratch8 {
        Reference reference, guide, foldedGuide, bestGuide;
    };
    Scratch8& kept8 = ThreadScratch<Scratch8>();
    Reference& reference = kept8.reference;
    Reference& guide = kept8.guide;
    Reference& foldedGuide = kept8.foldedGuide;
    Reference& bestGuide = kept8.bestGuide;
    struct Scratch9 {
        Picture best, candidate, folded;
    };
    Scratch9& kept9 = ThreadScratch<Scratch9>();
    Picture& best = kept9.best;
    Picture& candidate = kept9.candidate;
    Picture& folded = kept9.folded;
    struct Scratch10 {
        Coverage grey;
    };
    Scratch10& kept10 = ThreadScratch<Scratch10>();
    Coverage& grey = kept10.grey;
    const Window window = Window::Of(kept, ascent);
    const Frame frame = Frame::Of(kept, ascent);
    MakeReference(outline, window, reference);
    const OutlineParts parts = KeptOutlineParts(outline, kept, ascent);

    // The rendering asked for first.
    best = asked;
    ClearOutside(window, best);
    Verdict bestVerdict;
    bestVerdict.topology = StructureFaults(best, parts, frame);
    TuneWeight(reference, window, reference.area, best);
    bestVerdict.error =
        kLostWeight * LostPixels(best, reference, window) + WrongPixels(best, reference, window, reference.area);
    bestGuide = reference;

    // Every cut is judged by how far its pixels are from where the font's
    // own hinting puts the strokes (the native rendering's coverage), so
    // that a rendering of other hinting, or moved, wins only by keeping
    // more of the structure; each is tuned by its own coverage.
    struct Scratch11 {
        Reference native, foldedNative;
    };
    Scratch11& kept11 = ThreadScratch<Scratch11>();
    Reference& native = kept11.native;
    Reference& foldedNative = kept11.foldedNative;
    bool haveNative = false, foldedNativeMade = false;
    double nativeArea = 0, foldedNativeArea = 0;
    struct Scratch12 {
        std::vector<std::vector<std::uint8_t>> cuts;
    };
    std::vector<std::vector<std::uint8_t>>& cuts = ThreadScratch<Scratch12>().cuts;
    const auto tryCuts = [&](const CandidateRendering& how) {
        if (!render(how, grey)) return;
        GuideOf(grey, guide);
        const double guideArea = AreaIn(guide, window);
        if (how.hinting == CandidateHinting::Native && how.right == 0 && how.up == 0) {
            native = guide;
            nativeArea = guideArea;
            haveNative = true;
        }
        const auto judge = [&](Picture& picture, const Reference& tuning, const Reference& judging, double area) {
            Verdict verdict;
            verdict.topology = StructureFaults(picture, parts, frame);
            // Tuning keeps the topology and no picture has fewer than no
            // wrong pixels: a candidate that cannot win is not tuned.
            if (verdict.topology * kTopologyWeight >= bestVerdict.Cost()) return;
            // Nor, to save time, one whose topology is further off than
            // the best's: tuning would have to save kTopologyWeight pixels.
            if (verdict.topology > bestVerdict.topology) return;
            TuneWeight(tuning, window, reference.area, picture);
            if (InkIn(picture, window) < kLeastInk * reference.area) return;
            verdict.error =
                kLostWeight * LostPixels(picture, reference, window) + WrongPixels(picture, judging, window, area);
            if (verdict.Cost() < bestVerdict.Cost()) {
                bestVerdict = verdict;
                std::swap(best, picture);
                bestGuide = tuning;
            }
        };
        bool foldedGuideMade = false;
        double foldedGuideArea = 0;
        // Cuts at nearby thresholds are often the same picture: each is
        // judged once, as its first cut (a later one never wins a tie).
        int cutsJudged = 0;
        for (int threshold : kThresholds) {
            Cut(grey, threshold, candidate);
            if (std::find(cuts.begin(), cuts.begin() + cutsJudged, candidate.ink) != cuts.begin() + cutsJudged)
                continue;
            if (int(cuts.size()) <= cutsJudged) cuts.emplace_back();
            cuts[std::size_t(cutsJudged++)] = candidate.ink;
            folded = candidate;
            ClearOutside(window, candidate);
            judge(candidate, guide, haveNative ? native : guide, haveNative ? nativeArea : guideArea);
            if (!FoldIntoWindow(window, folded)) continue;
            if (!foldedGuideMade) {
                foldedGuide = guide;
                FoldIntoWindow(window, foldedGuide);
                foldedGuideArea = AreaIn(foldedGuide, window);
                foldedGuideMade = true;
            }
            if (haveNative && !foldedNativeMade) {
                foldedNative = native;
                FoldIntoWindow(window, foldedNative);
                foldedNativeArea = AreaIn(foldedNative, window);
                foldedNativeMade = true;
            }
            ClearOutside(window, folded);
            judge(folded, foldedGuide, haveNative ? foldedNative : foldedGuide,
                  haveNative ? foldedNativeArea : foldedGuideArea);
        }
    };
    for (CandidateHinting hinting : {CandidateHinting::Native, CandidateHinting::Light, CandidateHinting::None})
        tryCuts({hinting, 0, 0});
    // Strokes that still run together may part on another phase of the
    // pixel grid: the unhinted outline moved by thirds of a pixel.
    for (const Move move : kOffsets) {
        if (bestVerdict.topology == 0) break;
        tryCuts({CandidateHinting::None, move.right, move.up});
    }
    {
        // Mended part by part towards where the font's own hinting puts
        // the strokes.
        const Reference& towards = reference;
        CellCoverage coverage;
        for (int y = 0; y < kGlyphSize; ++y)
            for (int x = 0; x < kGlyphSize; ++x)
                coverage[std::size_t(y) * kGlyphSize + std::size_t(x)] = towards.At(frame.left + x, frame.highest - y);
        GlyphCell cell = CellOf(best, frame);
        MendStructure(parts, frame.shift, coverage, cell);
        PictureOf(cell, frame, best);
    }
    // Never a cell whose structure is further from the outline's than the
    // rendering asked for draws it.
    candidate = asked;
    ClearOutside(window, candidate);
    if (MeasuredFaults(candidate, parts, frame) < MeasuredFaults(best, parts, frame)) std::swap(best, candidate);
    std::swap(chosen, best);
}

}  // namespace typoran
