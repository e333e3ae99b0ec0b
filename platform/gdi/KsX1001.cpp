#include "platform/gdi/KsX1001.h"

#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/WideText.h"

namespace typoran::platform {

namespace {

constexpr unsigned kFirstByte = 0xA1;
constexpr unsigned kLastByte = 0xFE;
constexpr std::uint16_t kGraphicOffset = 0x8080;  // the bytes' high bits

// Code point (all in the Basic Multilingual Plane) to code, 0 for none:
// every pair of bytes in 0xA1-0xFE decoded through code page 949.
std::vector<std::uint16_t> BuildTable() {
    std::vector<std::uint16_t> table(0x10000, 0);
    for (unsigned lead = kFirstByte; lead <= kLastByte; ++lead) {
        for (unsigned trail = kFirstByte; trail <= kLastByte; ++trail) {
            const char bytes[2] = {char(lead), char(trail)};
            bool invalid = false;
            const auto units = DecodeToUtf16(CP_ACP, std::string_view(bytes, 2), &invalid);
            // The rows code page 949 leaves unassigned decode to U+FFFD.
            if (!units || invalid || units->size() != 1) continue;
            const char16_t unit = (*units)[0];
            if (table[unit] == 0) table[unit] = std::uint16_t(((lead << 8) | trail) - kGraphicOffset);
        }
    }
    return table;
}

}  // namespace

std::uint16_t KsX1001Code(char32_t codePoint) {
    static const std::vector<std::uint16_t> table = BuildTable();
    return codePoint < table.size() ? table[codePoint] : 0;
}

}  // namespace typoran::platform
