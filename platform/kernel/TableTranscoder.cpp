#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/kernel/Cp949Table.h"
#include "platform/kernel/Transcoder.h"

// The browser build's transcoder: code page 949 from the table written from
// glibc's iconv, UTF-8 and UTF-16 by their definitions, refusing and taking
// bytes where glibc's iconv does.

namespace typoran::platform {

namespace {

enum class ReadStatus { Character, Invalid, CutShort };

struct Read {
    ReadStatus status;
    char32_t character = 0;
    std::size_t length = 0;  // bytes taken: the character's, or an invalid pair taken whole
};

unsigned char Byte(const char* bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

Read ReadCp949(const char* bytes, std::size_t size) {
    const unsigned lead = Byte(bytes, 0);
    if (lead < 0x80) return {ReadStatus::Character, lead, 1};
    if (size < 2) {
        const bool cutShort = (kCp949CutShortLeads[(lead - 0x80) / 64] >> ((lead - 0x80) % 64)) & 1;
        return {cutShort ? ReadStatus::CutShort : ReadStatus::Invalid};
    }
    const unsigned pair = lead << 8 | Byte(bytes, 1);
    const char16_t unit = kCp949PairUnits[pair - 0x8000];
    if (unit != 0) return {ReadStatus::Character, unit, 2};
    for (std::uint16_t whole : kCp949PairsTakenWhole)
        if (whole == pair) return {ReadStatus::Invalid, 0, 2};
    return {ReadStatus::Invalid};
}

Read ReadUtf8(const char* bytes, std::size_t size) {
    const unsigned first = Byte(bytes, 0);
    if (first < 0x80) return {ReadStatus::Character, first, 1};
    std::size_t length;
    char32_t character;
    // The smallest and largest second byte, which rule out overlong forms,
    // surrogates and code points past U+10FFFF.
    unsigned low = 0x80, high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        character = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        character = first & 0x0F;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        character = first & 0x07;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else if (first >= 0xF5 && first <= 0xFD) {
        // The longer forms of old, past U+10FFFF: refused once whole, cut
        // short before (iconv's reading).
        length = first <= 0xF7 ? 4 : first <= 0xFB ? 5 : 6;
        character = 0;
    } else {
        return {ReadStatus::Invalid};
    }
    // Cut short when what there is of the rest has the form of continuation
    // bytes, whatever they would make.
    if (size < length) {
        for (std::size_t i = 1; i < size; ++i)
            if ((Byte(bytes, i) & 0xC0) != 0x80) return {ReadStatus::Invalid};
        return {ReadStatus::CutShort};
    }
    if (first >= 0xF5) return {ReadStatus::Invalid};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = Byte(bytes, i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {ReadStatus::Invalid};
        character = character << 6 | (next & 0x3F);
    }
    return {ReadStatus::Character, character, length};
}

char16_t Unit(const char* bytes) {
    char16_t unit;
    std::memcpy(&unit, bytes, sizeof unit);
    return unit;
}

Read ReadUtf16(const char* bytes, std::size_t size) {
    if (size < 2) return {ReadStatus::CutShort};
    const char16_t unit = Unit(bytes);
    if (unit >= 0xDC00 && unit <= 0xDFFF) return {ReadStatus::Invalid};
    if (unit < 0xD800 || unit > 0xDBFF) return {ReadStatus::Character, unit, 2};
    if (size < 4) return {ReadStatus::CutShort};
    const char16_t low = Unit(bytes + 2);
    if (low < 0xDC00 || low > 0xDFFF) return {ReadStatus::Invalid};
    return {ReadStatus::Character, 0x10000 + ((char32_t(unit) - 0xD800) << 10 | (low - 0xDC00)), 4};
}

Read ReadCharacter(Encoding encoding, const char* bytes, std::size_t size) {
    switch (encoding) {
        case Encoding::Cp949:
            return ReadCp949(bytes, size);
        case Encoding::Utf8:
            return ReadUtf8(bytes, size);
        case Encoding::Utf16:
            break;
    }
    return ReadUtf16(bytes, size);
}

// The pair of every character of code page 949 outside ASCII, 0 for the
// others: the table read backwards, once.
const std::array<std::uint16_t, 0x10000>& Cp949Pairs() {
    static const auto pairs = [] {
        std::array<std::uint16_t, 0x10000> table{};
        for (std::size_t i = 0; i < kCp949PairUnits.size(); ++i)
            if (kCp949PairUnits[i] != 0) table[kCp949PairUnits[i]] = std::uint16_t(0x8000 + i);
        return table;
    }();
    return pairs;
}

// The bytes of `character` in `encoding` into `bytes` (room for four), and
// their number; nullopt when the encoding lacks the character.
std::optional<std::size_t> WriteCharacter(Encoding encoding, char32_t character, char* bytes) {
    switch (encoding) {
        case Encoding::Cp949: {
            // iconv drops the tag characters that mark a language: taken,
            // nothing written.
            if (character >= 0xE0000 && character <= 0xE007F) return 0;
            if (character < 0x80) {
                bytes[0] = char(character);
                return 1;
            }
            const std::uint16_t pair = character <= 0xFFFF ? Cp949Pairs()[character] : 0;
            if (pair == 0) return std::nullopt;
            bytes[0] = char(pair >> 8);
            bytes[1] = char(pair & 0xFF);
            return 2;
        }
        case Encoding::Utf8:
            if (character < 0x80) {
                bytes[0] = char(character);
                return 1;
            }
            if (character < 0x800) {
                bytes[0] = char(0xC0 | character >> 6);
                bytes[1] = char(0x80 | (character & 0x3F));
                return 2;
            }
            if (character < 0x10000) {
                bytes[0] = char(0xE0 | character >> 12);
                bytes[1] = char(0x80 | (character >> 6 & 0x3F));
                bytes[2] = char(0x80 | (character & 0x3F));
                return 3;
            }
            bytes[0] = char(0xF0 | character >> 18);
            bytes[1] = char(0x80 | (character >> 12 & 0x3F));
            bytes[2] = char(0x80 | (character >> 6 & 0x3F));
            bytes[3] = char(0x80 | (character & 0x3F));
            return 4;
        case Encoding::Utf16:
            break;
    }
    if (character < 0x10000) {
        const auto unit = char16_t(character);
        std::memcpy(bytes, &unit, sizeof unit);
        return 2;
    }
    const std::array<char16_t, 2> units{char16_t(0xD800 + ((character - 0x10000) >> 10)),
                                        char16_t(0xDC00 + ((character - 0x10000) & 0x3FF))};
    std::memcpy(bytes, units.data(), sizeof units);
    return 4;
}

std::size_t Refuse(int error) {
    errno = error;
    return static_cast<std::size_t>(-1);
}

}  // namespace

Transcoder::Transcoder(Encoding to, Encoding from) : to_(to), from_(from), descriptor_(nullptr) {}

Transcoder::~Transcoder() = default;

bool Transcoder::Valid() const { return true; }

std::size_t Transcoder::Convert(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
    // Every encoding here is stateless: the initial state is the only one.
    if (in == nullptr || *in == nullptr) return 0;
    while (*inLeft > 0) {
        const Read read = ReadCharacter(from_, *in, *inLeft);
        if (read.status == ReadStatus::CutShort) return Refuse(EINVAL);
        if (read.status == ReadStatus::Invalid) {
            *in += read.length;
            *inLeft -= read.length;
            return Refuse(EILSEQ);
        }
        char bytes[4];
        const std::optional<std::size_t> written = WriteCharacter(to_, read.character, bytes);
        if (!written) return Refuse(EILSEQ);
        if (*written > *outLeft) return Refuse(E2BIG);
        std::memcpy(*out, bytes, *written);
        *out += *written;
        *outLeft -= *written;
        *in += read.length;
        *inLeft -= read.length;
    }
    return 0;
}

}  // namespace typoran::platform
