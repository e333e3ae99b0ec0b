#include "librarytext/Id3v2Check.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace typoran {

namespace {

constexpr std::size_t kHeaderBytes = 10;  // of a tag, and of an ID3v2.3 or 2.4 frame

std::uint32_t BigEndian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(0, 4)) value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

// A size as TagLib reads one: seven bits a byte, or all eight when a byte
// has its top bit set (as some taggers wrote them).
std::uint32_t SynchSafe(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(0, 4)) {
        if (static_cast<unsigned char>(byte) & 0x80) return BigEndian(bytes);
        value = value << 7 | static_cast<unsigned char>(byte);
    }
    return value;
}

// `bytes` with each 0x00 that follows 0xFF taken out again.
std::string Resynchronised(std::string_view bytes) {
    std::string plain;
    plain.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        plain += bytes[i];
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;
    }
    return plain;
}

bool IsFrameIdCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsFrameId(std::string_view id) { return id.size() == 4 && std::all_of(id.begin(), id.end(), IsFrameIdCharacter); }

std::string Mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// How many bytes the zlib stream at the start of `input` inflates to, as
// TagLib inflates it (to its end, to the end of the input, or to an error),
// counted up to `most` + 1 at most: nothing is kept.
std::uint64_t InflatedSize(std::string_view input, std::uint64_t most) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return 0;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(std::min<std::size_t>(input.size(), 1u << 30));
    std::array<Bytef, 1 << 16> scratch;
    std::uint64_t total = 0;
    for (;;) {
        stream.next_out = scratch.data();
        stream.avail_out = uInt(scratch.size());
        const int result = inflate(&stream, Z_NO_FLUSH);
        total += scratch.size() - stream.avail_out;
        if (total > most || result != Z_OK || stream.avail_out != 0) break;
    }
    inflateEnd(&stream);
    return total;
}

// The frames of ID3v2.3 and 2.4 tag data `data` (after its header),
// walked as TagLib walks them: the compressed ones are checked.
Expected<> CheckFrames(std::string data, int version, bool unsynchronised, bool extendedHeader, bool footer,
                       std::uint64_t& inflated) {
    if (unsynchronised && version <= 3) data = Resynchronised(data);
    std::size_t position = 0, end = data.size();
    if (extendedHeader && data.size() >= 4 && SynchSafe(data) <= data.size()) position = SynchSafe(data);
    if (footer && end >= kHeaderBytes) end -= kHeaderBytes;
    int compressed = 0;
    while (position + kHeaderBytes < end) {
        const std::string_view rest = std::string_view(data).substr(position);
        if (rest[0] == '\0') break;  // the padding
        std::string_view id = rest.substr(0, 4);
        std::uint32_t size = version == 3 ? BigEndian(rest.substr(4)) : SynchSafe(rest.substr(4));
        // Sizes that some taggers wrote in ID3v2.4 as ID3v2.3 has them.
        if (version >= 4 && size > 127 && !IsFrameId(rest.substr(std::min<std::size_t>(rest.size(), size + 10), 4))) {
            const std::uint32_t plain = BigEndian(rest.substr(4));
            if (IsFrameId(rest.substr(std::min<std::size_t>(rest.size(), plain + 10), 4))) size = plain;
        }
        const auto flags = static_cast<unsigned char>(rest[9]);
        const bool isCompressed = version == 3 ? (flags & 0x80) != 0 : (flags & 0x08) != 0;
        const bool encrypted = version == 3 ? (flags & 0x40) != 0 : (flags & 0x04) != 0;
        const bool lengthGiven = version >= 4 && (flags & 0x01) != 0;
        const bool frameUnsynchronised = version >= 4 && (unsynchronised || (flags & 0x02) != 0);
        if (version == 3 && id[3] == '\0') id = id.substr(0, 3);  // an ID3v2.2 frame in an ID3v2.3 tag
        if (size <= (lengthGiven ? 4u : 0u) || size > rest.size() ||
            !std::all_of(id.begin(), id.end(), IsFrameIdCharacter))
            break;  // where TagLib stops too
        if (isCompressed && !encrypted) {
            if (++compressed > kMostCompressedFrames)
                return Failure{"its ID3v2 tag has more than " + std::to_string(kMostCompressedFrames) +
                               " compressed frames"};
            // TagLib inflates from the frame's data to the end of the tag, or
            // of the frame when it was unsynchronised.
            const std::string frame = frameUnsynchronised ? Resynchronised(rest.substr(kHeaderBytes, size)) : "";
            const std::string_view body = frameUnsynchronised ? std::string_view(frame) : rest.substr(kHeaderBytes);
            const std::uint64_t said = SynchSafe(body.substr(0, 4));
            const std::uint64_t left = kMostInflatedBytes - inflated;
            const std::string named = "a compressed ID3v2 frame (" + std::string(id) + ")";
            if (said > left)
                return Failure{named + " says it inflates to " + std::to_string(said) + " bytes, more than the " +
                               Mebibytes(kMostInflatedBytes) + " a file's tags may take"};
            const std::uint64_t actual = body.size() > 4 ? InflatedSize(body.substr(4), left) : 0;
            if (actual > left)
                return Failure{named + " inflates to more than the " + Mebibytes(kMostInflatedBytes) +
                               " a file's tags may take"};
            inflated += actual;
        }
        position += kHeaderBytes + size;
    }
    return {};
}

}  // namespace

std::vector<std::uint64_t> Id3v2Candidates(TagFileStream& file, std::uint64_t headBytes) {
    std::vector<std::uint64_t> candidates;
    const std::string head = file.ReadAt(0, std::size_t(headBytes));
    if (const std::size_t at = head.find("ID3"); at != std::string::npos) candidates.push_back(at);

    // The chunks of a RIFF (little-endian sizes) or AIFF (big-endian) file,
    // as TagLib lists them: each header whole and inside the file, its data
    // padded to an even length.
    const bool riff = head.starts_with("RIFF"), aiff = head.starts_with("FORM");
    if (!riff && !aiff) return candidates;
    const auto size = std::uint64_t(file.length());
    std::uint64_t offset = 12;
    while (offset + 8 <= size && file.BytesRead() < kMostTagBytes) {
        const std::string header = file.ReadAt(offset, 8);
        if (header.size() < 8) break;
        const std::string_view name = std::string_view(header).substr(0, 4);
        std::uint32_t length = BigEndian(std::string_view(header).substr(4));
        if (riff) length = (length >> 24) | ((length >> 8) & 0xFF00) | ((length << 8) & 0xFF0000) | (length << 24);
        if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; })) break;
        if (offset + 8 + length > size) break;
        if (name == "ID3 " || name == "id3 ") candidates.push_back(offset + 8);
        offset += 8 + length;
        if (offset % 2 == 1 && file.ReadAt(offset, 1) == std::string(1, '\0')) ++offset;
    }
    return candidates;
}

Expected<std::uint64_t> CheckId3v2Tag(TagFileStream& file, std::uint64_t offset, std::uint64_t& inflated) {
    const std::string header = file.ReadAt(offset, kHeaderBytes);
    if (header.size() < kHeaderBytes || !header.starts_with("ID3")) return std::uint64_t{0};
    // A size byte with its top bit set: TagLib takes the tag for empty.
    const std::string_view sizeBytes = std::string_view(header).substr(6, 4);
    if (std::any_of(sizeBytes.begin(), sizeBytes.end(), [](char c) { return (c & 0x80) != 0; }))
        return std::uint64_t{0};
    const int version = static_cast<unsigned char>(header[3]);
    const auto flags = static_cast<unsigned char>(header[5]);
    const bool footer = (flags & 0x10) != 0;
    const std::uint64_t tagSize = SynchSafe(sizeBytes);
    const std::uint64_t complete = kHeaderBytes + tagSize + (footer ? kHeaderBytes : 0);
    const auto fileSize = std::uint64_t(file.length());
    if (complete > fileSize - offset)
        return Failure{"its ID3v2 tag is cut short (" + std::to_string(complete) + " bytes in a file of " +
                       std::to_string(fileSize) + ")"};
    if (complete > kMostTagBytes)
        return Failure{"its ID3v2 tag takes " + std::to_string(complete) + " bytes, more than the " +
                       Mebibytes(kMostTagBytes) + " a file's tags may take"};
    // ID3v2.2 knows no compressed frames.
    if (version >= 3)
        TYPORAN_TRY(CheckFrames(file.ReadAt(offset + kHeaderBytes, std::size_t(tagSize)), version, (flags & 0x80) != 0,
                                (flags & 0x40) != 0, footer, inflated));
    return complete;
}

}  // namespace typoran
