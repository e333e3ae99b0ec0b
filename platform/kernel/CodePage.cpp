#include "platform/kernel/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace typoran::platform {

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

std::optional<std::string> Convert(const char* to, const char* from, std::string_view input) {
    // A descriptor per call: iconv descriptors carry shift state and must
    // not be shared between threads.
    iconv_t raw = iconv_open(to, from);
    if (raw == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    IconvHandle cd(raw);

    std::string output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    if (iconv(cd.get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    if (iconv(cd.get(), nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

}  // namespace

std::optional<std::string> Cp949ToUtf8(std::string_view cp949) { return Convert("UTF-8", "CP949", cp949); }

std::optional<std::string> Utf8ToCp949(std::string_view utf8) { return Convert("CP949", "UTF-8", utf8); }

std::size_t Cp949PrefixLength(std::string_view text, std::size_t maxBytes) {
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = length + (IsCp949LeadByte(static_cast<unsigned char>(text[length])) ? 2 : 1);
        if (next > maxBytes || next > text.size()) break;
        length = next;
    }
    return length;
}

}  // namespace typoran::platform
