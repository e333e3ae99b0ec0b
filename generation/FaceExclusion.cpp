#include "generation/FaceExclusion.h"

#include "platform/kernel/CodePage.h"

namespace typoran {

const std::array<std::string, 100>& ExclusionPrefixes() {
    static const std::array<std::string, 100> prefixes = [] {
        // Built from single characters, not assigned from literals: GCC 12
        // takes the literal assignment for an overlapping copy (-Wrestrict).
        std::array<std::string, 100> table;
        table.fill(std::string(1, ' '));
        table[95] = std::string(1, '@');
        return table;
    }();
    return prefixes;
}

bool BeginsWithInCodePage(const std::string& faceName, const std::string& prefix) {
    if (prefix.empty()) return true;
    // Step by whole characters, so that the trail byte of a double-byte
    // character never starts a match.
    for (std::size_t at = 0; at < faceName.size();) {
        if (faceName.compare(at, prefix.size(), prefix) == 0) return at == 0;
        at += platform::IsCp949LeadByte(static_cast<unsigned char>(faceName[at])) && at + 1 < faceName.size() ? 2 : 1;
    }
    return false;
}

bool IsExcludedFace(const std::string& faceName) {
    for (const std::string& prefix : ExclusionPrefixes())
        if (BeginsWithInCodePage(faceName, prefix)) return true;
    return false;
}

}  // namespace typoran
