#pragma once
// Loads fontconfig's configuration and its fonts so that a run which could
// not read every font never passes for one that did, and never leaves a
// cache that lacks fonts.
//
// fontconfig scans a font directory whose cache is missing or stale and
// writes what it found as the directory's cache, which later runs trust
// for as long as the directory is unchanged. A font it could not read for
// want of memory (a limit of address space, say) is simply left out of
// that scan, so one starved run would hide the font from every program.
// Here a scan writes into a private cache directory, listed before the
// configuration's own; each directory's cache is then checked against the
// directory's files, and only a complete one is written where fontconfig
// would have kept it. The private directory is removed before the load
// returns.

#include <fontconfig/fontconfig.h>

namespace typoran::platform {

struct LoadedFontConfig {
    // The configuration with its fonts, owned by the caller; nullptr when
    // none could be loaded or when fonts could not be read.
    FcConfig* config = nullptr;
    // The fonts could not all be read for want of memory (or of another
    // resource of the system): the run cannot tell which faces exist.
    bool unreadable = false;
};

// Loads the configuration fontconfig's environment names (FONTCONFIG_FILE
// and the rest) and builds its fonts, as above.
LoadedFontConfig LoadFontConfig();

}  // namespace typoran::platform
