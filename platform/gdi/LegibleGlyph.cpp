#include "platform/gdi/LegibleGlyph.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/gdi/OutlineCoverage.h"
#include "platform/gdi/PictureTopology.h"

namespace typoran::platform {

namespace {

// The outline reference's scale, and the smallest piece or hole it counts:
// half a cell pixel.
constexpr int kScale = 8;
constexpr int kSmallestPart = kScale * kScale / 2;
constexpr int kInkCoverage = 128;

// The coverage thresholds (of 255) each anti-aliased rendering is cut at,
// the middle first: on a tie the faithful one wins.
constexpr std::array kThresholds{128, 96, 160, 64, 192, 40, 224};

// The moves of the outline (26.6 pixels right and up) tried when no
// rendering in place keeps the topology.
constexpr FT_Vector kOffsets[] = {{21, 0}, {43, 0}, {0, 21}, {0, 43}, {21, 21}, {43, 43}, {21, 43}, {43, 21}};

// A one-bit picture of the glyph at the cell's size: one byte a pixel,
// rows from the top; `left` from the pen, `top` above the baseline.
struct Picture {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink;
};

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
    PictureTopology topology;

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

    static Window Of(const RenderingChoices::KeptPart& kept, int ascent) {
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

// The reference from the outline at kScale times.
bool MakeReference(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style, const Window& window,
                   Reference& reference) {
    thread_local CoverageBitmap large;
    thread_local std::vector<std::uint8_t> ink;
    thread_local std::vector<std::int32_t> scratch;
    if (!RenderOutlineCoverage(face, glyphIndex, style, kScale, large)) return false;
    if (!window.all) {
        // What the cell cuts off is no part of the reference.
        for (int y = 0; y < large.rows; ++y)
            for (int x = 0; x < large.width; ++x)
                if (!window.Keeps(FloorDiv(large.left + x, kScale), FloorDiv(large.top - y - 1, kScale) + 1))
                    large.coverage[std::size_t(y) * std::size_t(large.width) + std::size_t(x)] = 0;
    }
    ink.resize(large.coverage.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = large.coverage[i] >= kInkCoverage;
    reference.topology = CountTopology(ink, large.width, large.rows, kSmallestPart, scratch);

    // Cell pixel (X, Y) with Y rows below the baseline's top covers the
    // large pixels [8X, 8X + 8) and, downwards from the baseline, [8Y, 8Y + 8).
    const int firstX = FloorDiv(large.left, kScale);
    const int firstY = FloorDiv(-large.top, kScale);  // rows below the baseline, downwards
    const int endX = FloorDiv(large.left + large.width + kScale - 1, kScale);
    const int endY = FloorDiv(-large.top + large.rows + kScale - 1, kScale);
    reference.left = firstX;
    reference.top = -firstY;
    reference.width = std::max(0, endX - firstX);
    reference.rows = std::max(0, endY - firstY);
    reference.coverage.assign(std::size_t(reference.width) * std::size_t(reference.rows), 0.0f);
    constexpr float kPerLargePixel = 1.0f / (255.0f * kScale * kScale);
    for (int y = 0; y < large.rows; ++y) {
        const int cellY = FloorDiv(-large.top + y, kScale) - firstY;
        const std::uint8_t* row = large.coverage.data() + std::size_t(y) * std::size_t(large.width);
        float* out = reference.coverage.data() + std::size_t(cellY) * std::size_t(reference.width);
        for (int x = 0; x < large.width; ++x)
            if (row[x] != 0) out[FloorDiv(large.left + x, kScale) - firstX] += row[x] * kPerLargePixel;
    }
    reference.area = 0;
    for (float c : reference.coverage) reference.area += c;
    return true;
}

// How a picture fares: the pieces and holes it lost or gained against the
// outline, and the pixels it gets wrong, each weighed by how far the
// coverage of its guide (its own rendering's, or the outline's for the
// rendering asked for) is from the picture's ink there. A piece or
// hole lost or gained weighs as much as kTopologyWeight pixels wholly
// wrong: enough that strokes are thinned before they merge, not so much
// that a thin stroke is cut into as many fragments as the outline has
// strokes.
constexpr double kTopologyWeight = 4;

struct Verdict {
    int topology = std::numeric_limits<int>::max();
    double error = std::numeric_limits<double>::max();
    double Cost() const { return topology * kTopologyWeight + error; }
};

int TopologyMismatch(const Picture& picture, const Reference& reference, const Window& window) {
    thread_local std::vector<std::int32_t> scratch;
    thread_local std::vector<std::uint8_t> kept;
    const std::vector<std::uint8_t>* ink = &picture.ink;
    if (!window.all) {
        // Judged by what the cell keeps of it.
        kept = picture.ink;
        for (int y = 0; y < picture.rows; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (!window.Keeps(picture.left + x, picture.top - y))
                    kept[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = 0;
        ink = &kept;
    }
    const PictureTopology topology = CountTopology(*ink, picture.width, picture.rows, 1, scratch);
    return std::abs(topology.pieces - reference.topology.pieces) + std::abs(topology.holes - reference.topology.holes);
}

// |ink - coverage| summed over every pixel: the coverage everywhere, less
// twice the coverage and plus one where the picture has ink.
double WrongPixels(const Picture& picture, const Reference& reference) {
    double error = reference.area;
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0)
                error += 1.0 - 2.0 * reference.At(picture.left + x, picture.top - y);
    return error;
}

// The picture of a monochrome FreeType bitmap.
void FromMonochrome(const RenderedGlyph& glyph, Picture& picture) {
    const FT_Bitmap& bitmap = *glyph.bitmap;
    picture.left = glyph.left;
    picture.top = glyph.top;
    picture.width = int(bitmap.width);
    picture.rows = int(bitmap.rows);
    picture.ink.assign(std::size_t(picture.width) * std::size_t(picture.rows), 0);
    const std::ptrdiff_t stride = std::abs(std::ptrdiff_t(bitmap.pitch));
    for (int y = 0; y < picture.rows; ++y) {
        const std::ptrdiff_t memoryRow = bitmap.pitch >= 0 ? y : picture.rows - 1 - y;
        const unsigned char* row = bitmap.buffer + memoryRow * stride;
        for (int x = 0; x < picture.width; ++x)
            picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] =
                (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// The glyph anti-aliased with `hinting`, synthesised as `style` says, as
// coverage at the cell's size; false when it cannot be rendered.
bool RenderGrey(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style, Hinting hinting, CoverageBitmap& grey,
                FT_Vector offset = {0, 0}) {
    FT_Face ft = face.face();
    FT_Int32 flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;
    if (hinting == Hinting::Light) flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
    if (hinting == Hinting::Auto) flags |= FT_LOAD_FORCE_AUTOHINT;
    if (hinting == Hinting::None) flags |= FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(ft, glyphIndex, flags) != 0) return false;
    const FT_GlyphSlot slot = ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (style.embolden) FT_Outline_Embolden(&slot->outline, EmboldeningGrowth(ft));
    if (style.slanted) FT_Outline_Transform(&slot->outline, &style.slant);
    FT_Outline_Translate(&slot->outline, offset.x, offset.y);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    if (slot->bitmap.num_grays != 256) return false;
    return CopyCoverage(*slot, grey);
}

void Cut(const CoverageBitmap& grey, int threshold, Picture& picture) {
    picture.left = grey.left;
    picture.top = grey.top;
    picture.width = grey.width;
    picture.rows = grey.rows;
    picture.ink.resize(grey.coverage.size());
    for (std::size_t i = 0; i < grey.coverage.size(); ++i) picture.ink[i] = grey.coverage[i] >= threshold;
}

// `picture` laid in a frame that holds both it and the reference with a
// pixel of background around, so that every pixel that may be changed has
// its eight neighbours.
void Reframe(const Reference& reference, Picture& picture) {
    thread_local Picture framed;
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

// Brings the chosen picture's weight towards the outline's without
// changing its topology: a picture lighter than the outline gains the
// pixels the outline covers most, a heavier one loses those it covers
// least, each only where that joins or splits nothing.
void TuneWeight(const Reference& reference, double goal, Picture& picture) {
    constexpr double kLight = 0.9, kHeavy = 1.1;
    int ink = 0;
    for (std::uint8_t pixel : picture.ink) ink += pixel;
    if (goal <= 0) return;
    const bool light = ink<kLight * goal, heavy = ink> kHeavy * goal;
    if (!light && !heavy) return;
    Reframe(reference, picture);
    struct Change {
        float coverage;
        std::size_t at;
    };
    thread_local std::vector<Change> changes;
    changes.clear();
    for (int y = 1; y + 1 < picture.rows; ++y) {
        for (int x = 1; x + 1 < picture.width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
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

// Mends the topology of a picture that still has too few or too many
// pieces or holes, one pixel at a time: of the pixels whose change alters
// the topology (not simple) and that the outline covers only in part,
// the change that brings the topology nearest the outline's, and of those
// the one that costs the fewest wrong pixels, until it matches or no
// change helps. This opens a counter that every rendering filled, and
// parts strokes joined by a single pixel.
void MendTopology(const Reference& reference, const Reference& guide, const Window& window, Picture& picture) {
    constexpr int kMostChanges = 8;
    constexpr float kLeast = 0.05f, kMost = 0.95f;
    thread_local std::vector<std::int32_t> scratch;
    Reframe(guide, picture);
    const auto mismatch = [&] { return TopologyMismatch(picture, reference, window); };
    int now = mismatch();
    for (int change = 0; change < kMostChanges && now > 0; ++change) {
        int bestMismatch = now;
        double bestCost = std::numeric_limits<double>::max();
        std::size_t bestAt = 0;
        for (int y = 1; y + 1 < picture.rows; ++y) {
            for (int x = 1; x + 1 < picture.width; ++x) {
                const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
                if (!window.Keeps(picture.left + x, picture.top - y)) continue;
                const float coverage = guide.At(picture.left + x, picture.top - y);
                const bool inked = picture.ink[at] != 0;
                // Ink is not taken where the outline all but covers the
                // pixel, nor given where it all but misses it.
                if ((inked ? coverage > kMost : coverage < kLeast) || Simple(picture, at)) continue;
                // Wrong pixels gained: ink where the outline covers little
                // costs 1 - 2c, background where it covers much 2c - 1.
                const double cost = inked ? 2.0 * coverage - 1.0 : 1.0 - 2.0 * coverage;
                picture.ink[at] = inked ? 0 : 1;
                const int after = mismatch();
                picture.ink[at] = inked ? 1 : 0;
                if (after < bestMismatch || (after == bestMismatch && after < now && cost < bestCost)) {
                    bestMismatch = after;
                    bestCost = cost;
                    bestAt = at;
                }
            }
        }
        if (bestMismatch >= now) return;
        picture.ink[bestAt] = picture.ink[bestAt] != 0 ? 0 : 1;
        now = bestMismatch;
    }
}

// The calling thread's monochrome bitmap of the chosen picture.
struct ChosenGlyph {
    FT_Bitmap bitmap{};
    std::vector<unsigned char> bits;
};

const FT_Bitmap* Pack(const Picture& picture) {
    thread_local ChosenGlyph chosen;
    const int pitch = (picture.width + 7) / 8;
    chosen.bits.assign(std::size_t(pitch) * std::size_t(picture.rows), 0);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0)
                chosen.bits[std::size_t(y) * std::size_t(pitch) + std::size_t(x >> 3)] |=
                    static_cast<unsigned char>(0x80u >> (x & 7));
    chosen.bitmap = FT_Bitmap{};
    chosen.bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    chosen.bitmap.num_grays = 2;
    chosen.bitmap.rows = unsigned(picture.rows);
    chosen.bitmap.width = unsigned(picture.width);
    chosen.bitmap.pitch = pitch;
    chosen.bitmap.buffer = chosen.bits.empty() ? nullptr : chosen.bits.data();
    return &chosen.bitmap;
}

// The coverage of a rendering at the cell's size as the guide its cuts
// are judged and tuned by: where its hinting put the strokes.
void GuideOf(const CoverageBitmap& grey, Reference& guide) {
    guide.left = grey.left;
    guide.top = grey.top;
    guide.width = grey.width;
    guide.rows = grey.rows;
    guide.coverage.resize(grey.coverage.size());
    guide.area = 0;
    for (std::size_t i = 0; i < grey.coverage.size(); ++i) guide.area += guide.coverage[i] = grey.coverage[i] / 255.0f;
}

}  // namespace

std::optional<RenderedGlyph> RenderLegibleGlyph(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style,
                                                const RenderingChoices& choices, int ascent) {
    thread_local Reference reference, guide, bestGuide;
    thread_local Picture best, candidate;
    thread_local CoverageBitmap grey;
    const Window window = Window::Of(choices.kept, ascent);
    if (!MakeReference(face, glyphIndex, style, window, reference)) return std::nullopt;

    // The rendering asked for first.
    RenderingChoices asked = choices;
    asked.legible = false;
    const auto first = RenderGlyph(face, glyphIndex, style, asked);
    if (!first) return std::nullopt;
    const int advance = first->advance;
    FromMonochrome(*first, best);
    Verdict bestVerdict;
    bestVerdict.topology = TopologyMismatch(best, reference, window);
    TuneWeight(reference, reference.area, best);
    bestVerdict.error = WrongPixels(best, reference);
    bestGuide = reference;

    const auto tryCuts = [&](Hinting hinting, FT_Vector offset) {
        if (!RenderGrey(face, glyphIndex, style, hinting, grey, offset)) return;
        GuideOf(grey, guide);
        for (int threshold : kThresholds) {
            Cut(grey, threshold, candidate);
            Verdict verdict;
            verdict.topology = TopologyMismatch(candidate, reference, window);
            // Tuning keeps the topology and no picture has fewer than no
            // wrong pixels: a candidate that cannot win is not tuned.
            if (verdict.topology * kTopologyWeight >= bestVerdict.Cost()) continue;
            // Nor, to save time, one whose topology is further off than
            // the best's: tuning would have to save kTopologyWeight pixels.
            if (verdict.topology > bestVerdict.topology) continue;
            TuneWeight(guide, reference.area, candidate);
            verdict.error = WrongPixels(candidate, guide);
            if (verdict.Cost() < bestVerdict.Cost()) {
                bestVerdict = verdict;
                std::swap(best, candidate);
                bestGuide = guide;
            }
        }
    };
    for (Hinting hinting : {Hinting::Native, Hinting::Light, Hinting::None}) tryCuts(hinting, {0, 0});
    // Strokes that still run together may part on another phase of the
    // pixel grid: the unhinted outline moved by thirds of a pixel.
    for (const FT_Vector offset : kOffsets) {
        if (bestVerdict.topology == 0) break;
        tryCuts(Hinting::None, offset);
    }
    if (bestVerdict.topology > 0) {
        MendTopology(reference, reference, window, best);
        TuneWeight(bestGuide, reference.area, best);
    }
    return RenderedGlyph{Pack(best), best.left, best.top, advance};
}

}  // namespace typoran::platform
