#pragma once
// The face list of the main dialog: every installed family, less the faces
// whose name begins with one of the exclusion prefixes (vertical-writing
// variants, "@...", and names that begin with a blank).

#include <array>
#include <string>

#include "platform/framework/Afx.h"

namespace typoran {

// A fixed table of exactly 100 one-byte prefixes, tested in index order:
// a blank everywhere but index 95, which is "@".
const std::array<std::string, 100>& ExclusionPrefixes();

// Whether `faceName` (code page 949) begins with `prefix`: the first
// occurrence of `prefix` in the name, searched character by character,
// starts at its first byte.
bool BeginsWithInCodePage(const std::string& faceName, const std::string& prefix);

// The enumeration callback: adds the family's face name to the combo box
// passed as `data` unless an exclusion prefix rejects it; always 1.
int FaceListEnumProc(const LOGFONTA* logicalFont, const TEXTMETRICA* metrics, DWORD fontType, LPARAM data);

// Fills `faceList`, the face list of `dialog` (control 1009), with the
// installed families, enumerated through a context of the dialog.
void FillFaceList(CWnd& dialog, CComboBox& faceList);

}  // namespace typoran
