#pragma once
// The regions of a one-bit picture found over each row's runs, not pixel
// by pixel: the runs of ink and of background of every row, joined into
// regions with the runs of the row above that they touch (ink at a side or
// a corner, 8-connected; background at a side, 4-connected), as a
// union-find. PictureTopology counts the regions, StructureMatch labels
// them. A row is packed into bits eight bytes at a time and its runs are
// read from the bits.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace typoran::picture_runs {

inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// What a byte of a picture is: `HighBits` of eight bytes (the first in the
// lowest byte) sets the high bit of each that is ink and no other bit.
// A byte is ink where it is not zero:
struct NonZeroIsInk {
    static std::uint64_t HighBits(std::uint64_t word) {
        // A byte's low seven bits plus 0x7F reach its high bit when any is set.
        return (((word & ~kHighBits) + ~kHighBits) | word) & kHighBits;
    }
    static bool Pixel(std::uint8_t value) { return value != 0; }
};
// A byte is ink where it is at least 128 (coverage from half up):
struct HighBitIsInk {
    static std::uint64_t HighBits(std::uint64_t word) { return word & kHighBits; }
    static bool Pixel(std::uint8_t value) { return value >= 128; }
};

// Eight bytes as one word, the first in its lowest byte.
inline std::uint64_t EightBytes(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The high bits of eight bytes as the low eight bits of a byte, the first
// byte's in bit 0.
inline std::uint64_t GatherHighBits(std::uint64_t highBits) { return (highBits * 0x0002040810204081u) >> 56; }

// Packs the `width` bytes of `row` into `bits` (bit x % 64 of word x / 64
// is pixel x, the rest of the last word clear), ink as Kind says; `bits`
// holds (width + 63) / 64 words.
template <typename Kind>
void PackRow(const std::uint8_t* row, int width, std::uint64_t* bits) {
    int x = 0;
    // Whole words of 64 pixels, each made in a register.
    for (; x + 64 <= width; x += 64) {
        std::uint64_t word = 0;
        for (int i = 0; i < 64; i += 8) word |= GatherHighBits(Kind::HighBits(EightBytes(row + x + i))) << i;
        bits[x / 64] = word;
    }
    if (x == width) return;
    std::uint64_t word = 0;
    int i = 0;
    for (; x + i + 8 <= width; i += 8) word |= GatherHighBits(Kind::HighBits(EightBytes(row + x + i))) << i;
    for (; x + i < width; ++i)
        if (Kind::Pixel(row[x + i])) word |= std::uint64_t{1} << i;
    bits[x / 64] = word;
}

// Calls emit(first, end, ink) for each run of the `width` pixels of `bits`
// (as PackRow packs them), left to right.
template <typename Emit>
void BitsRuns(const std::uint64_t* bits, int width, Emit&& emit) {
    int x = 0;
    while (x < width) {
        const bool ink = (bits[x / 64] >> (x % 64)) & 1u;
        // The next pixel of the other kind, a word at a time.
        int end = x;
        for (;;) {
            const std::uint64_t word = ink ? ~bits[end / 64] : bits[end / 64];
            const std::uint64_t other = word >> (end % 64);
            if (other != 0) {
                end = std::min(width, end + std::countr_zero(other));
                break;
            }
            end = (end / 64 + 1) * 64;
            if (end >= width) {
                end = width;
                break;
            }
        }
        emit(x, end, ink);
        x = end;
    }
}

// Calls emit(first, end, ink) for each run of the pixels of `row` (bit x
// is column x, `width` of them, at most 32), left to right.
template <typename Emit>
void BitRowRuns(std::uint32_t row, int width, Emit&& emit) {
    const std::uint64_t bits = row & ((std::uint64_t{1} << width) - 1);
    BitsRuns(&bits, width, emit);
}

// A run of pixels of one kind in a row, columns [first, end), and its place
// in the union-find: its parent run, and at a root the region's size in
// pixels and whether it reaches the picture's border.
struct Run {
    std::int32_t first;
    std::int32_t end;
    std::int32_t parent;
    std::int32_t size;
    bool ink;
    bool border;
};

// The regions of a picture as a union-find over its runs. Rows are added
// from the top; each run's region is joined with those of the runs of the
// row above that touch it. The root of a region is its first run in
// reading order, so regions are numbered as they are first met.
class Regions {
public:
    // Starts a picture of `width` x `height` pixels.
    void Start(int width, int height) {
        runs_.clear(), rowStart_.clear();
        width_ = width, height_ = height;
    }

    // Adds row `y` (the next one) by its runs: calls `rowRuns(emit)`, which
    // gives emit(first, end, ink) for each run left to right.
    template <typename RowRunsOf>
    void AddRow(int y, RowRunsOf&& rowRuns) {
        rowStart_.push_back(std::int32_t(runs_.size()));
        const bool borderRow = y == 0 || y == height_ - 1;
        rowRuns([&](int first, int end, bool ink) {
            runs_.push_back(Run{first, end, std::int32_t(runs_.size()), end - first, ink,
                                borderRow || first == 0 || end == width_});
        });
        if (y > 0) JoinWithRowAbove(y);
    }

    // Adds row `y` (the next one) from its `width` bytes at `row`, ink as
    // Kind says.
    template <typename Kind>
    void AddPackedRow(int y, const std::uint8_t* row) {
        bits_.resize(std::size_t(width_ + 63) / 64);
        PackRow<Kind>(row, width_, bits_.data());
        AddRow(y, [&](auto&& emit) { BitsRuns(bits_.data(), width_, emit); });
    }

    // Ends the picture: every run's parent is then its region's root (a
    // parent is always an earlier run, so one pass in order settles all).
    void Finish() {
        rowStart_.push_back(std::int32_t(runs_.size()));
        for (Run& run : runs_) run.parent = runs_[std::size_t(run.parent)].parent;
    }

    int RunCount() const { return int(runs_.size()); }
    const Run& RunAt(int r) const { return runs_[std::size_t(r)]; }
    // The runs of row y: [RowFirst(y), RowFirst(y + 1)).
    int RowFirst(int y) const { return rowStart_[std::size_t(y)]; }
    // After Finish: the root of run r's region; and of a root, the
    // region's size in pixels and whether it reaches the picture's border.
    int RootOf(int r) const { return runs_[std::size_t(r)].parent; }
    bool IsRoot(int r) const { return runs_[std::size_t(r)].parent == r; }
    int SizeAt(int root) const { return runs_[std::size_t(root)].size; }
    bool ReachesBorder(int root) const { return runs_[std::size_t(root)].border; }

private:
    int Root(int run) {
        while (runs_[std::size_t(run)].parent != run) {
            Run& at = runs_[std::size_t(run)];
            at.parent = runs_[std::size_t(at.parent)].parent;
            run = at.parent;
        }
        return run;
    }
    // Joins the regions of the roots a and b: the earlier run stays the
    // root. Gives the root.
    int JoinRoots(int a, int b) {
        if (a == b) return a;
        if (a > b) std::swap(a, b);
        Run &root = runs_[std::size_t(a)], &joined = runs_[std::size_t(b)];
        joined.parent = a;
        root.size += joined.size;
        root.border = root.border || joined.border;
        return a;
    }
    // Joins each run of row y with the runs of the row above it touches:
    // ink at a side or a corner (columns one apart reach), background at a
    // side only.
    void JoinWithRowAbove(int y) {
        const int aboveFirst = rowStart_[std::size_t(y) - 1], belowFirst = rowStart_[std::size_t(y)];
        const int belowEnd = int(runs_.size());
        int a = aboveFirst;
        for (int b = belowFirst; b < belowEnd; ++b) {
            const Run below = runs_[std::size_t(b)];
            const int reach = below.ink ? 1 : 0;
            // Runs above that end before this one can reach are passed for good.
            while (a < belowFirst && runs_[std::size_t(a)].end + 1 < below.first) ++a;
            int root = b;  // of b's region so far
            for (int k = a; k < belowFirst; ++k) {
                const Run& above = runs_[std::size_t(k)];
                if (above.first > below.end) break;
                if (above.ink == below.ink && above.first < below.end + reach && below.first < above.end + reach)
                    root = JoinRoots(Root(k), root);
            }
        }
    }

    std::vector<Run> runs_;
    std::vector<std::int32_t> rowStart_;
    std::vector<std::uint64_t> bits_;
    int width_ = 0, height_ = 0;
};

}  // namespace typoran::picture_runs
