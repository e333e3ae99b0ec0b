/*
 * Function-local statics give every caller the same buffer, so its contents stay from one job to
 * the next until overwritten.
 */
#include "generation/ProgramBuffers.h"

namespace typoran {

CharStringTable& ProgramCharStringTable() {
    static CharStringTable table;
    return table;
}

GlyphBuffer& ProgramGlyphBuffer() {
    static GlyphBuffer buffer;
    return buffer;
}

RenderedWidths& ProgramRenderedWidths() {
    static RenderedWidths widths;
    return widths;
}

void BuildCharStringTable() { BuildCharStringTable(ProgramCharStringTable()); }

}  // namespace typoran
