#pragma once
// The generation of the fonts a name can match: what a cached match was
// made against.

#include <cstdint>

namespace typoran::platform {

// Changes whenever a private font file is added or removed, or the
// installed fonts are read again (so do the matches of names). Read
// without any lock.
std::uint64_t PrivateFontsGeneration();

}  // namespace typoran::platform
