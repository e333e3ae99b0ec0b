#pragma once
// The program-wide buffers of the dialog's generation job: the code-page
// strings it draws, and the glyphs and widths it fills and the new-font
// writer reads. All zero at start; only the job's thread touches them.

#include "generation/CharStringTable.h"
#include "generation/ConvertedGlyphs.h"

namespace typoran {

CharStringTable& ProgramCharStringTable();
GlyphBuffer& ProgramGlyphBuffer();
RenderedWidths& ProgramRenderedWidths();

// Fills the program-wide table (BuildCharStringTable of CharStringTable.h).
void BuildCharStringTable();

}  // namespace typoran
