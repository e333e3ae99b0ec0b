// RescanInstalledFonts with fontconfig: its configuration is loaded once
// with rescanning turned off (FontConfigHandles.h), so the installed fonts
// seen stay those of the run's start.

#include "platform/gdi/FontsGeneration.h"

namespace typoran::platform {

bool RescanInstalledFonts() { return false; }

}  // namespace typoran::platform
