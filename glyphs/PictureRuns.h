#pragma once
// The regions of a one-bit picture found over each row's runs, not pixel
// by pixel: the runs of ink and of background of every row, joined into
// regions with the runs of the row above that they touch (ink at a side or
// a corner, 8-connected; background at a side, 4-connected), as a
// union-find. PictureTopology counts the regions, StructureMatch labels
// them. Rows are read a machine word at a time.

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace typoran::picture_runs {

// A run of pixels of one kind in a row: columns [first, end).
struct Run {
    std::int32_t first;
    std::int32_t end;
    bool ink;
};

// Eight pixels of a row as one word, the first pixel in its lowest byte.
inline std::uint64_t EightPixels(const std::uint8_t* pixels) {
    std::uint64_t word;
    std::memcpy(&word, pixels, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;
inline constexpr std::uint64_t kLowBits = 0x0101010101010101u;

// What a byte of a picture is. `Pixel` tells whether one byte is ink;
// `FirstOther` gives, of eight pixels, the index of the first that is not
// of the kind `ink`, or 8 when all are.
// A byte is ink where it is not zero:
struct NonZeroIsInk {
    static bool Pixel(std::uint8_t value) { return value != 0; }
    static int FirstOther(std::uint64_t word, bool ink) {
        // (w - 1s) & ~w & highs flags the lowest zero byte exactly (what
        // it flags above that does not matter).
        const std::uint64_t other = ink ? (word - kLowBits) & ~word & kHighBits : word;
        return other == 0 ? 8 : std::countr_zero(other) / 8;
    }
};
// A byte is ink where it is at least 128 (coverage from half up):
struct HighBitIsInk {
    static bool Pixel(std::uint8_t value) { return value >= 128; }
    static int FirstOther(std::uint64_t word, bool ink) {
        const std::uint64_t other = (ink ? ~word : word) & kHighBits;
        return other == 0 ? 8 : std::countr_zero(other) / 8;
    }
};

// Calls emit(first, end, ink) for each run of `row` (`width` bytes), left
// to right.
template <typename Kind, typename Emit>
void RowRuns(const std::uint8_t* row, int width, Emit&& emit) {
    int x = 0;
    while (x < width) {
        const bool ink = Kind::Pixel(row[x]);
        int end = x + 1;
        for (;;) {
            if (end + 8 > width) {
                while (end < width && Kind::Pixel(row[end]) == ink) ++end;
                break;
            }
            const int other = Kind::FirstOther(EightPixels(row + end), ink);
            end += other;
            if (other < 8) break;
        }
        emit(x, end, ink);
        x = end;
    }
}

// Calls emit(first, end, ink) for each run of the 24 pixels of `row` (bit
// x is column x), left to right.
template <typename Emit>
void BitRowRuns(std::uint32_t row, int width, Emit&& emit) {
    const std::uint32_t all = width >= 32 ? ~0u : (1u << width) - 1u;
    row &= all;
    int x = 0;
    while (x < width) {
        const bool ink = (row >> x) & 1u;
        const std::uint32_t other = ((ink ? ~row : row) & all) >> x;
        const int end = other == 0 ? width : x + std::countr_zero(other);
        emit(x, end, ink);
        x = end;
    }
}

// The regions of a picture as a union-find over its runs. Rows are added
// from the top; each run's region is joined with those of the runs of the
// row above that touch it. The root of a region is its first run in
// reading order, so regions are numbered as they are first met.
class Regions {
public:
    void Clear() {
        runs_.clear(), rowStart_.clear(), parent_.clear(), size_.clear(), edge_.clear();
        width_ = height_ = 0;
    }

    // Starts a picture of `width` x `height` pixels.
    void Start(int width, int height) {
        Clear();
        width_ = width, height_ = height;
    }

    // Adds row `y` (the next one) by its runs: calls `rowRuns(emit)`, which
    // gives emit(first, end, ink) for each run left to right.
    template <typename RowRunsOf>
    void AddRow(int y, RowRunsOf&& rowRuns) {
        rowStart_.push_back(std::int32_t(runs_.size()));
        const bool edgeRow = y == 0 || y == height_ - 1;
        rowRuns([&](int first, int end, bool ink) {
            parent_.push_back(std::int32_t(runs_.size()));
            size_.push_back(end - first);
            edge_.push_back(edgeRow || first == 0 || end == width_);
            runs_.push_back(Run{first, end, ink});
        });
        if (y > 0) JoinWithRowAbove(y);
    }

    // Ends the picture: every run's parent is then its region's root.
    void Finish() {
        rowStart_.push_back(std::int32_t(runs_.size()));
        for (std::size_t r = 0; r < runs_.size(); ++r) parent_[r] = parent_[std::size_t(parent_[r])];
    }

    int RunCount() const { return int(runs_.size()); }
    const Run& RunAt(int r) const { return runs_[std::size_t(r)]; }
    // The runs of row y: [RowFirst(y), RowFirst(y + 1)).
    int RowFirst(int y) const { return rowStart_[std::size_t(y)]; }
    // After Finish: the root of run r's region, its size in pixels and
    // whether it reaches the picture's border.
    int RootOf(int r) const { return parent_[std::size_t(r)]; }
    bool IsRoot(int r) const { return parent_[std::size_t(r)] == r; }
    int SizeAt(int root) const { return size_[std::size_t(root)]; }
    bool ReachesBorder(int root) const { return edge_[std::size_t(root)] != 0; }

private:
    int Root(int run) {
        while (parent_[std::size_t(run)] != run) {
            parent_[std::size_t(run)] = parent_[std::size_t(parent_[std::size_t(run)])];
            run = parent_[std::size_t(run)];
        }
        return run;
    }
    void Join(int a, int b) {
        a = Root(a), b = Root(b);
        if (a == b) return;
        if (a > b) std::swap(a, b);  // the earlier run stays the root
        parent_[std::size_t(b)] = a;
        size_[std::size_t(a)] += size_[std::size_t(b)];
        edge_[std::size_t(a)] |= edge_[std::size_t(b)];
    }
    // Whether a run touches one of the row above: ink at a side or a
    // corner (columns one apart reach), background at a side only.
    static bool Touch(const Run& above, const Run& below) {
        if (above.ink != below.ink) return false;
        const int reach = below.ink ? 1 : 0;
        return above.first < below.end + reach && below.first < above.end + reach;
    }
    void JoinWithRowAbove(int y) {
        const int aboveFirst = rowStart_[std::size_t(y) - 1], belowFirst = rowStart_[std::size_t(y)];
        const int belowEnd = int(runs_.size());
        int a = aboveFirst;
        for (int b = belowFirst; b < belowEnd; ++b) {
            const Run& below = runs_[std::size_t(b)];
            // Runs above that end before this one can reach are passed for good.
            while (a < belowFirst && runs_[std::size_t(a)].end + 1 < below.first) ++a;
            for (int k = a; k < belowFirst && runs_[std::size_t(k)].first <= below.end; ++k)
                if (Touch(runs_[std::size_t(k)], below)) Join(k, b);
        }
    }

    std::vector<Run> runs_;
    std::vector<std::int32_t> rowStart_, parent_, size_;
    std::vector<std::uint8_t> edge_;
    int width_ = 0, height_ = 0;
};

}  // namespace typoran::picture_runs
