// The figures of bench/StructureBench.sh's goal table for one face, weight
// and size: font files made from it (the default make and the plain one)
// judged against the same outline of each glyph, piece by piece, as
// kvfont check judges one file (glyphs/StructureMatch.h: every outline
// fitted from afar, then laid near the shift most of the file's cells fit
// at), and what kvfont check does not count: the glyphs worse in the first
// file than in the second, the outline parts lost outside the cell, and
// the cell holes that meet no hole of the outline.
//
// Usage: typoran_structure_goals FILE.FNT... (--face NAME | --against FONT_FILE)
//        --size N --weight normal|bold [--drawn-by FONT_FILE] [--jobs N]
// --drawn-by judges only the characters that FONT_FILE draws itself (a
// bitmap font made into the first file, against the outline it was drawn
// from). Prints a line for each file, in order,
//   file judged kept split merged lost specks ink letters letters-kept outside lace
// (over the syllables the face draws itself: judged, and of them kept,
// split, merged and lost, as kvfont check counts them, and the median ink
// ratio; over the letters and digits it draws: judged and kept; over both:
// the glyphs with specks, with an outline part (piece or hole) lost that
// lies wholly or partly outside the cell, and with a cell hole that meets no outline
// hole), then, given two files or more, "worse N": the glyphs whose faults
// (StructureMatch::Faults, plus specks) are more in the first file than in
// the second.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "faces/FontFileFace.h"
#include "fontimage/FontImageFile.h"
#include "generation/CharacterOutline.h"
#include "generation/ConversionRepertoire.h"
#include "generation/GdiHandles.h"
#include "generation/GlyphStyle.h"
#include "glyphs/Legibility.h"
#include "glyphs/StructureMatch.h"
#include "platform/gdi/FontResolution.h"
#include "platform/kernel/CodePage.h"

namespace typoran {
namespace {

// Runs `work(index)` for every index below `count` on `workers` threads.
template <typename Work>
void Share(int count, int workers, const Work& work) {
    workers = std::clamp(workers, 1, std::max(1, count));
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (int i = w; i < count; i += workers) work(i);
        });
    for (int i = 0; i < count; i += workers) work(i);
    for (std::thread& thread : threads) thread.join();
}

bool InCell(int x, int y) { return x >= 0 && y >= 0 && x < kGlyphSize && y < kGlyphSize; }

// The cell's background by 4-connected region: `region` of each pixel
// (-1 for ink), and whether each region reaches the cell's edge; those
// that do not are the cell's holes, as MatchStructure counts them.
struct CellBackground {
    std::array<int, kGlyphSize * kGlyphSize> region;
    std::vector<char> reachesEdge;

    // Whether (x, y), inside the cell, is a pixel of one of the cell's holes.
    bool InHole(int x, int y) const {
        const int r = region[std::size_t(y * kGlyphSize + x)];
        return r >= 0 && !reachesEdge[std::size_t(r)];
    }
    int Holes() const { return int(std::count(reachesEdge.begin(), reachesEdge.end(), 0)); }
};

CellBackground BackgroundOf(const GlyphCell& cell) {
    CellBackground background;
    background.region.fill(-1);
    std::vector<int> stack;
    for (int start = 0; start < kGlyphSize * kGlyphSize; ++start) {
        if (background.region[std::size_t(start)] >= 0 || cell.Pixel(start % kGlyphSize, start / kGlyphSize)) continue;
        const int id = int(background.reachesEdge.size());
        background.reachesEdge.push_back(0);
        background.region[std::size_t(start)] = id;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % kGlyphSize, y = at / kGlyphSize;
            if (x == 0 || y == 0 || x == kGlyphSize - 1 || y == kGlyphSize - 1)
                background.reachesEdge[std::size_t(id)] = 1;
            constexpr std::array<std::array<int, 2>, 4> kSides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
            for (const auto& [dx, dy] : kSides) {
                const int nx = x + dx, ny = y + dy;
                if (!InCell(nx, ny) || cell.Pixel(nx, ny)) continue;
                const int next = ny * kGlyphSize + nx;
                if (background.region[std::size_t(next)] >= 0) continue;
                background.region[std::size_t(next)] = id;
                stack.push_back(next);
            }
        }
    }
    return background;
}

// Stops the run when a count found here differs from MatchStructure's:
// then these figures would not be the same measure.
void ExpectSame(const char* what, int here, int byMatch) {
    if (here == byMatch) return;
    std::fprintf(stderr, "typoran_structure_goals: %d %s here, %d by MatchStructure\n", here, what, byMatch);
    std::exit(1);
}

// The outline's parts (pieces and holes) that meet no cell part of their
// kind (as MatchStructure finds them lost) and lie wholly or partly outside
// the cell: a stroke below the cell's last row, or a counter the edge cuts.
int LostOutsideCell(const GlyphCell& cell, const CellBackground& background, const OutlineParts& outline,
                    const StructureMatch& match) {
    const std::size_t parts = std::size_t(outline.pieces + outline.holes);
    std::vector<char> met(parts, 0), outside(parts, 0);
    for (const OutlineParts::Cover& cover : outline.covers) {
        const int x = cover.x + match.shift.x, y = cover.y + match.shift.y;
        if (!InCell(x, y)) {
            outside[std::size_t(cover.part)] = 1;
            continue;
        }
        if (cover.subpixels < kMeetingSubpixels) continue;
        const bool piece = cover.part < outline.pieces;
        if (piece ? cell.Pixel(x, y) : background.InHole(x, y)) met[std::size_t(cover.part)] = 1;
    }
    int lostPieces = 0, lostHoles = 0, lostOutside = 0;
    for (std::size_t p = 0; p < parts; ++p) {
        if (met[p]) continue;
        ++(int(p) < outline.pieces ? lostPieces : lostHoles);
        lostOutside += outside[p];
    }
    ExpectSame("pieces lost", lostPieces, match.lostPieces);
    ExpectSame("holes lost", lostHoles, match.lostHoles);
    return lostOutside;
}

// The cell's holes that meet no hole of the outline: lace the outline does
// not have.
int HolesGained(const CellBackground& background, const OutlineParts& outline, const StructureMatch& match) {
    std::vector<char> met(background.reachesEdge.size(), 0);
    for (const OutlineParts::Cover& cover : outline.covers) {
        if (cover.part < outline.pieces || cover.subpixels < kMeetingSubpixels) continue;
        const int x = cover.x + match.shift.x, y = cover.y + match.shift.y;
        if (InCell(x, y) && background.InHole(x, y))
            met[std::size_t(background.region[std::size_t(y * kGlyphSize + x)])] = 1;
    }
    int gained = 0;
    for (std::size_t r = 0; r < met.size(); ++r) gained += !background.reachesEdge[r] && !met[r];
    ExpectSame("cell holes", background.Holes(), match.cellHoles);
    return gained;
}

struct JudgedGlyph {
    StructureMatch structure;
    double inkRatio = 0;
    bool lostOutside = false;
    bool lace = false;

    int FaultsAndSpecks() const { return structure.Faults() + structure.specks; }
};

struct FileFigures {
    int judged = 0, kept = 0, split = 0, merged = 0, lost = 0;
    std::vector<double> inks;
    int letters = 0, lettersKept = 0;
    int specks = 0, lostOutside = 0, lace = 0;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "typoran_structure_goals: %s\n", message.c_str());
    return 2;
}

// The face named by `family` (UTF-8) at `size` and `weight`, as kvfont
// check reads --face, --size and --weight.
Expected<GlyphStyle> StyleOf(const std::string& family, int size, const std::string& weight) {
    GlyphStyle style;
    const auto faceName = platform::Utf8ToCp949(family);
    if (!faceName) return Failure{"the face name '" + family + "' cannot be written in code page 949"};
    style.faceName = *faceName;
    style.cellHeight = size;
    style.weight = weight == "bold" ? kBoldWeight : kNormalWeight;
    const OwnedFont font = StyleFont(style);
    if (platform::ResolutionOf(font.get()).substitute) return Failure{"no family is named \"" + family + "\""};
    return style;
}

// The family of `face`, or of the font file `fontFile` added for this process.
Expected<std::string> FamilyOf(const std::string& face, const std::string& fontFile) {
    if (fontFile.empty()) return face;
    return AddFontFileFace(fontFile, 0);
}

int Run(int argc, char** argv) {
    std::vector<std::string> files;
    std::string face, against, drawnBy, weight = "bold";
    int size = kDefaultCellHeight, workers = int(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--face" && hasValue)
            face = argv[++i];
        else if (arg == "--against" && hasValue)
            against = argv[++i];
        else if (arg == "--drawn-by" && hasValue)
            drawnBy = argv[++i];
        else if (arg == "--weight" && hasValue)
            weight = argv[++i];
        else if (arg == "--size" && hasValue)
            size = std::atoi(argv[++i]);
        else if (arg == "--jobs" && hasValue)
            workers = std::max(1, std::atoi(argv[++i]));
        else
            files.emplace_back(arg);
    }
    if (files.empty() || face.empty() == against.empty() || (weight != "normal" && weight != "bold") ||
        size < kMinCellHeight || size > kMaxCellHeight)
        return Fail(
            "usage: typoran_structure_goals FILE.FNT... (--face NAME | --against FONT_FILE) --size N "
            "--weight normal|bold [--drawn-by FONT_FILE] [--jobs N]");
    std::vector<std::unique_ptr<FontImage>> images;
    for (const std::string& file : files) {
        auto image = ReadFontImageFile(file);
        if (!image) return Fail(image.failure().message);
        images.push_back(std::move(*image));
    }
    const int fileCount = int(images.size());

    const auto family = FamilyOf(face, against);
    if (!family) return Fail(family.failure().message);
    const auto reference = StyleOf(*family, size, weight);
    if (!reference) return Fail(reference.failure().message);
    const OwnedFont font = StyleFont(*reference);
    if (platform::ResolutionOf(font.get()).strikeHeight > 0)
        return Fail("\"" + *family + "\" draws from bitmap strikes, not outlines");
    OwnedFont drawer;
    if (!drawnBy.empty()) {
        const auto drawerFamily = FamilyOf("", drawnBy);
        if (!drawerFamily) return Fail(drawerFamily.failure().message);
        const auto drawerStyle = StyleOf(*drawerFamily, size, weight);
        if (!drawerStyle) return Fail(drawerStyle.failure().message);
        drawer = StyleFont(*drawerStyle);
    }

    const int count = kConvertedEntryCount;
    std::vector<OutlineParts> parts(static_cast<std::size_t>(count));
    std::vector<char> judged(static_cast<std::size_t>(count), 0);
    const std::size_t entries = parts.size();
    std::vector<std::vector<JudgedGlyph>> glyphs(images.size(), std::vector<JudgedGlyph>(entries));
    std::vector<std::vector<CellShift>> fits(images.size(), std::vector<CellShift>(entries));
    // Each outline once, fitted to every file's cells from afar.
    Share(count, workers, [&](int k) {
        const CodePoint cp = ConversionRepertoire(k).codePoint;
        if (drawer && !platform::MatchedFaceDrawsInk(drawer.get(), cp)) return;
        const auto outline = OutlineInCell(font.get(), cp, reference->rendering.pixelSize);
        if (!outline) return;
        const ReferenceCell whole = PlaceWholeOutline(*outline);
        if (ReferenceArea(whole) <= 0) return;
        judged[std::size_t(k)] = 1;
        parts[std::size_t(k)] = OutlinePartsOf(whole);
        for (int f = 0; f < fileCount; ++f) {
            const GlyphCell& cell = images[std::size_t(f)]->Cell(cp);
            glyphs[std::size_t(f)][std::size_t(k)].inkRatio = MeasureLegibility(cell, whole).inkRatio;
            fits[std::size_t(f)][std::size_t(k)] = BestShift(cell, parts[std::size_t(k)], {}, kFaceShiftReach);
        }
    });
    for (int f = 0; f < fileCount; ++f) {
        std::vector<CellShift> judgedFits;
        for (int k = 0; k < count; ++k)
            if (judged[std::size_t(k)]) judgedFits.push_back(fits[std::size_t(f)][std::size_t(k)]);
        const CellShift commonest = CommonestShift(judgedFits);
        Share(count, workers, [&](int k) {
            if (!judged[std::size_t(k)]) return;
            const GlyphCell& cell = images[std::size_t(f)]->Cell(ConversionRepertoire(k).codePoint);
            const OutlineParts& outline = parts[std::size_t(k)];
            JudgedGlyph& glyph = glyphs[std::size_t(f)][std::size_t(k)];
            glyph.structure = MatchStructure(cell, outline, BestShift(cell, outline, commonest));
            const CellBackground background = BackgroundOf(cell);
            glyph.lostOutside = LostOutsideCell(cell, background, outline, glyph.structure) > 0;
            glyph.lace = HolesGained(background, outline, glyph.structure) > 0;
        });
    }

    int worse = 0;
    for (int f = 0; f < fileCount; ++f) {
        FileFigures figures;
        for (int k = 0; k < count; ++k) {
            if (!judged[std::size_t(k)]) continue;
            const JudgedGlyph& glyph = glyphs[std::size_t(f)][std::size_t(k)];
            const StructureMatch& s = glyph.structure;
            if (ConversionRepertoire(k).range == ConvertedRange::Hangul) {
                ++figures.judged;
                figures.kept += s.Kept();
                figures.split += s.Split();
                figures.merged += s.Merged();
                figures.lost += s.Lost();
                figures.inks.push_back(glyph.inkRatio);
            } else {
                ++figures.letters;
                figures.lettersKept += s.Kept();
            }
            figures.specks += s.HasSpecks();
            figures.lostOutside += glyph.lostOutside;
            figures.lace += glyph.lace;
            if (f == 0 && fileCount > 1) worse += glyph.FaultsAndSpecks() > glyphs[1][std::size_t(k)].FaultsAndSpecks();
        }
        std::printf("%d %d %d %d %d %d %d %.4f %d %d %d %d\n", f + 1, figures.judged, figures.kept, figures.split,
                    figures.merged, figures.lost, figures.specks, Median(figures.inks), figures.letters,
                    figures.lettersKept, figures.lostOutside, figures.lace);
    }
    if (fileCount > 1) std::printf("worse %d\n", worse);
    return 0;
}

}  // namespace
}  // namespace typoran

int main(int argc, char** argv) { return typoran::Run(argc, argv); }
