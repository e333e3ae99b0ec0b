/*
 * Replaces glyphs of a font image with hand-made pictures, and writes glyphs out as such pictures.
 * Reading collects one PNG per code point from a directory, sorts the results by code point and
 * then lays the widths file over them; a bad entry or line becomes a problem in the result while
 * the rest is still read. Applying puts each cell and its width into the image. Export goes the
 * other way under the same file names, sharing the range among threads, and takes back a directory
 * it created if it fails.
 */
#include "sheets/GlyphOverrides.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "generation/ConvertedGlyphs.h"
#include "generation/GlyphRasterizer.h"
#include "io/OutputFile.h"

namespace typoran {

namespace fs = std::filesystem;

namespace {

// Grey levels below this are ink.
constexpr std::uint8_t kInkBelow = 128;

// Folds only the name's ASCII capitals, the pattern being lower case already, so ".PNG" and ".Png"
// match whatever the locale.
bool EndsWithPngExtension(std::string_view name) {
    constexpr std::string_view kExtension = ".png";
    if (name.size() < kExtension.size()) return false;
    const std::string_view end = name.substr(name.size() - kExtension.size());
    return std::equal(end.begin(), end.end(), kExtension.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b; });
}

// The file's bytes, up to one more than kMaxGlyphImageBytes so that a
// larger file is told apart even when it grows while it is read.
Expected<std::vector<std::uint8_t>> ReadGlyphFile(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return FileFailure("read", path, error.value());
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileFailure("open", path, errno != 0 ? errno : EIO);
    // A file of 100 bytes gets a buffer of 101; one over the limit gets the limit plus one, and
    // that extra byte is what the callers' size checks look for.
    std::vector<std::uint8_t> bytes(std::size_t(std::min<std::uintmax_t>(size, kMaxGlyphImageBytes) + 1));
    // Reaching the end before the buffer is full is the normal case and sets failbit, so only
    // badbit counts as a read error, and gcount gives the true length.
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (in.bad()) return FileFailure("read", path, EIO);
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

// Reads the widths file `path` into the glyphs of `overrides` (read
// already, in code-point order), a problem for each bad line.
void ReadOverrideWidths(const fs::path& path, GlyphOverrides& overrides) {
    const auto bytes = ReadGlyphFile(path);
    if (!bytes) {
        overrides.problems.push_back({path, bytes.failure().message});
        return;
    }
    if (bytes->size() > kMaxGlyphImageBytes) {
        overrides.problems.push_back({path, "larger than " + std::to_string(kMaxGlyphImageBytes) + " bytes"});
        return;
    }
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    // The first line for a code point wins; later ones are reported with its number.
    std::map<CodePoint, int> given;  // each code point's line
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto problem = [&](const std::string& reason) {
            overrides.problems.push_back({path, "line " + std::to_string(number) + ": " + reason});
        };
        // A comment needs its '#' in the first column; after leading blanks it is read as data and
        // reported.
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
        std::istringstream words(line);
        std::string name, widthText, more;
        words >> name >> widthText >> more;
        const auto cp = ParseCodePoint(name);
        // The limit of three digits keeps std::stoi from throwing, as the test below calls it only
        // when this holds: "1000" fails here, "256" fails there, and "007" is the width 7.
        const bool digits = !widthText.empty() && widthText.size() <= 3 &&
                            widthText.find_first_not_of("0123456789") == std::string::npos;
        if (!cp || !digits || !more.empty() || std::stoi(widthText) > 255) {
            problem("not \"U+XXXX N\" with a width N of 0 to 255");
            continue;
        }
        if (const auto [it, added] = given.try_emplace(*cp, number); !added) {
            problem("gives " + CodePointName(*cp) + " a width again, as line " + std::to_string(it->second) + " does");
            continue;
        }
        // The binary search relies on the glyphs being sorted by code point, which
        // ReadGlyphOverrides does before it calls this.
        const auto glyph = std::lower_bound(overrides.glyphs.begin(), overrides.glyphs.end(), *cp,
                                            [](const GlyphOverride& g, CodePoint c) { return g.codePoint < c; });
        if (glyph == overrides.glyphs.end() || glyph->codePoint != *cp) {
            problem(CodePointName(*cp) + " has no picture " + GlyphFileName(*cp) + " here");
            continue;
        }
        glyph->width = static_cast<std::uint8_t>(std::stoi(widthText));
    }
}

}  // namespace

std::string GlyphFileName(CodePoint cp) { return CodePointName(cp) + ".png"; }

std::optional<CodePoint> CodePointOfGlyphFileName(std::string_view name) {
    if (!EndsWithPngExtension(name)) return std::nullopt;
    // Cuts the four characters of the extension, so "U+AC00.png" is parsed as "U+AC00".
    const auto cp = ParseCodePoint(name.substr(0, name.size() - 4));
    if (!cp) return std::nullopt;
    return *cp;
}

// Turns grey levels, stored row by row, into ink: column 3 of row 2 is element 2 * 24 + 3 = 51. A
// level of 127 is ink and 128 is not.
Expected<GlyphCell> GlyphFromPng(std::span<const std::uint8_t> bytes) {
    const auto grey = DecodeGreyPng(bytes, kGlyphSize, kGlyphSize);
    if (!grey) return grey.failure();
    GlyphCell cell;
    for (int row = 0; row < kGlyphSize; ++row)
        for (int column = 0; column < kGlyphSize; ++column)
            cell.SetPixel(column, row, (*grey)[std::size_t(row) * kGlyphSize + std::size_t(column)] < kInkBelow);
    return cell;
}

RgbCanvas GlyphPicture(const GlyphCell& cell) {
    RgbCanvas picture(kGlyphSize, kGlyphSize, kWhite);
    for (int row = 0; row < kGlyphSize; ++row)
        for (int column = 0; column < kGlyphSize; ++column)
            if (cell.Pixel(column, row)) picture.FillRect(column, row, 1, 1, kBlack);
    return picture;
}

Expected<GlyphOverrides> ReadGlyphOverrides(const fs::path& directory) {
    std::error_code error;
    if (!fs::is_directory(directory, error))
        return Failure{"Cannot read the overrides in \"" + directory.string() +
                       "\": " + (fs::exists(directory, error) ? "Not a directory" : "No such file or directory")};
    std::vector<fs::path> entries;
    // Errors end the loop instead of throwing and are reported after it. Names starting with a dot
    // are passed over without a problem.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        if (!it->path().filename().string().starts_with(".")) entries.push_back(it->path());
    if (error) return FileFailure("read the overrides in", directory, error.value());
    // Directory order is unspecified; sorting makes the outcome repeatable, including which of two
    // files for one code point is taken.
    std::sort(entries.begin(), entries.end());

    GlyphOverrides overrides;
    std::map<CodePoint, fs::path> named;  // each code point's file
    std::optional<fs::path> widths;
    for (const fs::path& path : entries) {
        const auto problem = [&](std::string reason) { overrides.problems.push_back({path, std::move(reason)}); };
        const std::string name = path.filename().string();
        if (name == kOverrideWidthsFile) {
            if (fs::is_regular_file(path, error))
                widths = path;
            else
                problem("not a regular file");
            continue;
        }
        const auto cp = CodePointOfGlyphFileName(name);
        if (!cp) {
            problem("the name is not a code point U+XXXX.png");
            continue;
        }
        // The name is claimed before the file is read, so a second file for the code point is
        // refused even when the first turns out to be bad.
        if (const auto [it, added] = named.try_emplace(*cp, path); !added) {
            problem("names " + CodePointName(*cp) + ", as " + it->second.filename().string() + " does");
            continue;
        }
        if (!fs::is_regular_file(path, error)) {
            problem("not a regular file");
            continue;
        }
        const auto bytes = ReadGlyphFile(path);
        if (!bytes) {
            problem(bytes.failure().message);
            continue;
        }
        if (bytes->size() > kMaxGlyphImageBytes) {
            problem("larger than " + std::to_string(kMaxGlyphImageBytes) + " bytes, too large for a glyph image");
            continue;
        }
        const auto cell = GlyphFromPng(*bytes);
        if (!cell) {
            problem(cell.failure().message);
            continue;
        }
        // No width yet: unless the widths file gives one, ApplyOverrides works it out from the
        // ink.
        overrides.glyphs.push_back({*cp, *cell, std::nullopt});
    }
    std::sort(overrides.glyphs.begin(), overrides.glyphs.end(),
              [](const GlyphOverride& a, const GlyphOverride& b) { return a.codePoint < b.codePoint; });
    // Waits until the glyphs are complete and sorted. Its problems are appended in line order,
    // which the stable sort below preserves.
    if (widths) ReadOverrideWidths(*widths, overrides);
    // The widths file's problems come where its name sorts among the files'.
    std::stable_sort(overrides.problems.begin(), overrides.problems.end(),
                     [](const OverrideProblem& a, const OverrideProblem& b) { return a.file < b.file; });
    return overrides;
}

// A blank cell has no rightmost ink column, shown by a negative value, and takes `otherwise`.
std::uint8_t OverrideWidth(CodePoint cp, const GlyphCell& cell, std::uint8_t otherwise) {
    const int column = cell.RightmostInkColumn();
    if (column < 0) return otherwise;
    return static_cast<std::uint8_t>(WidthFromInk(column, cp));
}

// A width from the widths file wins, 0 included; then the one derived from the ink; a blank
// picture without either keeps the image's present width. If a code point occurs twice, the later
// override stands.
void ApplyOverrides(FontImage& image, std::span<const GlyphOverride> overrides) {
    for (const GlyphOverride& glyph : overrides) {
        image.SetWidth(glyph.codePoint,
                       glyph.width.value_or(OverrideWidth(glyph.codePoint, glyph.cell, image.Width(glyph.codePoint))));
        image.Cell(glyph.codePoint) = glyph.cell;
    }
}

Expected<> ExportGlyphs(const FontImage& font, CodePointRange range, const fs::path& directory) {
    std::error_code error;
    const bool created = !fs::is_directory(directory, error);
    // Makes one level only, so the parent must exist. ENOTDIR stands in when creation returns
    // false without setting an error.
    if (created && !fs::create_directory(directory, error))
        return FileFailure("create the directory", directory, error ? error.value() : ENOTDIR);
    // A failed export into a directory of its own leaves no directory
    // behind (a full disk would leave an empty one).
    const auto removeCreated = [&] {
        if (!created) return;
        // Removes just the names this export could have written; the directory itself goes only if
        // that leaves it empty.
        for (std::size_t i = 0; i < range.Count(); ++i)
            fs::remove(directory / GlyphFileName(static_cast<CodePoint>(range.first + i)), error);
        fs::remove(directory, error);
    };

    // Encoding and writing tens of thousands of small files is spread over
    // a few threads; the first failure in code-point order is told.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    struct FirstFailure {
        std::size_t index = SIZE_MAX;
        Failure failure;
    };
    constexpr std::size_t kBatch = 64;
    auto work = [&](FirstFailure& mine) {
        // The flag is tested between batches, not inside one. Batches are handed out in ascending
        // order, so each one below a failing batch is already claimed and runs to its end or its
        // own failure. If index 70 fails while another thread is in 0 to 63 and then fails at 10,
        // both are recorded and 10 is reported; stopping mid-batch would lose that.
        while (!failed.load()) {
            const std::size_t begin = next.fetch_add(kBatch);
            if (begin >= range.Count()) return;
            for (std::size_t i = begin; i < std::min(begin + kBatch, range.Count()); ++i) {
                const auto cp = static_cast<CodePoint>(range.first + i);
                // Each picture is complete or absent; one sync of the
                // directory at the end keeps their names, instead of two
                // syncs for every file.
                auto written =
                    WritePng(GlyphPicture(font.Cell(cp)), directory / GlyphFileName(cp), Durability::Deferred);
                if (!written) {
                    // Each thread writes to its own slot, so no lock is needed.
                    mine = {i, written.failure()};
                    failed.store(true);
                    return;
                }
            }
        }
    };
    // hardware_concurrency may return 0; without the minimum of 1 the subtraction below would wrap
    // around.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // This thread works too, hence the minus one: 100 code points give 100 / 64 + 1 = 2 workers at
    // most, so one helper.
    const std::size_t helpers = std::min<std::size_t>({cores, kMaxExportThreads, range.Count() / kBatch + 1}) - 1;
    // Sized before any thread starts, because the threads hold references to its elements.
    std::vector<FirstFailure> failures(helpers + 1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work, std::ref(failures[t + 1]));
        } catch (const std::system_error&) {
            break;  // the threads made so far, and this one, do the work
        }
    }
    work(failures[0]);
    // Joining comes before the failures are read and before any clean-up, as a running thread
    // could still add files.
    for (std::thread& thread : threads) thread.join();
    const auto first = std::min_element(failures.begin(), failures.end(),
                                        [](const auto& a, const auto& b) { return a.index < b.index; });
    if (first->index != SIZE_MAX) {
        removeCreated();
        return first->failure;
    }
    // The pictures were written with deferred durability, so a failed sync counts as a failed
    // export.
    auto synced = SyncDirectory(directory);
    if (!synced) removeCreated();
    return synced;
}

}  // namespace typoran
