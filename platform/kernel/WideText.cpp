#include "platform/kernel/WideText.h"

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/kernel/Kernel.h"

namespace typoran::platform {

namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = u'\uFFFD';
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

enum class Conversion { FromCp949, FromUtf8, ToCp949, ToUtf8, Count };

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// One descriptor per conversion and thread, opened on first use: iconv
// descriptors carry state and must not be shared between threads, and
// opening one per call would cost more than converting a short string.
class ThreadDescriptors {
public:
    ThreadDescriptors() { descriptors_.fill(kNoDescriptor); }
    ~ThreadDescriptors() {
        for (iconv_t cd : descriptors_)
            if (cd != kNoDescriptor) iconv_close(cd);
    }
    ThreadDescriptors(const ThreadDescriptors&) = delete;
    ThreadDescriptors& operator=(const ThreadDescriptors&) = delete;

    // The descriptor reset to its initial state, or kNoDescriptor when
    // iconv lacks the conversion.
    iconv_t Get(Conversion conversion) {
        iconv_t& cd = descriptors_[std::size_t(conversion)];
        if (cd == kNoDescriptor) {
            switch (conversion) {
                case Conversion::FromCp949:
                    cd = iconv_open(kUtf16, "CP949");
                    break;
                case Conversion::FromUtf8:
                    cd = iconv_open(kUtf16, "UTF-8");
                    break;
                case Conversion::ToCp949:
                    cd = iconv_open("CP949", kUtf16);
                    break;
                case Conversion::ToUtf8:
                    cd = iconv_open("UTF-8", kUtf16);
                    break;
                case Conversion::Count:
                    break;
            }
            if (cd == kNoDescriptor) return kNoDescriptor;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return cd;
    }

private:
    std::array<iconv_t, std::size_t(Conversion::Count)> descriptors_;
};

iconv_t Descriptor(Conversion conversion) {
    thread_local ThreadDescriptors descriptors;
    return descriptors.Get(conversion);
}

bool IsCp949(UINT codePage) { return codePage == CP_ACP || codePage == 949; }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<std::u16string> DecodeToUtf16(UINT codePage, std::string_view bytes, bool* invalid) {
    if (invalid) *invalid = false;
    const Conversion conversion = IsCp949(codePage)     ? Conversion::FromCp949
                                  : codePage == CP_UTF8 ? Conversion::FromUtf8
                                                        : Conversion::Count;
    if (conversion == Conversion::Count) return std::nullopt;
    iconv_t cd = Descriptor(conversion);
    if (cd == kNoDescriptor) return std::nullopt;

    // Every input byte gives at most one unit: a sequence of n bytes gives
    // at most n units (four UTF-8 bytes give two), a bad byte gives one.
    std::u16string units(bytes.size(), u'\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(units.data());
    std::size_t outLeft = units.size() * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
        // EILSEQ: an invalid sequence; EINVAL: one cut short by the end.
        if (errno != EILSEQ && errno != EINVAL) return std::nullopt;
        std::memcpy(out, &kReplacement, sizeof kReplacement);
        out += sizeof kReplacement;
        outLeft -= sizeof kReplacement;
        // glibc may have taken the whole bad sequence already (a pair of
        // bytes that code page 949 leaves unassigned): nothing to skip then.
        if (inLeft > 0) {
            ++in;
            --inLeft;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (invalid) *invalid = true;
    }
    units.resize(units.size() - outLeft / sizeof(char16_t));
    return units;
}

std::optional<EncodedText> EncodeFromUtf16(UINT codePage, std::u16string_view units, std::string_view defaultChar) {
    const bool toUtf8 = codePage == CP_UTF8;
    if (!toUtf8 && !IsCp949(codePage)) return std::nullopt;
    iconv_t cd = Descriptor(toUtf8 ? Conversion::ToUtf8 : Conversion::ToCp949);
    if (cd == kNoDescriptor) return std::nullopt;
    const std::string_view substitute = toUtf8 ? kUtf8Replacement : defaultChar;

    EncodedText text;
    // Three bytes per unit hold any UTF-8 or code page 949 output; a
    // substitute longer than that makes the buffer grow below.
    text.bytes.resize(units.size() * 3 + 8);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units.data()));
    std::size_t inLeft = units.size() * sizeof(char16_t);
    std::size_t written = 0;
    while (inLeft > 0) {
        char* out = text.bytes.data() + written;
        std::size_t outLeft = text.bytes.size() - written;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        written = text.bytes.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            text.bytes.resize(text.bytes.size() * 2);
            continue;
        }
        if (errno != EILSEQ && errno != EINVAL) return std::nullopt;
        // The unit iconv stopped at: a character the code page lacks (with
        // its low surrogate when it is a pair) or a lone surrogate.
        char16_t unit, next = 0;
        std::memcpy(&unit, in, sizeof unit);
        if (inLeft >= 2 * sizeof(char16_t)) std::memcpy(&next, in + sizeof unit, sizeof next);
        const std::size_t skipped = IsHighSurrogate(unit) && IsLowSurrogate(next) ? 2 : 1;
        in += skipped * sizeof(char16_t);
        inLeft -= skipped * sizeof(char16_t);
        if (text.bytes.size() - written < substitute.size())
            text.bytes.resize(text.bytes.size() * 2 + substitute.size());
        std::memcpy(text.bytes.data() + written, substitute.data(), substitute.size());
        written += substitute.size();
        text.usedDefault = true;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    text.bytes.resize(written);
    if (toUtf8) text.usedDefault = false;
    return text;
}

}  // namespace typoran::platform
