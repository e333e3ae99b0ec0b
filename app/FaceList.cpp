#include "app/FaceList.h"

#include <cstring>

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

int FaceListEnumProc(const LOGFONTA* logicalFont, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto* faceList = reinterpret_cast<CComboBox*>(data);
    const std::string faceName(logicalFont->lfFaceName, strnlen(logicalFont->lfFaceName, LF_FACESIZE));
    for (const std::string& prefix : ExclusionPrefixes())
        if (BeginsWithInCodePage(faceName, prefix)) return 1;
    faceList->AddString(faceName.c_str());
    return 1;
}

void FillFaceList(CWnd& dialog, CComboBox& faceList) {
    CDC* context = dialog.GetDC();
    EnumFontFamiliesA(context->GetSafeHdc(), nullptr, FaceListEnumProc, reinterpret_cast<LPARAM>(&faceList));
    dialog.ReleaseDC(context);
}

}  // namespace typoran
