#pragma once
// Owning handles for fontconfig objects, and the one lock every fontconfig
// call of the stand-in is made under. fontconfig is thread-safe itself;
// the lock keeps its configuration from being rebuilt under a call and
// costs nothing on the drawing path, which never calls fontconfig.

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>

namespace typoran::platform {

struct FcPatternRelease {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternHandle = std::unique_ptr<FcPattern, FcPatternRelease>;

struct FcFontSetRelease {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using FcFontSetHandle = std::unique_ptr<FcFontSet, FcFontSetRelease>;

struct FcObjectSetRelease {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
using FcObjectSetHandle = std::unique_ptr<FcObjectSet, FcObjectSetRelease>;

struct FcCharSetRelease {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using FcCharSetHandle = std::unique_ptr<FcCharSet, FcCharSetRelease>;

// Holds the fontconfig lock; the first one loads fontconfig's configuration
// (FONTCONFIG_FILE and the rest of its environment) with rescanning turned
// off, so the fonts seen stay the same for the whole run. Throws
// std::bad_alloc when the fonts could not all be read for want of memory
// (FontConfigLoading.h), so that such a run never passes for one that
// could see every face, and when the address space has too little room
// left for a call to fontconfig to be safe. Gives
// nullptr from Config() when fontconfig could not load a configuration, and
// at exit, once the configuration has been released: no fontconfig call
// that takes a configuration may be made then (with a null one fontconfig
// would load a new configuration).
class FontConfigLock {
public:
    FontConfigLock();
    FcConfig* Config() const { return config_; }

private:
    std::unique_lock<std::mutex> lock_;
    FcConfig* config_;
};

// A string value of a pattern, or nullptr.
inline const char* PatternString(const FcPattern* pattern, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch) return nullptr;
    return reinterpret_cast<const char*>(value);
}

}  // namespace typoran::platform
