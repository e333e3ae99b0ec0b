// Makes the base font image from free fonts of Debian's packages.
//
//   base_image_generator OUTPUT [--unicode-data DIR] [--report FILE]
//
// Deterministic: the same fonts and Unicode data give the same bytes. The
// build never runs it; resources/README.md says how the committed asset was
// made.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fontimage/FontImage.h"
#include "io/OutputFile.h"
#include "tools/base_image/BaseImagePlan.h"
#include "tools/base_image/GlyphPainter.h"
#include "tools/base_image/UnicodeDatabase.h"

namespace typoran::base_image {
namespace {

// The code points of `range` that may hold a glyph, in the order they are
// chosen: the given runs; otherwise those that Unicode 3.0 had assigned, then
// later ones by version and code point. Cells that must stay empty never
// appear.
std::vector<CodePoint> Candidates(const RangePlan& range, const UnicodeDatabase& unicode) {
    std::vector<CodePoint> candidates;
    if (!range.runs.empty()) {
        for (auto [first, last] : range.runs)
            for (unsigned cp = first; cp <= last; ++cp) candidates.push_back(CodePoint(cp));
        return candidates;
    }
    std::vector<CodePoint> later;
    for (unsigned cp = range.first; cp <= range.last; ++cp) {
        if (EmptyCellWidth(CodePoint(cp)) != 24) continue;
        if (range.look == Look::PrivateUse)
            candidates.push_back(CodePoint(cp));
        else if (unicode.AssignedBy(cp, 30))
            candidates.push_back(CodePoint(cp));
        else if (unicode.AgeTimesTen(cp) != 0)
            later.push_back(CodePoint(cp));
    }
    std::stable_sort(later.begin(), later.end(),
                     [&](CodePoint a, CodePoint b) { return unicode.AgeTimesTen(a) < unicode.AgeTimesTen(b); });
    candidates.insert(candidates.end(), later.begin(), later.end());
    return candidates;
}

// Brings the number of glyphs of `width` in the whole image to `target` by
// widening proportional glyphs that are one column narrower (leaving one
// more blank column after their ink) or narrowing ones of that width whose
// ink allows it. The glyphs whose ink reaches furthest right go first, so
// the blank columns stay as few as possible.
bool BalanceWidth(FontImage& image, int width, int target) {
    int count = 0;
    std::vector<std::pair<int, CodePoint>> wider, narrower;  // (-rightmost ink, code point)
    for (const RangePlan& range : BaseImagePlan()) {
        for (unsigned u = range.first; u <= range.last; ++u) {
            const CodePoint cp = CodePoint(u);
            if (image.Cell(cp).IsEmpty()) continue;
            const int current = image.Width(cp);
            if (current == width) ++count;
            if (range.look != Look::Proportional || range.maxWidth < width || range.minWidth > width - 1) continue;
            const int rightmost = image.Cell(cp).RightmostInkColumn();
            if (current == width - 1 && width - rightmost <= 4) wider.push_back({-rightmost, cp});
            if (current == width && rightmost <= width - 2) narrower.push_back({-rightmost, cp});
        }
    }
    std::sort(wider.begin(), wider.end());
    std::sort(narrower.begin(), narrower.end());
    for (std::size_t i = 0; count < target && i < wider.size(); ++i, ++count)
        image.SetWidth(wider[i].second, std::uint8_t(width));
    for (std::size_t i = 0; count > target && i < narrower.size(); ++i, --count)
        image.SetWidth(narrower[i].second, std::uint8_t(width - 1));
    return count == target;
}

struct Options {
    std::string output;
    std::string unicodeData = "/usr/share/unicode";
    std::string report;
};

// Writes `contents` as the file `path` through the durable write path:
// complete or not at all.
Expected<> WriteWhole(const std::string& path, std::string_view contents) {
    auto output = OutputFile::Create(path);
    if (!output) return output.failure();
    TYPORAN_TRY(output->Write(contents));
    return output->Commit();
}

int Run(const Options& options) {
    const UnicodeDatabase unicode(options.unicodeData);
    const FreeTypeLibrary library;
    const GlyphPainter painter(library, unicode);

    auto image = std::make_unique<FontImage>();
    for (unsigned cp = 0; cp < kCodePointCount; ++cp)
        image->SetWidth(CodePoint(cp), std::uint8_t(EmptyCellWidth(CodePoint(cp))));

    // The report is written at the end, complete or not: it says which
    // ranges lack glyphs.
    std::ostringstream report;
    const bool reporting = !options.report.empty();
    bool complete = true;
    for (const RangePlan& range : BaseImagePlan()) {
        int painted = 0;
        std::map<std::string, int> sources;
        std::vector<CodePoint> skipped, added;
        for (CodePoint cp : Candidates(range, unicode)) {
            if (painted == range.glyphs) break;
            const auto glyph = painter.Paint(range, cp);
            if (!glyph) {
                skipped.push_back(cp);
                continue;
            }
            image->Cell(cp) = glyph->cell;
            image->SetWidth(cp, std::uint8_t(glyph->width));
            ++sources[glyph->source];
            if (range.runs.empty() && range.look != Look::PrivateUse && !unicode.AssignedBy(cp, 30))
                added.push_back(cp);
            ++painted;
        }
        char line[160];
        std::snprintf(line, sizeof line, "U+%04X-U+%04X: %d of %d glyphs", range.first, range.last, painted,
                      range.glyphs);
        std::cout << line << "\n";
        if (reporting) {
            report << line << "\n";
            for (const auto& [source, count] : sources) report << "  " << count << " from " << source << "\n";
            auto list = [&](const char* what, const std::vector<CodePoint>& cps) {
                if (cps.empty()) return;
                report << "  " << what << ":";
                for (CodePoint cp : cps) {
                    char hex[12];
                    std::snprintf(hex, sizeof hex, " %04X", cp);
                    report << hex;
                }
                report << "\n";
            };
            list("drawn by no source font, left empty", skipped);
            list("assigned after Unicode 3.0, added", added);
        }
        if (painted != range.glyphs) complete = false;
    }
    if (reporting) {
        report << "Source fonts:\n";
        for (const auto& file : painter.SourceFiles()) report << "  " << file << "\n";
    }
    if (!BalanceWidth(*image, 22, kGlyphsOfWidth22) || !BalanceWidth(*image, 24, kGlyphsOfWidth24)) {
        std::cerr << "base_image_generator: cannot bring the square widths to their totals\n";
        complete = false;
    }
    if (reporting)
        if (auto written = WriteWhole(options.report, report.str()); !written) {
            std::cerr << "base_image_generator: " << written.failure().message << "\n";
            return 1;
        }
    if (!complete) {
        std::cerr << "base_image_generator: some ranges lack glyphs; no image written\n";
        return 1;
    }
    const auto bytes = image->Bytes();
    if (auto written =
            WriteWhole(options.output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        !written) {
        std::cerr << "base_image_generator: " << written.failure().message << "\n";
        return 1;
    }
    std::cout << "wrote " << options.output << "\n";
    return 0;
}

}  // namespace
}  // namespace typoran::base_image

int main(int argc, char** argv) {
    typoran::base_image::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::cout << "usage: base_image_generator OUTPUT [--unicode-data DIR] [--report FILE]\n"
                         "Makes the base font image from the fonts of Debian's fonts-dejavu-core, fonts-nanum,\n"
                         "fonts-noto-core and fonts-noto-cjk, and the Unicode data of unicode-data.\n";
            return 0;
        }
        if ((arg == "--unicode-data" || arg == "--report") && i + 1 < argc) {
            (arg == "--report" ? options.report : options.unicodeData) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.output.empty()) {
            options.output = arg;
        } else {
            std::cerr << "base_image_generator: unexpected argument " << arg << " (see --help)\n";
            return 2;
        }
    }
    if (options.output.empty()) {
        std::cerr << "base_image_generator: no output file given (see --help)\n";
        return 2;
    }
    try {
        return typoran::base_image::Run(options);
    } catch (const std::exception& error) {
        std::cerr << "base_image_generator: " << error.what() << "\n";
        return 1;
    }
}
