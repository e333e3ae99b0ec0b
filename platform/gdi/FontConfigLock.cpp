#include "platform/gdi/FontConfigHandles.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "platform/gdi/FontConfigLoading.h"

namespace typoran::platform {

namespace {

std::mutex& FontConfigMutex() {
    static std::mutex* mutex = new std::mutex;  // never destroyed: used until the last thread ends
    return *mutex;
}

// fontconfig's configuration for the run, under the lock. Never destroyed:
// a thread may still ask for it at exit.
struct FontConfigState {
    bool initialised = false;
    FcConfig* config = nullptr;  // null before, when it could not be loaded, and after the release
    bool unreadable = false;     // the fonts could not all be read (FontConfigLoading.h)
};

FontConfigState& TheState() {
    static FontConfigState* state = new FontConfigState;
    return *state;
}

// At exit: destroys fontconfig's configuration, which it would otherwise
// keep to the end; a leak checker cannot follow the pointers inside it
// (fontconfig stores some as offsets) and would report part of it. The lock
// first lets any call in progress end; a thread still running after this
// gets no configuration, and so asks fontconfig nothing more. Only the
// configuration goes (not FcFini, which insists that every cache be let go
// first): patterns and font sets held elsewhere, ours and Qt's, keep their
// own references to fontconfig's caches and stay valid. A program that ends
// by _Exit skips this, and so does the leak checker.
void ReleaseAtExit() {
    std::lock_guard lock(FontConfigMutex());
    FontConfigState& state = TheState();
    if (state.config == nullptr) return;
    FcConfigDestroy(std::exchange(state.config, nullptr));
}

// fontconfig does not survive every allocation that fails: matching
// (FcFontMatch, FcConfigSubstituteWithPat) has ended the process on one.
// Each call is made only while the address space has this much room to
// spare, far more than a match takes; else the lock throws std::bad_alloc.
constexpr std::size_t kHeadroom = std::size_t(16) << 20;

void EnsureHeadroom() {
    void* probe = std::malloc(kHeadroom);
    if (probe == nullptr) throw std::bad_alloc();
    std::free(probe);
}

// Under the lock, once: the run's own configuration, checked as it is
// loaded (not fontconfig's current one, which a toolkit in the same
// process may load its own way). A load that could not read every font
// throws std::bad_alloc, then and at every later use.
FcConfig* ConfigLocked() {
    FontConfigState& state = TheState();
    if (!std::exchange(state.initialised, true)) {
        const LoadedFontConfig loaded = LoadFontConfig();
        state.config = loaded.config;
        state.unreadable = loaded.unreadable;
        if (state.config != nullptr) std::atexit(ReleaseAtExit);
    }
    if (state.unreadable) throw std::bad_alloc();
    if (state.config != nullptr) EnsureHeadroom();
    return state.config;
}

}  // namespace

FontConfigLock::FontConfigLock() : lock_(FontConfigMutex()), config_(ConfigLocked()) {}

}  // namespace typoran::platform
