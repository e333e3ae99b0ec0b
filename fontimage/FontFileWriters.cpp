#include "fontimage/FontFileWriters.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "fontimage/BaseFontImage.h"
#include "fontimage/FontFileName.h"
#include "fontimage/ReplacementFile.h"
#include "platform/kernel/CodePage.h"

namespace typoran {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Flushes the stream to the disk and closes it, reporting the first failure.
std::optional<Failure> FlushAndClose(File file, const fs::path& target) {
    std::FILE* raw = file.release();
    int error = 0;
    if (std::fflush(raw) != 0) error = errno;
    if (error == 0 && ::fsync(::fileno(raw)) != 0) error = errno;
    if (std::fclose(raw) != 0 && error == 0) error = errno;
    if (error != 0) return FileFailure("write", target, error);
    return std::nullopt;
}

// Creates the temporary file of `replacement` (mode "wb+") and writes the
// whole base image into it in one write.
std::optional<Failure> WriteBaseImage(ReplacementFile& replacement) {
    const fs::path& target = replacement.target();
    const int fd = replacement.ReleaseDescriptor();
    File file(::fdopen(fd, "wb+"));
    if (!file) {
        const int error = errno;
        ::close(fd);
        return FileFailure("create", target, error);
    }
    const auto bytes = BaseFontImage().Bytes();
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return FileFailure("write", target, errno);
    return FlushAndClose(std::move(file), target);
}

std::optional<Failure> ApplyPatch(const ReplacementFile& replacement, const std::vector<PatchWrite>& writes) {
    const fs::path& target = replacement.target();
    File file(std::fopen(replacement.temporaryPath().c_str(), "rb+"));
    if (!file) return FileFailure("reopen", target, errno);
    // Seeking flushes the stream, so a write that goes where the previous
    // one ended (the cells of a range lie one after the other) skips it.
    std::size_t position = 0;
    for (const PatchWrite& write : writes) {
        if (write.offset != position && std::fseek(file.get(), static_cast<long>(write.offset), SEEK_SET) != 0)
            return FileFailure("seek in", target, errno);
        if (std::fwrite(write.bytes.data(), 1, write.bytes.size(), file.get()) != write.bytes.size())
            return FileFailure("write", target, errno);
        position = write.offset + write.bytes.size();
    }
    return FlushAndClose(std::move(file), target);
}

std::span<const std::uint8_t> CellBytes(const GlyphCell& cell) { return cell.bytes(); }

void AddCells(std::vector<PatchWrite>& writes, const GlyphBuffer& glyphs, int firstSlot, int count,
              CodePoint firstCodePoint) {
    for (int i = 0; i < count; ++i)
        writes.push_back({GlyphCellOffset(static_cast<CodePoint>(firstCodePoint + i)),
                          CellBytes(glyphs.slots[static_cast<std::size_t>(firstSlot + i)])});
}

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

Expected<fs::path> WriteBasicFontFile(const fs::path& directory) {
    const fs::path target = directory / BasicFontFileName();
    auto replacement = ReplacementFile::Create(target);
    if (!replacement) return replacement.failure();
    if (auto failure = WriteBaseImage(*replacement)) return *failure;
    if (auto failure = replacement->Commit()) return *failure;
    return target;
}

Expected<fs::path> WriteNewFontFile(std::string_view faceName, bool hangulRange, bool asciiRange,
                                    const GlyphBuffer& glyphs, const RenderedWidths& widths,
                                    const fs::path& directory) {
    return WriteNewFontFile(faceName, hangulRange, asciiRange, glyphs, widths, directory, [] { return true; });
}

Expected<fs::path> WriteNewFontFile(std::string_view faceName, bool hangulRange, bool asciiRange,
                                    const GlyphBuffer& glyphs, const RenderedWidths& widths,
                                    const fs::path& directory, const std::function<bool()>& stillWanted) {
    const auto faceNameUtf8 = platform::Cp949ToUtf8(faceName);
    if (!faceNameUtf8) return Failure{"Cannot form a file name: the face name is not valid code page 949 text"};
    const fs::path target = directory / NewFontFileName(*faceNameUtf8);
    auto replacement = ReplacementFile::Create(target);
    if (!replacement) return replacement.failure();
    if (auto failure = WriteBaseImage(*replacement)) return *failure;
    if (auto failure = ApplyPatch(*replacement, NewFontPatchWrites(hangulRange, asciiRange, glyphs, widths)))
        return *failure;
    if (!stillWanted()) return Failure{"\"" + target.string() + "\" was not kept: it is no longer wanted"};
    if (auto failure = replacement->Commit()) return *failure;
    return target;
}

}  // namespace typoran
