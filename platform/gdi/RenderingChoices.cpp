/*
 * Keeps one set of choices per thread, which a scope copies, replaces and later puts back, so
 * nested scopes must end in the reverse order of their making.
 */
#include "platform/gdi/RenderingChoices.h"

namespace typoran::platform {

namespace {

RenderingChoices& ThisThreadsChoices() {
    thread_local RenderingChoices choices;
    return choices;
}

}  // namespace

RenderingChoices RenderingChoicesOnThisThread() { return ThisThreadsChoices(); }

ScopedRenderingChoices::ScopedRenderingChoices(const RenderingChoices& choices) : previous_(ThisThreadsChoices()) {
    ThisThreadsChoices() = choices;
}

ScopedRenderingChoices::~ScopedRenderingChoices() { ThisThreadsChoices() = previous_; }

}  // namespace typoran::platform
