#include "glyphs/StructureMending.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "glyphs/ThreadScratch.h"

namespace typoran {

namespace {

constexpr int kSide = kGlyphSize;
constexpr int kPixels = kSide * kSide;
constexpr int kNone = -1;     // no outline part meets the pixel
constexpr int kSeveral = -2;  // two or more do
constexpr int kMostRounds = 4;

constexpr int kDx8[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kDy8[8] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int kDx4[4] = {1, 0, -1, 0};
constexpr int kDy4[4] = {0, -1, 0, 1};

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }
// The last row and column touch the next line and character on the
// player: the mender draws no ink there.
bool MayGain(int x, int y) { return Inside(x, y) && x < kSide - 1 && y < kSide - 1; }
int At(int x, int y) { return y * kSide + x; }
bool Ink(const GlyphCell& cell, int p) { return cell.Pixel(p % kSide, p / kSide); }
void Set(GlyphCell& cell, int p, bool ink) { cell.SetPixel(p % kSide, p / kSide, ink); }

// Which of the outline's parts meet each cell pixel.
struct Owners {
    std::array<std::int16_t, kPixels> piece;      // the one piece meeting it, kNone or kSeveral
    std::array<std::int16_t, kPixels> hole;       // the same of holes
    std::array<std::int16_t, kPixels> mainPiece;  // the piece covering most of it, or kNone
    std::array<std::uint8_t, kPixels> mainSubpixels;
    std::array<std::uint8_t, kPixels> holeSubpixels;  // of the hole covering most of it
    std::array<std::uint8_t, kPixels> inkSubpixels;   // of all the pieces together
};

void Meet(std::int16_t& owner, int part) {
    owner = owner == kNone || owner == part ? std::int16_t(part) : std::int16_t(kSeveral);
}

void FindOwners(const OutlineParts& outline, CellShift shift, Owners& owners) {
    owners.piece.fill(kNone);
    owners.hole.fill(kNone);
    owners.mainPiece.fill(kNone);
    owners.mainSubpixels.fill(0);
    owners.holeSubpixels.fill(0);
    owners.inkSubpixels.fill(0);
    for (const OutlineParts::Cover& cover : outline.covers) {
        const int x = cover.x + shift.x, y = cover.y + shift.y;
        if (!Inside(x, y)) continue;
        const int p = At(x, y);
        if (cover.part < outline.pieces) {
            owners.inkSubpixels[std::size_t(p)] = std::uint8_t(owners.inkSubpixels[std::size_t(p)] + cover.subpixels);
            if (cover.subpixels >= kMeetingSubpixels) Meet(owners.piece[std::size_t(p)], cover.part);
            if (cover.subpixels > owners.mainSubpixels[std::size_t(p)]) {
                owners.mainSubpixels[std::size_t(p)] = std::uint8_t(cover.subpixels);
                owners.mainPiece[std::size_t(p)] = cover.part;
            }
        } else {
            if (cover.subpixels >= kMeetingSubpixels) Meet(owners.hole[std::size_t(p)], cover.part);
            owners.holeSubpixels[std::size_t(p)] =
                std::max(owners.holeSubpixels[std::size_t(p)], std::uint8_t(cover.subpixels));
        }
    }
}

// A cell with its parts met and what it costs.
struct Judged {
    GlyphCell cell;
    CellPartsMet met;
    StructureMatch match;
    double cost = 0;
    // The outline parts each cell part meets, and the cell parts each
    // outline part meets.
    std::vector<std::vector<int>> outlineOf, cellOf;
};

double WrongPixels(const GlyphCell& cell, const CellCoverage& coverage) {
    double wrong = 0;
    for (int p = 0; p < kPixels; ++p) wrong += Ink(cell, p) ? 1.0 - coverage[std::size_t(p)] : coverage[std::size_t(p)];
    return wrong;
}

// The cheapest first, over a vector that keeps its memory.
class MinHeap {
public:
    explicit MinHeap(std::vector<std::pair<double, int>>& items) : items_(items) { items_.clear(); }
    bool empty() const { return items_.empty(); }
    void push(std::pair<double, int> item) {
        items_.push_back(item);
        std::push_heap(items_.begin(), items_.end(), std::greater<>{});
    }
    std::pair<double, int> top() const { return items_.front(); }
    void pop() {
        std::pop_heap(items_.begin(), items_.end(), std::greater<>{});
        items_.pop_back();
    }

private:
    std::vector<std::pair<double, int>>& items_;
};

class Mender {
public:
    Mender(const OutlineParts& outline, CellShift shift, const CellCoverage& coverage)
        : outline_(outline),
          shift_(shift),
          coverage_(coverage),
          now_(ThreadScratch<Kept>().now),
          trial_(ThreadScratch<Kept>().trial),
          heap_(ThreadScratch<Kept>().heap) {
        FindOwners(outline, shift, owners_);
    }

    void Mend(GlyphCell& cell) {
        Judge(cell, now_);
        for (int round = 0; round < kMostRounds; ++round) {
            const double before = now_.cost;
            ClearSharedPixels();
            PartMergedPieces();
            CutBridges();
            MoveStrokesApart();
            TakeAwayStrayPieces();
            JoinSplitPieces();
            DrawLostPieces();
            DrawMissedPixels();
            FillGainedHoles();
            OpenLostHoles();
            CloseLostHoles();
            PartMergedHoles();
            if (now_.cost >= before) break;
        }
        cell = now_.cell;
    }

private:
    void Judge(const GlyphCell& cell, Judged& judged) const {
        judged.cell = cell;
        MeetCellParts(cell, outline_, shift_, judged.met);
        judged.match = MatchStructure(judged.met, outline_, shift_);
        judged.cost = StructureCost(judged.met, outline_, cell, coverage_) + kMissedWeight * MissedPixels(cell);
        // Cleared, not made anew: the lists keep their memory from cell to cell.
        judged.outlineOf.resize(judged.met.size.size());
        for (std::vector<int>& list : judged.outlineOf) list.clear();
        judged.cellOf.resize(std::size_t(outline_.pieces + outline_.holes));
        for (std::vector<int>& list : judged.cellOf) list.clear();
        for (const auto& [o, c] : judged.met.meetings) {
            judged.outlineOf[std::size_t(c)].push_back(o);
            judged.cellOf[std::size_t(o)].push_back(c);
        }
    }

    // Takes `cell` when it costs less than the cell now.
    bool Try(const GlyphCell& cell) {
        Judge(cell, trial_);
        if (trial_.cost >= now_.cost - 1e-9) return false;
        std::swap(now_, trial_);
        return true;
    }

    // The pixels the outline's strokes cover at least kMissedSubpixels of
    // with no ink in or beside them: where a stroke was shortened or a
    // hairline dropped though the pieces still match.
    static constexpr int kMissedSubpixels = 20;
    static constexpr double kMissedWeight = 1.0;
    int MissedPixels(const GlyphCell& cell) const {
        int missed = 0;
        for (int p = 0; p < kPixels; ++p)
            if (owners_.inkSubpixels[std::size_t(p)] >= kMissedSubpixels && !InkNear(cell, p)) ++missed;
        return missed;
    }
    static bool InkNear(const GlyphCell& cell, int p) {
        const int x = p % kSide, y = p / kSide;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Inside(x + dx, y + dy) && cell.Pixel(x + dx, y + dy)) return true;
        return false;
    }

    // Draws the pixels missed (MissedPixels), the most covered first, each
    // where it keeps the structure.
    void DrawMissedPixels() {
        std::vector<int> missed;
        for (int p = 0; p < kPixels; ++p)
            if (owners_.inkSubpixels[std::size_t(p)] >= kMissedSubpixels && !InkNear(now_.cell, p)) missed.push_back(p);
        std::stable_sort(missed.begin(), missed.end(), [&](int a, int b) {
            return owners_.inkSubpixels[std::size_t(a)] > owners_.inkSubpixels[std::size_t(b)];
        });
        for (int p : missed) {
            if (InkNear(now_.cell, p)) continue;
            // The pixel, joined to the stroke it belongs to by the cheapest
            // path, so that the stroke is drawn on rather than dotted.
            const int piece = owners_.mainPiece[std::size_t(p)];
            if (piece < 0 || !MayInk(now_.cell, p, piece)) continue;
            GlyphCell cell = now_.cell;
            if (!PathTo(piece, p, cell)) continue;
            Try(cell);
        }
    }

    int Label(int p) const { return now_.met.label[std::size_t(p)]; }
    bool IsPiece(int label) const { return label >= 0 && label < now_.met.pieces; }
    bool IsHole(int label) const { return label >= now_.met.pieces; }

    // Ink meeting two of the outline's pieces joins them whatever else is
    // drawn: such pixels are left empty.
    void ClearSharedPixels() {
        GlyphCell cell = now_.cell;
        bool any = false;
        for (int p = 0; p < kPixels; ++p)
            if (owners_.piece[std::size_t(p)] == kSeveral && Ink(cell, p)) Set(cell, p, false), any = true;
        if (!any || Try(cell)) return;
        for (int p = 0; p < kPixels; ++p) {
            if (owners_.piece[std::size_t(p)] != kSeveral || !Ink(now_.cell, p)) continue;
            GlyphCell one = now_.cell;
            Set(one, p, false);
            Try(one);
        }
    }

    // A cell piece meeting two or more of the outline's: each of its pixels
    // belongs to the nearest outline piece that meets it (FindBelongings);
    // where the pixels of two strokes touch, those of one of them are taken
    // away, whichever costs less, or, of every such pixel, the less covered.
    void PartMergedPieces() {
        for (int c = 0; c < now_.met.pieces; ++c) {
            if (now_.outlineOf[std::size_t(c)].size() < 2) continue;
            std::array<int, kPixels> belongs;
            FindBelongings(belongs);
            const auto touchesOther = [&](const GlyphCell& cell, int p, int other) {
                const int x = p % kSide, y = p / kSide;
                for (int k = 0; k < 8; ++k) {
                    const int nx = x + kDx8[k], ny = y + kDy8[k];
                    if (!Inside(nx, ny)) continue;
                    const int q = At(nx, ny);
                    if (Ink(cell, q) && Label(q) == c && belongs[std::size_t(q)] != belongs[std::size_t(p)] &&
                        (other == kSeveral || belongs[std::size_t(q)] == other))
                        return true;
                }
                return false;
            };
            GlyphCell best;
            double bestCost = now_.cost;
            const auto consider = [&](const GlyphCell& cell) {
                Judge(cell, trial_);
                if (trial_.cost < bestCost - 1e-9) bestCost = trial_.cost, best = cell;
            };
            // The pixels of one stroke where another touches it.
            const std::vector<int>& strokes = now_.outlineOf[std::size_t(c)];
            for (int a : strokes)
                for (int b : strokes) {
                    if (a == b) continue;
                    GlyphCell cell = now_.cell;
                    bool any = false;
                    for (int p = 0; p < kPixels; ++p)
                        if (Label(p) == c && belongs[std::size_t(p)] == a && touchesOther(now_.cell, p, b))
                            Set(cell, p, false), any = true;
                    if (any) consider(cell);
                }
            // Or, where any two touch, the less covered pixels first.
            std::vector<int> border;
            for (int p = 0; p < kPixels; ++p)
                if (Label(p) == c && (belongs[std::size_t(p)] == kNone || touchesOther(now_.cell, p, kSeveral)))
                    border.push_back(p);
            std::stable_sort(border.begin(), border.end(),
                             [&](int a, int b) { return coverage_[std::size_t(a)] < coverage_[std::size_t(b)]; });
            GlyphCell cell = now_.cell;
            for (int p : border)
                if (Ink(cell, p) && (belongs[std::size_t(p)] == kNone || touchesOther(cell, p, kSeveral)))
                    Set(cell, p, false);
            consider(cell);
            if (bestCost < now_.cost - 1e-9) Try(best);
        }
    }

    // Strokes run together through a pixel or two: of the pixels of a cell
    // piece meeting two or more strokes, the one whose taking away brings
    // the cell nearest its outline.
    void CutBridges() {
        for (int c = 0; c < now_.met.pieces; ++c) {
            if (now_.outlineOf[std::size_t(c)].size() < 2) continue;
            GlyphCell best;
            double bestCost = now_.cost;
            for (int p = 0; p < kPixels; ++p) {
                if (Label(p) != c) continue;
                GlyphCell cell = now_.cell;
                Set(cell, p, false);
                Judge(cell, trial_);
                if (trial_.cost < bestCost - 1e-9) bestCost = trial_.cost, best = cell;
            }
            if (bestCost < now_.cost - 1e-9) Try(best);
        }
    }

    // The outline piece each ink pixel belongs to: the nearest that meets
    // it alone, through the ink of its cell piece; kNone where none is
    // reached.
    void FindBelongings(std::array<int, kPixels>& belongs) const {
        belongs.fill(kNone);
        std::vector<int> queue;
        for (int p = 0; p < kPixels; ++p)
            if (Ink(now_.cell, p) && owners_.piece[std::size_t(p)] >= 0)
                belongs[std::size_t(p)] = owners_.piece[std::size_t(p)], queue.push_back(p);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int p = queue[head], x = p % kSide, y = p / kSide;
            for (int k = 0; k < 8; ++k) {
                const int nx = x + kDx8[k], ny = y + kDy8[k];
                if (!Inside(nx, ny)) continue;
                const int q = At(nx, ny);
                if (!Ink(now_.cell, q) || belongs[std::size_t(q)] != kNone) continue;
                belongs[std::size_t(q)] = belongs[std::size_t(p)];
                queue.push_back(q);
            }
        }
    }

    // Strokes run together where the cell has no room for the gap between
    // them at their places: a stroke is moved a pixel away, and whatever
    // it then runs into is moved on with it (up to kMostMoved strokes), as
    // a designer of small bitmap fonts spaces strokes a pixel apart.
    void MoveStrokesApart() {
        constexpr int kMostMoved = 3;
        for (int c = 0; c < now_.met.pieces; ++c) {
            if (now_.outlineOf[std::size_t(c)].size() < 2) continue;
            std::array<int, kPixels> belongs;
            FindBelongings(belongs);
            const std::vector<int> strokes = now_.outlineOf[std::size_t(c)];
            GlyphCell best;
            double bestCost = now_.cost;
            for (int stroke : strokes) {
                for (int d = 0; d < 4; ++d) {
                    std::vector<int> moved{stroke};
                    GlyphCell cell;
                    bool valid = true;
                    for (;;) {
                        const auto isMoved = [&](int p) {
                            return std::find(moved.begin(), moved.end(), belongs[std::size_t(p)]) != moved.end();
                        };
                        cell = now_.cell;
                        for (int p = 0; p < kPixels; ++p)
                            if (Ink(now_.cell, p) && isMoved(p)) Set(cell, p, false);
                        for (int p = 0; p < kPixels && valid; ++p) {
                            if (!Ink(now_.cell, p) || !isMoved(p)) continue;
                            const int nx = p % kSide + kDx4[d], ny = p / kSide + kDy4[d];
                            if (!MayGain(nx, ny))
                                valid = false;
                            else
                                Set(cell, At(nx, ny), true);
                        }
                        if (!valid || int(moved.size()) >= kMostMoved) break;
                        // What the moved strokes now run into.
                        int into = kNone;
                        for (int p = 0; p < kPixels && into == kNone; ++p) {
                            if (!Ink(now_.cell, p) || !isMoved(p)) continue;
                            const int x = p % kSide + kDx4[d], y = p / kSide + kDy4[d];
                            for (int k = 0; k < 8 && into == kNone; ++k) {
                                const int nx = x + kDx8[k], ny = y + kDy8[k];
                                if (!Inside(nx, ny)) continue;
                                const int q = At(nx, ny);
                                if (Ink(now_.cell, q) && !isMoved(q) && belongs[std::size_t(q)] >= 0)
                                    into = belongs[std::size_t(q)];
                            }
                        }
                        if (into == kNone) break;
                        moved.push_back(into);
                    }
                    if (!valid) continue;
                    Judge(cell, trial_);
                    if (trial_.cost < bestCost - 1e-9) bestCost = trial_.cost, best = cell;
                }
            }
            if (bestCost < now_.cost - 1e-9) Try(best);
        }
    }

    // A cell piece that meets none of the outline's pieces: a speck, or a
    // fragment of a stroke that lies where the outline hardly covers.
    void TakeAwayStrayPieces() {
        for (int c = 0; c < now_.met.pieces; ++c) {
            if (!now_.outlineOf[std::size_t(c)].empty()) continue;
            GlyphCell cell = now_.cell;
            int mostCovered = -1;
            for (int p = 0; p < kPixels; ++p) {
                if (Label(p) != c) continue;
                Set(cell, p, false);
                if (mostCovered < 0 ||
                    owners_.mainSubpixels[std::size_t(p)] > owners_.mainSubpixels[std::size_t(mostCovered)])
                    mostCovered = p;
            }
            const int stroke = mostCovered < 0 ? kNone : owners_.mainPiece[std::size_t(mostCovered)];
            if (Try(cell)) {
                --c;  // the pieces are numbered again
                continue;
            }
            // Or joined to the stroke it is a fragment of.
            if (stroke >= 0) {
                GlyphCell joined = now_.cell;
                if (JoinTo(stroke, {c}, joined) && Try(joined)) --c;
            }
        }
    }

    // Whether background pixel `p` may be inked for outline piece `piece`
    // without meeting another: no other piece meets it, and it touches no
    // ink of a cell piece that meets another.
    bool MayInk(const GlyphCell& cell, int p, int piece) const {
        if (!MayGain(p % kSide, p / kSide)) return false;
        const int owner = owners_.piece[std::size_t(p)];
        if (owner != kNone && owner != piece) return false;
        const int x = p % kSide, y = p / kSide;
        for (int k = 0; k < 8; ++k) {
            const int nx = x + kDx8[k], ny = y + kDy8[k];
            if (!Inside(nx, ny)) continue;
            const int q = At(nx, ny);
            if (!Ink(cell, q)) continue;
            const int label = Label(q);
            if (!IsPiece(label)) continue;  // ink drawn since the parts were found
            for (int o : now_.outlineOf[std::size_t(label)])
                if (o != piece) return false;
        }
        return true;
    }

    // What inking background pixel `p` for `piece` costs: the wrong pixels
    // it adds where the outline's stroke covers it little.
    double InkCost(int p, int piece) const {
        const double covered =
            owners_.mainPiece[std::size_t(p)] == piece ? owners_.mainSubpixels[std::size_t(p)] / 64.0 : 0.0;
        return std::max(0.02, 1.0 - 2.0 * covered);
    }

    // Whether cell piece `label` meets outline piece `piece` and no other.
    bool MeetsOnly(int label, int piece) const {
        if (!IsPiece(label)) return false;
        const std::vector<int>& meets = now_.outlineOf[std::size_t(label)];
        return meets.size() == 1 && meets[0] == piece;
    }

    // Draws into `cell` the cheapest path of background pixels that may be
    // inked for outline piece `piece` (MayInk) from the pixels where
    // `starts` holds (an ink pixel costs nothing, a background one its
    // InkCost and is drawn) to the ink of a cell piece where `reaches`
    // holds of its label. False when none is reached.
    template <typename Starts, typename Reaches>
    bool DrawCheapestPath(int piece, const Starts& starts, const Reaches& reaches, GlyphCell& cell) const {
        std::array<double, kPixels> distance;
        std::array<int, kPixels> previous;
        distance.fill(std::numeric_limits<double>::max());
        previous.fill(-1);
        MinHeap queue(heap_);
        for (int p = 0; p < kPixels; ++p)
            if (starts(p)) {
                distance[std::size_t(p)] = Ink(cell, p) ? 0.0 : InkCost(p, piece);
                queue.push({distance[std::size_t(p)], p});
            }
        while (!queue.empty()) {
            const auto [d, p] = queue.top();
            queue.pop();
            if (d > distance[std::size_t(p)]) continue;
            const int x = p % kSide, y = p / kSide;
            for (int k = 0; k < 8; ++k) {
                const int nx = x + kDx8[k], ny = y + kDy8[k];
                if (!Inside(nx, ny)) continue;
                const int q = At(nx, ny);
                if (Ink(cell, q)) {
                    if (!reaches(Label(q))) continue;
                    for (int r = p; r >= 0 && !Ink(cell, r); r = previous[std::size_t(r)]) Set(cell, r, true);
                    return true;
                }
                if (!MayInk(cell, q, piece)) continue;
                const double next = d + InkCost(q, piece);
                if (next < distance[std::size_t(q)]) {
                    distance[std::size_t(q)] = next;
                    previous[std::size_t(q)] = p;
                    queue.push({next, q});
                }
            }
        }
        return false;
    }

    // Joins the cell pieces `from` to another cell piece that meets only
    // outline piece `piece`, by the cheapest path, drawn into `cell`.
    bool JoinTo(int piece, const std::vector<int>& from, GlyphCell& cell) const {
        const auto isFrom = [&](int label) { return std::find(from.begin(), from.end(), label) != from.end(); };
        return DrawCheapestPath(
            piece, [&](int p) { return Ink(cell, p) && isFrom(Label(p)); },
            [&](int label) { return !isFrom(label) && MeetsOnly(label, piece); }, cell);
    }

    // Draws background pixel `target` and the cheapest path from it to a
    // cell piece that meets only outline piece `piece`.
    bool PathTo(int piece, int target, GlyphCell& cell) const {
        return DrawCheapestPath(
            piece, [target](int p) { return p == target; }, [&](int label) { return MeetsOnly(label, piece); }, cell);
    }

    // An outline piece meeting two or more cell pieces: they are joined one
    // by one to the largest.
    void JoinSplitPieces() {
        for (int o = 0; o < outline_.pieces; ++o) {
            const std::vector<int> pieces = now_.cellOf[std::size_t(o)];
            if (pieces.size() < 2) continue;
            std::vector<int> joined{*std::max_element(pieces.begin(), pieces.end(), [&](int a, int b) {
                return now_.met.size[std::size_t(a)] < now_.met.size[std::size_t(b)];
            })};
            GlyphCell cell = now_.cell;
            for (std::size_t n = 1; n < pieces.size(); ++n) {
                if (!JoinTo(o, joined, cell)) break;
                // What the path reached is joined now; the pieces it reached
                // are found as those touching the drawn pixels, which the next
                // search starts from too.
                for (int c : pieces)
                    if (std::find(joined.begin(), joined.end(), c) == joined.end() && Touches(cell, c, joined))
                        joined.push_back(c);
            }
            Try(cell);
        }
    }

    // Whether cell piece `c` is joined in `cell` to one of `joined`: a
    // flood from `c` through ink reaches one of them.
    bool Touches(const GlyphCell& cell, int c, const std::vector<int>& joined) const {
        std::array<bool, kPixels> seen{};
        std::vector<int> queue;
        for (int p = 0; p < kPixels; ++p)
            if (Label(p) == c) seen[std::size_t(p)] = true, queue.push_back(p);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int p = queue[head], x = p % kSide, y = p / kSide;
            for (int k = 0; k < 8; ++k) {
                const int nx = x + kDx8[k], ny = y + kDy8[k];
                if (!Inside(nx, ny)) continue;
                const int q = At(nx, ny);
                if (seen[std::size_t(q)] || !Ink(cell, q)) continue;
                if (std::find(joined.begin(), joined.end(), Label(q)) != joined.end()) return true;
                seen[std::size_t(q)] = true;
                queue.push_back(q);
            }
        }
        return false;
    }

    // An outline piece that meets no cell piece is drawn where it covers at
    // least half of a pixel, or at its most covered pixel.
    void DrawLostPieces() {
        for (int o = 0; o < outline_.pieces; ++o) {
            if (!now_.cellOf[std::size_t(o)].empty()) continue;
            GlyphCell cell = now_.cell;
            int best = -1;
            bool any = false;
            for (int p = 0; p < kPixels; ++p) {
                if (owners_.piece[std::size_t(p)] != o || Ink(cell, p) || !MayInk(now_.cell, p, o)) continue;
                if (best < 0 || owners_.mainSubpixels[std::size_t(p)] > owners_.mainSubpixels[std::size_t(best)])
                    best = p;
                if (owners_.mainSubpixels[std::size_t(p)] >= 32) Set(cell, p, true), any = true;
            }
            if (best < 0) continue;
            if (!any) Set(cell, best, true);
            Try(cell);
        }
    }

    // A hole of the cell that no counter of the outline meets is filled.
    void FillGainedHoles() {
        for (int h = now_.met.pieces; h < now_.met.pieces + now_.met.holes; ++h) {
            if (!now_.outlineOf[std::size_t(h)].empty()) continue;
            GlyphCell cell = now_.cell;
            for (int p = 0; p < kPixels; ++p)
                if (Label(p) == h) Set(cell, p, true);
            if (Try(cell)) h = now_.met.pieces - 1;  // the parts are numbered again
        }
    }

    // A counter of the outline that meets no hole of the cell is opened at
    // the pixel it covers most, or at that pixel and its most covered
    // neighbour.
    void OpenLostHoles() {
        for (int o = outline_.pieces; o < outline_.pieces + outline_.holes; ++o) {
            if (!now_.cellOf[std::size_t(o)].empty()) continue;
            int best = -1;
            for (int p = 0; p < kPixels; ++p)
                if (owners_.hole[std::size_t(p)] == o && Ink(now_.cell, p) &&
                    (best < 0 || owners_.holeSubpixels[std::size_t(p)] > owners_.holeSubpixels[std::size_t(best)]))
                    best = p;
            if (best < 0) continue;
            GlyphCell cell = now_.cell;
            Set(cell, best, false);
            if (Try(cell)) continue;
            int second = -1;
            const int x = best % kSide, y = best / kSide;
            for (int k = 0; k < 4; ++k) {
                const int nx = x + kDx4[k], ny = y + kDy4[k];
                if (!Inside(nx, ny)) continue;
                const int q = At(nx, ny);
                if (owners_.hole[std::size_t(q)] == o && Ink(now_.cell, q) &&
                    (second < 0 || owners_.holeSubpixels[std::size_t(q)] > owners_.holeSubpixels[std::size_t(second)]))
                    second = q;
            }
            if (second < 0) continue;
            Set(cell, second, false);
            Try(cell);
        }
    }

    // A counter of the outline that meets no hole of the cell because its
    // ring is open: the pixel near it that closes the ring best, of those
    // its stroke covers.
    void CloseLostHoles() {
        for (int o = outline_.pieces; o < outline_.pieces + outline_.holes; ++o) {
            if (!now_.cellOf[std::size_t(o)].empty()) continue;
            std::array<bool, kPixels> near{};
            bool any = false;
            for (int p = 0; p < kPixels; ++p) {
                if (owners_.hole[std::size_t(p)] != o) continue;
                any = true;
                const int x = p % kSide, y = p / kSide;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (Inside(x + dx, y + dy)) near[std::size_t(At(x + dx, y + dy))] = true;
            }
            if (!any) continue;
            GlyphCell best;
            double bestCost = now_.cost;
            const auto candidate = [&](int p) {
                const int stroke = owners_.piece[std::size_t(p)];
                return near[std::size_t(p)] && !Ink(now_.cell, p) && stroke >= 0 && MayInk(now_.cell, p, stroke);
            };
            for (int p = 0; p < kPixels; ++p) {
                if (!candidate(p)) continue;
                GlyphCell cell = now_.cell;
                Set(cell, p, true);
                Judge(cell, trial_);
                if (trial_.cost < bestCost - 1e-9) bestCost = trial_.cost, best = cell;
            }
            // A gap of two pixels: a pixel and the one right of or below it.
            if (bestCost >= now_.cost - 1e-9)
                for (int p = 0; p < kPixels; ++p) {
                    if (!candidate(p)) continue;
                    for (const int q : {p % kSide + 1 < kSide ? p + 1 : -1, p + kSide < kPixels ? p + kSide : -1}) {
                        if (q < 0 || !candidate(q)) continue;
                        GlyphCell cell = now_.cell;
                        Set(cell, p, true);
                        Set(cell, q, true);
                        Judge(cell, trial_);
                        if (trial_.cost < bestCost - 1e-9) bestCost = trial_.cost, best = cell;
                    }
                }
            if (bestCost < now_.cost - 1e-9) Try(best);
        }
    }

    // A hole of the cell meeting two or more counters of the outline: each
    // background pixel belongs to the nearest counter meeting it, and ink
    // is drawn where two belongings touch, the most covered pixels first.
    void PartMergedHoles() {
        for (int h = now_.met.pieces; h < now_.met.pieces + now_.met.holes; ++h) {
            if (now_.outlineOf[std::size_t(h)].size() < 2) continue;
            std::array<int, kPixels> belongs;
            belongs.fill(kNone);
            std::vector<int> queue;
            for (int p = 0; p < kPixels; ++p)
                if (Label(p) == h && owners_.hole[std::size_t(p)] >= 0)
                    belongs[std::size_t(p)] = owners_.hole[std::size_t(p)], queue.push_back(p);
            for (std::size_t head = 0; head < queue.size(); ++head) {
                const int p = queue[head], x = p % kSide, y = p / kSide;
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + kDx4[k], ny = y + kDy4[k];
                    if (!Inside(nx, ny)) continue;
                    const int q = At(nx, ny);
                    if (Label(q) != h || belongs[std::size_t(q)] != kNone || owners_.hole[std::size_t(q)] == kSeveral)
                        continue;
                    belongs[std::size_t(q)] = belongs[std::size_t(p)];
                    queue.push_back(q);
                }
            }
            GlyphCell cell = now_.cell;
            const auto touchesOther = [&](int p) {
                const int x = p % kSide, y = p / kSide;
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + kDx4[k], ny = y + kDy4[k];
                    if (!Inside(nx, ny)) continue;
                    const int q = At(nx, ny);
                    if (!Ink(cell, q) && Label(q) == h && belongs[std::size_t(q)] != belongs[std::size_t(p)])
                        return true;
                }
                return false;
            };
            std::vector<int> border;
            for (int p = 0; p < kPixels; ++p)
                if (Label(p) == h && (belongs[std::size_t(p)] == kNone || touchesOther(p))) border.push_back(p);
            std::stable_sort(border.begin(), border.end(),
                             [&](int a, int b) { return coverage_[std::size_t(a)] > coverage_[std::size_t(b)]; });
            for (int p : border)
                if (!Ink(cell, p) && (belongs[std::size_t(p)] == kNone || touchesOther(p))) Set(cell, p, true);
            Try(cell);
        }
    }

    const OutlineParts& outline_;
    const CellShift shift_;
    const CellCoverage& coverage_;
    Owners owners_;
    // The cells judged, kept by the thread from glyph to glyph.
    struct Kept {
        Judged now, trial;
        std::vector<std::pair<double, int>> heap;
    };
    Judged& now_;
    Judged& trial_;
    std::vector<std::pair<double, int>>& heap_;  // the cheapest-path search's
};

}  // namespace

double StructureCost(const CellPartsMet& met, const OutlineParts& outline, const GlyphCell& cell,
                     const CellCoverage& coverage) {
    struct Scratch {
        std::vector<int> outlineMeets, cellMeets;
    };
    Scratch& kept = ThreadScratch<Scratch>();
    kept.outlineMeets.assign(std::size_t(outline.pieces + outline.holes), 0);
    kept.cellMeets.assign(met.size.size(), 0);
    for (const auto& [o, c] : met.meetings) ++kept.outlineMeets[std::size_t(o)], ++kept.cellMeets[std::size_t(c)];
    int faults = 0;
    for (int meets : kept.outlineMeets) faults += meets == 0 ? 2 : 2 * (meets - 1);
    for (int meets : kept.cellMeets) faults += meets == 0 ? 2 : meets - 1;
    return kStructureFaultWeight * faults + WrongPixels(cell, coverage);
}

void MendStructure(const OutlineParts& outline, CellShift shift, const CellCoverage& coverage, GlyphCell& cell) {
    Mender(outline, shift, coverage).Mend(cell);
}

}  // namespace typoran
