/*
 * Converts whole strings between code page 949 and UTF-8 through one helper, which drops partial
 * output on failure; the prefix count reads bytes alone, without a transcoder.
 */
#include "platform/kernel/CodePage.h"

#include "platform/kernel/Transcoder.h"

namespace typoran::platform {

namespace {

std::optional<std::string> Convert(Encoding to, Encoding from, std::string_view input) {
    // A transcoder per call: one carries state and must not be shared
    // between threads.
    Transcoder transcoder(to, from);
    if (!transcoder.Valid()) return std::nullopt;

    // Sized for the worst case, so one call suffices: a two-byte character becomes three bytes in
    // UTF-8, well within the eight given.
    std::string output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    if (transcoder.Convert(&in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

}  // namespace

std::optional<std::string> Cp949ToUtf8(std::string_view cp949) {
    return Convert(Encoding::Utf8, Encoding::Cp949, cp949);
}

std::optional<std::string> Utf8ToCp949(std::string_view utf8) { return Convert(Encoding::Cp949, Encoding::Utf8, utf8); }

std::size_t Cp949PrefixLength(std::string_view text, std::size_t maxBytes) {
    std::size_t length = 0;
    while (length < text.size()) {
        // With maxBytes 4, three ASCII bytes and then a two-byte character give 3, as 5 passes the
        // limit. A lead byte ending the text is left out too.
        const std::size_t next = length + (IsCp949LeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1);
        if (next > maxBytes || next > text.size()) break;
        length = next;
    }
    return length;
}

}  // namespace typoran::platform
