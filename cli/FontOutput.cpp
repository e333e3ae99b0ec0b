/*
 * Builds a new font image in memory and puts font or text files in place by way of a temporary
 * file. WriteFontImage and WriteTextFile both end in WriteAndCommit, which writes, flushes, syncs
 * and closes the temporary file before Commit renames it over the target. An empty optional means
 * success; otherwise the Failure carries the target's path, not the temporary one's.
 */
#include "cli/FontOutput.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <span>

#include "fontimage/BaseFontImage.h"
#include "fontimage/FontFileWriters.h"
#include "fontimage/ReplacementFile.h"

namespace typoran::cli {

std::unique_ptr<FontImage> AssembleNewFont(bool hangulRange, bool asciiRange, const GlyphBuffer& glyphs,
                                           const RenderedWidths& widths) {
    auto image = std::make_unique<FontImage>(BaseFontImage());
    const auto bytes = image->Bytes();
    // The writes lie inside the image: the writer computes them from the
    // layout's own offsets.
    for (const PatchWrite& write : NewFontPatchWrites(hangulRange, asciiRange, glyphs, widths))
        std::copy(write.bytes.begin(), write.bytes.end(), bytes.begin() + std::ptrdiff_t(write.offset));
    return image;
}

namespace {

// Writes `bytes` into the temporary file of `replacement`, flushes them to
// the disk and renames the file over its target.
std::optional<Failure> WriteAndCommit(ReplacementFile& replacement, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path& path = replacement.target();
    // From here the descriptor is this function's to close: through fclose, or by hand when fdopen
    // fails.
    const int descriptor = replacement.ReleaseDescriptor();
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        return FileFailure("create", path, error);
    }
    int error = 0;
    // Each later step runs only while error is 0, so the first failure is the one told. A short
    // write that sets no errno becomes EIO.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = errno != 0 ? errno : EIO;
    if (error == 0 && std::fflush(file) != 0) error = errno;
    if (error == 0 && ::fsync(::fileno(file)) != 0) error = errno;
    // Closes after a failure too, or the descriptor would leak; a late write error can still
    // surface here.
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error != 0) return FileFailure("write", path, error);
    return replacement.Commit();
}

}  // namespace

std::optional<Failure> WriteFontImage(const FontImage& image, const std::filesystem::path& path) {
    auto replacement = ReplacementFile::Create(path);
    if (!replacement) return replacement.failure();
    return WriteAndCommit(*replacement, image.Bytes());
}

std::optional<Failure> WriteTextFile(ReplacementFile replacement, std::string_view text) {
    return WriteAndCommit(
        replacement, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace typoran::cli
