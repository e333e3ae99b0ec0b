#include "io/PngImage.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace typoran {

namespace fs = std::filesystem;

RgbCanvas::RgbCanvas(int width, int height, Rgb background)
    : width_(width), height_(height), bytes_(std::size_t(width) * std::size_t(height) * 3) {
    for (std::size_t i = 0; i < bytes_.size(); i += 3) {
        bytes_[i] = background.red;
        bytes_[i + 1] = background.green;
        bytes_[i + 2] = background.blue;
    }
}

Rgb RgbCanvas::Pixel(int x, int y) const {
    const std::size_t at = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3;
    return {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
}

void RgbCanvas::FillRect(int x, int y, int w, int h, Rgb colour) {
    const int left = std::max(x, 0), right = std::min(x + w, width_);
    const int top = std::max(y, 0), bottom = std::min(y + h, height_);
    for (int row = top; row < bottom; ++row) {
        std::uint8_t* p = &bytes_[(std::size_t(row) * std::size_t(width_) + std::size_t(left)) * 3];
        for (int column = left; column < right; ++column, p += 3) {
            p[0] = colour.red;
            p[1] = colour.green;
            p[2] = colour.blue;
        }
    }
}

std::span<const std::uint8_t> RgbCanvas::Row(int y) const {
    return std::span<const std::uint8_t>(bytes_).subspan(std::size_t(y) * std::size_t(width_) * 3,
                                                         std::size_t(width_) * 3);
}

namespace {

// What libpng's callbacks report back: the stream they write to, and what
// went wrong.
struct PngSink {
    std::FILE* file = nullptr;
    int error = 0;           // errno of a failed write, 0 for none
    char message[128] = {};  // libpng's own message
};

// libpng leaves its callers by longjmp on an error, so the callbacks and
// EncodePng below hold no objects with destructors.
void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, sink->file) != length) {
        sink->error = errno != 0 ? errno : EIO;
        png_error(png, "write failed");
    }
}

void FlushBytes(png_structp png) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (std::fflush(sink->file) != 0) {
        sink->error = errno != 0 ? errno : EIO;
        png_error(png, "write failed");
    }
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool EncodePng(png_structp png, png_infop info, const RgbCanvas& canvas, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()), static_cast<png_uint_32>(canvas.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

class PngWriteStruct {
public:
    explicit PngWriteStruct(PngSink& sink)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    ~PngWriteStruct() { png_destroy_write_struct(&png_, &info_); }
    PngWriteStruct(const PngWriteStruct&) = delete;
    PngWriteStruct& operator=(const PngWriteStruct&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

}  // namespace

Expected<> WritePng(const RgbCanvas& canvas, OutputFile& output) {
    PngSink sink;
    sink.file = output.stream();
    PngWriteStruct writer(sink);
    if (writer.png() == nullptr || writer.info() == nullptr) return output.Fail(ENOMEM);
    png_set_write_fn(writer.png(), &sink, WriteBytes, FlushBytes);

    // libpng takes the rows as non-const but only reads them.
    std::vector<png_bytep> rows(std::size_t(canvas.height()));
    for (int y = 0; y < canvas.height(); ++y) rows[std::size_t(y)] = const_cast<png_bytep>(canvas.Row(y).data());
    if (!EncodePng(writer.png(), writer.info(), canvas, rows.data())) {
        if (sink.error != 0) return output.Fail(sink.error);
        output.Fail(EIO);
        return Failure{"Cannot write \"" + output.path().string() + "\": " + sink.message};
    }
    return {};
}

Expected<> WritePng(const RgbCanvas& canvas, const fs::path& path, Durability durability) {
    auto output = OutputFile::Create(path, durability);
    if (!output) return output.failure();
    TYPORAN_TRY(WritePng(canvas, *output));
    return output->Commit();
}

namespace {

// The simplified reader frees what it holds when it fails, and when it
// finishes; this frees it on the paths in between.
class PngImageReader {
public:
    PngImageReader() { image_.version = PNG_IMAGE_VERSION; }
    ~PngImageReader() { png_image_free(&image_); }
    PngImageReader(const PngImageReader&) = delete;
    PngImageReader& operator=(const PngImageReader&) = delete;
    png_image& image() { return image_; }

private:
    png_image image_{};
};

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The chunks that decide a picture's pixels: the header, the palette,
// transparency, the colour space, the image data and the end.
constexpr std::array<std::string_view, 9> kPixelChunks{"IHDR", "PLTE", "tRNS", "gAMA", "cHRM",
                                                       "sRGB", "sBIT", "IDAT", "IEND"};

// `bytes`, a PNG signature and its chunks, with only the pixel chunks kept,
// in their order, each with its length, type, data and CRC, up to IEND.
// Every other chunk (text, colour profiles, times, unknown ones) is left
// out before libpng sees it: libpng allocates what a chunk declares and
// inflates compressed text, so a few bytes could otherwise cost it
// megabytes. Fails when a chunk runs past the end of `bytes`. A chunk is 12
// bytes and its data, so no sum below can overflow.
Expected<std::vector<std::uint8_t>> PixelChunks(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> kept(bytes.begin(), bytes.begin() + sizeof kPngSignature);
    std::size_t at = sizeof kPngSignature;
    while (at < bytes.size()) {
        if (bytes.size() - at < 12) return Failure{"damaged: a chunk is cut short"};
        const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                                   std::size_t{bytes[at + 2]} << 8 | std::size_t{bytes[at + 3]};
        if (length > bytes.size() - at - 12) return Failure{"damaged: a chunk runs past the end of the file"};
        const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const auto chunk = bytes.subspan(at, 12 + length);
        if (std::find(kPixelChunks.begin(), kPixelChunks.end(), type) != kPixelChunks.end())
            kept.insert(kept.end(), chunk.begin(), chunk.end());
        at += chunk.size();
        if (type == "IEND") break;
    }
    return kept;
}

}  // namespace

Expected<std::vector<std::uint8_t>> DecodeGreyPng(std::span<const std::uint8_t> bytes, int width, int height) {
    if (bytes.size() < sizeof kPngSignature ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return Failure{"not a PNG image"};
    const auto chunks = PixelChunks(bytes);
    if (!chunks) return chunks.failure();
    PngImageReader reader;
    png_image& image = reader.image();
    if (!png_image_begin_read_from_memory(&image, chunks->data(), chunks->size()))
        return Failure{std::string("damaged: ") + image.message};
    if (image.width != png_uint_32(width) || image.height != png_uint_32(height))
        return Failure{std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels, not " +
                       std::to_string(width) + " x " + std::to_string(height)};
    image.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> grey(std::size_t(width) * std::size_t(height));
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, grey.data(), 0, nullptr))
        return Failure{std::string("damaged: ") + image.message};
    return grey;
}

}  // namespace typoran
