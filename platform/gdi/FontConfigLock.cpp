#include "platform/gdi/FontConfigHandles.h"

namespace typoran::platform {

namespace {

std::mutex& FontConfigMutex() {
    static std::mutex* mutex = new std::mutex;  // never destroyed: used until the last thread ends
    return *mutex;
}

FcConfig* Initialised() {
    // Under the lock, once. The configuration is fontconfig's current one,
    // which it keeps for the whole run.
    static FcConfig* config = [] {
        if (!FcInit()) return static_cast<FcConfig*>(nullptr);
        FcConfigSetRescanInterval(nullptr, 0);
        return FcConfigGetCurrent();
    }();
    return config;
}

}  // namespace

FontConfigLock::FontConfigLock() : lock_(FontConfigMutex()), config_(Initialised()) {}

}  // namespace typoran::platform
