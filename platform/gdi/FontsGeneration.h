#pragma once
// The generation of the fonts a name can match: what a cached match was
// made against.

#include <cstdint>

namespace typoran::platform {

// Changes whenever a private font file is added or removed, or the
// installed fonts are read again (so do the matches of names). Read
// without any lock.
std::uint64_t PrivateFontsGeneration();

// Reads the installed fonts again when their files changed since they were
// read (a file added, removed or rewritten); gives whether they were. With
// fontconfig the fonts seen stay those of the run's start: always false.
bool RescanInstalledFonts();

}  // namespace typoran::platform
