/*
 * Makes font files from the base image and converted glyphs, either in one go or in two stages
 * around the work that makes the glyphs. NewFontPatchWrites is the one place that decides which
 * bytes of a new font differ from the base; both the copy in memory and the writing in place apply
 * its list, which keeps their results equal. An output that is a stream cannot be patched
 * afterwards, so it gets the finished image in a single pass. The functions that take a directory
 * also name the file and commit it.
 */
#include "fontimage/FontFileWriters.h"

#include <algorithm>
#include <cstring>

#include "fontimage/BaseFontImage.h"
#include "fontimage/FontFileName.h"

namespace typoran {

namespace fs = std::filesystem;

namespace {

// The cells of `count` slots from `firstSlot` lie side by side in the
// buffer as their code points' cells do in the file: one write.
void AddCells(std::vector<PatchWrite>& writes, const GlyphBuffer& glyphs, int firstSlot, int count,
              CodePoint firstCodePoint) {
    // Nothing is copied: the span made from this pointer reads the glyph buffer itself, so
    // `glyphs` must outlive the list of writes.
    const auto* first = reinterpret_cast<const std::uint8_t*>(glyphs.slots.data() + firstSlot);
    writes.push_back(
        {GlyphCellOffset(firstCodePoint), std::span<const std::uint8_t>(first, std::size_t(count) * kGlyphCellBytes)});
}

// The array's length N is the length of the write, so a table must hold exactly the widths of
// consecutive code points. Those of the capitals start at 0x480000 + 0x41.
template <std::size_t N>
void AddWidths(std::vector<PatchWrite>& writes, const std::array<std::uint8_t, N>& widths, CodePoint firstCodePoint) {
    writes.push_back({WidthOffset(firstCodePoint), std::span<const std::uint8_t>(widths)});
}

}  // namespace

std::vector<PatchWrite> NewFontPatchWrites(bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                                           const RenderedWidths& widths) {
    std::vector<PatchWrite> writes;
    if (hangulRange) AddCells(writes, glyphs, kHangulSlotFirst, kHangulSyllableCount, kFirstHangulSyllable);
    if (asciiRange) {
        // Capitals and small letters are separate writes because six other characters, 0x5B to
        // 0x60, lie between them and must keep their base cells.
        AddCells(writes, glyphs, kUpperSlotFirst, kLetterCount, 'A');
        AddCells(writes, glyphs, kLowerSlotFirst, kLetterCount, 'a');
        AddCells(writes, glyphs, kDigitSlotFirst, kDigitCount, '0');
    }
    if (hangulRange) AddWidths(writes, widths.hangul, kFirstHangulSyllable);
    if (asciiRange) {
        AddWidths(writes, widths.digits, '0');
        AddWidths(writes, widths.upper, 'A');
        AddWidths(writes, widths.lower, 'a');
    }
    return writes;
}

// Only the selected ranges are touched; every other byte of `image` stays as the caller left it.
void PatchNewFont(FontImage& image, bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                  const RenderedWidths& widths) {
    const auto bytes = image.Bytes();
    // The writes lie inside the image: they come from the layout's own
    // offsets.
    for (const PatchWrite& write : NewFontPatchWrites(hangulRange, asciiRange, glyphs, widths))
        std::copy(write.bytes.begin(), write.bytes.end(), bytes.begin() + std::ptrdiff_t(write.offset));
}

std::unique_ptr<FontImage> AssembleNewFont(bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                                           const RenderedWidths& widths) {
    // A copy, since the base image is read-only, and on the heap because it is nearly 5 MB.
    auto image = std::make_unique<FontImage>(BaseFontImage());
    PatchNewFont(*image, hangulRange, asciiRange, glyphs, widths);
    return image;
}

Expected<> WriteStartingImage(OutputFile& output, const FontImage& start) {
    // What has gone down a stream cannot be overwritten later, so nothing may be sent before the
    // image is finished.
    if (output.IsStream()) return {};
    TYPORAN_TRY(output.Write(start.Bytes()));
    TYPORAN_TRY(output.Reopen());
    return output.SyncSoFar();
}

// For a file, `start` must be the image that WriteStartingImage wrote: units equal in both images
// are never written, so the file has to hold them already.
Expected<> WriteFinishedImage(OutputFile& output, const FontImage& start, const FontImage& finished) {
    if (output.IsStream()) return output.Write(finished.Bytes());
    // Unit by unit (a cell, or a width), each run of units that differ in
    // one positioned write; a stretch of about 4 KiB that is the same
    // throughout is passed over at once.
    const auto writeRuns = [&](std::size_t first, std::size_t end, std::size_t unit) -> Expected<> {
        const auto before = start.Bytes();
        const auto after = finished.Bytes();
        // The largest whole number of units within 4096 bytes: 56 cells, or 4032 bytes, for the
        // glyph table and 4096 single bytes for the widths. Whole units keep `at` on a cell
        // boundary after a skip.
        const std::size_t stretch = unit * std::max<std::size_t>(1, 4096 / unit);
        const auto same = [&](std::size_t at, std::size_t length) {
            return std::memcmp(after.data() + at, before.data() + at, length) == 0;
        };
        const auto differs = [&](std::size_t at) { return !same(at, unit); };
        for (std::size_t at = first; at < end;) {
            // Near the end, where less than a stretch is left, the units are compared one at a
            // time, so no comparison reads past `end`.
            if (at + stretch <= end && same(at, stretch)) {
                at += stretch;
                continue;
            }
            if (!differs(at)) {
                at += unit;
                continue;
            }
            // If cells 5 and 6 differ and cell 7 does not, the run goes from byte 360 to 504 and
            // is written as one piece of 144 bytes.
            std::size_t runEnd = at + unit;
            while (runEnd < end && differs(runEnd)) runEnd += unit;
            TYPORAN_TRY(output.WriteAt(at, after.subspan(at, runEnd - at)));
            at = runEnd;
        }
        return {};
    };
    TYPORAN_TRY(writeRuns(0, kGlyphTableBytes, kGlyphCellBytes));
    // Widths are compared byte by byte, as one may change without its neighbours.
    return writeRuns(kWidthTableOffset, kFontImageBytes, 1);
}

Expected<> WriteBasicFont(OutputFile& output) { return output.Write(BaseFontImage().Bytes()); }

Expected<> WriteNewFont(OutputFile& output, bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                        const RenderedWidths& widths) {
    // The assembled image is a temporary that lives until the end of this statement, long enough
    // for Write to read it.
    if (output.IsStream()) return output.Write(AssembleNewFont(hangulRange, asciiRange, glyphs, widths)->Bytes());
    TYPORAN_TRY(output.Write(BaseFontImage().Bytes()));
    TYPORAN_TRY(output.Reopen());
    // These writes go over base bytes already in the file, so the whole image has to be written
    // and the output reopened before them.
    for (const PatchWrite& write : NewFontPatchWrites(hangulRange, asciiRange, glyphs, widths))
        TYPORAN_TRY(output.WriteAt(write.offset, write.bytes));
    return {};
}

Expected<fs::path> WriteBasicFontFile(const fs::path& directory) {
    const fs::path target = directory / BasicFontFileName();
    auto output = OutputFile::Create(target);
    if (!output) return output.failure();
    TYPORAN_TRY(WriteBasicFont(*output));
    TYPORAN_TRY(output->Commit());
    return target;
}

Expected<fs::path> WriteNewFontFile(std::string_view faceNameUtf8, bool hangulRange, bool asciiRange,
                                    const GlyphBuffer& glyphs, const RenderedWidths& widths,
                                    const fs::path& directory) {
    // Without a condition from the caller, the finished file is always wanted.
    return WriteNewFontFile(faceNameUtf8, hangulRange, asciiRange, glyphs, widths, directory, [] { return true; });
}

Expected<fs::path> WriteNewFontFile(std::string_view faceNameUtf8, bool hangulRange, bool asciiRange,
                                    const GlyphBuffer& glyphs, const RenderedWidths& widths, const fs::path& directory,
                                    const std::function<bool()>& stillWanted) {
    const fs::path target = directory / NewFontFileName(faceNameUtf8);
    auto output = OutputFile::Create(target);
    if (!output) return output.failure();
    TYPORAN_TRY(WriteNewFont(*output, hangulRange, asciiRange, glyphs, widths));
    TYPORAN_TRY(output->Finish());
    // Asked only after Finish, so that a job given up during the long writing still counts.
    // Returning here skips Commit, the step that puts the file under its name.
    if (!stillWanted()) return Failure{"\"" + target.string() + "\" was not kept: it is no longer wanted"};
    TYPORAN_TRY(output->Commit());
    return target;
}

}  // namespace typoran
