#include "platform/kernel/WideText.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Transcoder.h"

namespace typoran::platform {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";

enum class Conversion { FromCp949, FromUtf8, ToCp949, ToUtf8, Count };

// One transcoder per conversion and thread, opened on first use: they
// carry state and must not be shared between threads, and opening one per
// call would cost more than converting a short string.
class ThreadTranscoders {
public:
    // The transcoder in its initial state, or null when the conversion
    // cannot be opened.
    Transcoder* Get(Conversion conversion) {
        std::unique_ptr<Transcoder>& transcoder = transcoders_[std::size_t(conversion)];
        if (!transcoder) {
            switch (conversion) {
                case Conversion::FromCp949:
                    transcoder = std::make_unique<Transcoder>(Encoding::Utf16, Encoding::Cp949);
                    break;
                case Conversion::FromUtf8:
                    transcoder = std::make_unique<Transcoder>(Encoding::Utf16, Encoding::Utf8);
                    break;
                case Conversion::ToCp949:
                    transcoder = std::make_unique<Transcoder>(Encoding::Cp949, Encoding::Utf16);
                    break;
                case Conversion::ToUtf8:
                    transcoder = std::make_unique<Transcoder>(Encoding::Utf8, Encoding::Utf16);
                    break;
                case Conversion::Count:
                    return nullptr;
            }
        }
        if (!transcoder->Valid()) return nullptr;
        transcoder->Convert(nullptr, nullptr, nullptr, nullptr);
        return transcoder.get();
    }

private:
    std::array<std::unique_ptr<Transcoder>, std::size_t(Conversion::Count)> transcoders_;
};

Transcoder* ThreadTranscoder(Conversion conversion) {
    thread_local ThreadTranscoders transcoders;
    return transcoders.Get(conversion);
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
    Transcoder* transcoder = ThreadTranscoder(conversion);
    if (!transcoder) return std::nullopt;

    // Every input byte gives at most one unit: a sequence of n bytes gives
    // at most n units (four UTF-8 bytes give two), a bad byte gives one.
    std::u16string units(bytes.size(), u'\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(units.data());
    std::size_t outLeft = units.size() * sizeof(char16_t);
    while (inLeft > 0) {
        if (transcoder->Convert(&in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
        // EILSEQ: an invalid sequence; EINVAL: one cut short by the end.
        if (errno != EILSEQ && errno != EINVAL) return std::nullopt;
        std::memcpy(out, &kReplacement, sizeof kReplacement);
        out += sizeof kReplacement;
        outLeft -= sizeof kReplacement;
        // The conversion may have taken the whole bad sequence already (a pair of
        // bytes that code page 949 leaves unassigned): nothing to skip then.
        if (inLeft > 0) {
            ++in;
            --inLeft;
        }
        transcoder->Convert(nullptr, nullptr, nullptr, nullptr);
        if (invalid) *invalid = true;
    }
    units.resize(units.size() - outLeft / sizeof(char16_t));
    return units;
}

std::optional<EncodedText> EncodeFromUtf16(UINT codePage, std::u16string_view units, std::string_view defaultChar) {
    const bool toUtf8 = codePage == CP_UTF8;
    if (!toUtf8 && !IsCp949(codePage)) return std::nullopt;
    Transcoder* transcoder = ThreadTranscoder(toUtf8 ? Conversion::ToUtf8 : Conversion::ToCp949);
    if (!transcoder) return std::nullopt;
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
        const std::size_t result = transcoder->Convert(&in, &inLeft, &out, &outLeft);
        written = text.bytes.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            text.bytes.resize(text.bytes.size() * 2);
            continue;
        }
        if (errno != EILSEQ && errno != EINVAL) return std::nullopt;
        // The unit the conversion stopped at: a character the code page lacks (with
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
        transcoder->Convert(nullptr, nullptr, nullptr, nullptr);
    }
    text.bytes.resize(written);
    if (toUtf8) text.usedDefault = false;
    return text;
}

}  // namespace typoran::platform
