/*
 * Converts UTF-8 to code page 949 by way of UTF-16, calling each conversion twice: first for the
 * size, then to fill the buffer.
 */
#include "platform/kernel/NarrowText.h"

#include <vector>

#include "platform/kernel/Kernel.h"

namespace typoran::platform {

std::string Narrow(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::vector<WCHAR> wide(std::size_t(units > 0 ? units : 0));
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), units);
    // Malformed UTF-8 has become U+FFFD by now, which code page 949 lacks, so it too ends as '?'.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string narrow(std::size_t(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), units, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

}  // namespace typoran::platform
