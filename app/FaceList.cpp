/*
 * Fills the combo box by having GDI call FaceListEnumProc for each font family.
 */
#include "app/FaceList.h"

#include <cstring>

#include "generation/FaceExclusion.h"

namespace typoran {

int FaceListEnumProc(const LOGFONTA* logicalFont, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto* faceList = reinterpret_cast<CComboBox*>(data);
    // strnlen stops at the array's end should no terminator be there.
    const std::string faceName(logicalFont->lfFaceName, strnlen(logicalFont->lfFaceName, LF_FACESIZE));
    // Returning 1 here too keeps the enumeration going past an excluded face.
    if (IsExcludedFace(faceName)) return 1;
    faceList->AddString(faceName.c_str());
    return 1;
}

void FillFaceList(CWnd& dialog, CComboBox& faceList) {
    CDC* context = dialog.GetDC();
    EnumFontFamiliesA(context->GetSafeHdc(), nullptr, FaceListEnumProc, reinterpret_cast<LPARAM>(&faceList));
    dialog.ReleaseDC(context);
}

}  // namespace typoran
