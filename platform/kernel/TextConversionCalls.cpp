// MultiByteToWideChar and WideCharToMultiByte: the desktop's sizing and
// counting rules over WideText.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/WideText.h"

using namespace typoran::platform;

namespace {

// The input length in elements: -1 means up to and including the zero.
template <class Char>
std::size_t InputLength(const Char* source, int count) {
    if (count >= 0) return std::size_t(count);
    return std::basic_string_view<Char>(source).size() + 1;
}

// Copies `produced` into `target` by the rule of both calls: a capacity of
// 0 asks for the size; a result that does not fit gives 0.
template <class Char>
int Deliver(std::basic_string_view<Char> produced, Char* target, int capacity) {
    if (produced.size() > std::size_t(INT32_MAX)) return 0;
    const int size = int(produced.size());
    if (capacity == 0) return size;
    if (target == nullptr || size > capacity) return 0;
    std::memcpy(target, produced.data(), produced.size() * sizeof(Char));
    return size;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int count, WCHAR* target, int units) {
    if (source == nullptr || count == 0 || count < -1 || units < 0) return 0;
    bool invalid = false;
    const auto decoded = DecodeToUtf16(codePage, std::string_view(source, InputLength(source, count)), &invalid);
    if (!decoded || (invalid && (flags & MB_ERR_INVALID_CHARS))) return 0;
    return Deliver(std::u16string_view(*decoded), target, units);
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* source, int count, LPSTR target, int bytes,
                        LPCSTR defaultChar, BOOL* usedDefault) {
    if (source == nullptr || count == 0 || count < -1 || bytes < 0) return 0;
    // The desktop refuses a default character for UTF-8, which has every
    // character.
    if (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefault != nullptr)) return 0;
    // The default is one character: the first of `defaultChar`.
    std::string_view substitute = defaultChar && *defaultChar ? std::string_view(defaultChar) : std::string_view("?");
    substitute = substitute.substr(0, IsCp949LeadByte(static_cast<unsigned char>(substitute[0])) ? 2 : 1);
    const auto encoded = EncodeFromUtf16(codePage, std::u16string_view(source, InputLength(source, count)), substitute);
    if (!encoded) return 0;
    if (usedDefault) *usedDefault = encoded->usedDefault ? TRUE : FALSE;
    return Deliver(std::string_view(encoded->bytes), target, bytes);
}
