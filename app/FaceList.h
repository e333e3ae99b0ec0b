#pragma once
// The face list of the main dialog: every installed family, less the faces
// the exclusion rule leaves out (generation/FaceExclusion.h).

#include "platform/framework/Afx.h"

namespace typoran {

// The enumeration callback: adds the family's face name to the combo box
// passed as `data` unless IsExcludedFace rejects it; always 1.
int FaceListEnumProc(const LOGFONTA* logicalFont, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);

// Fills `faceList`, the face list of `dialog` (IDC_FONT), with the
// installed families, enumerated through a context of the dialog.
void FillFaceList(CWnd& dialog, CComboBox& faceList);

}  // namespace typoran
