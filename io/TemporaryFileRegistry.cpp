#include "io/TemporaryFileRegistry.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace typoran {

namespace {

// A slot's path is written only while the slot is Claimed and read by the
// handler only while it is Active, so the handler never reads a path that
// is being written. Everything the handler touches is a lock-free atomic
// or a plain array, and it calls only unlink, sigaction and raise, which
// are safe in a signal handler. Paths are registered only inside a
// SignalsDeferred step, so no slot is taken anew while the handler removes
// them.
enum SlotState : int { kFree, kClaimed, kActive };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};

constexpr int kSlotCount = 64;
Slot slots[kSlotCount];
static_assert(std::atomic<int>::is_always_lock_free);

// The SignalsDeferred objects alive, and kEnding once the process has
// begun to end by a signal: from then on no thread starts a deferred step
// (which might name a new temporary file behind the back of the removal),
// so what is removed is all there is, however many threads run.
constexpr int kEnding = 1 << 30;
std::atomic<int> deferring{0};
std::atomic<int> pendingSignal{0};  // a signal that arrived meanwhile
thread_local int stepsOfThisThread = 0;

// SIGPIPE too: a reader that goes away ends the program as usual, but
// without leaving the temporary files of its other outputs.
constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void RemoveTemporaryFiles() {
    for (Slot& slot : slots)
        if (slot.state.load() == kActive) ::unlink(slot.path);
}

// Removes the temporary files and ends the process by `signal`, as its
// default action would have.
void EndBySignal(int signal) {
    RemoveTemporaryFiles();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
    // The signal is blocked while its handler runs: it ends the process as
    // soon as the handler returns.
}

// Claims the end of the process for `signal` when no deferred step is in
// progress and no other thread has claimed it already.
bool ClaimTheEnd() {
    int expected = 0;
    return deferring.compare_exchange_strong(expected, kEnding);
}

void OnTerminatingSignal(int signal) {
    const int savedErrno = errno;
    // Stored first: a deferred step that ends after the claim fails below
    // finds it (all of these atomics are sequentially consistent).
    pendingSignal.store(signal);
    if (ClaimTheEnd()) EndBySignal(signal);
    errno = savedErrno;
}

void InstallHandlers() {
    for (int signal : kTerminatingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = OnTerminatingSignal;
        ::sigemptyset(&handler.sa_mask);
        for (int other : kTerminatingSignals) ::sigaddset(&handler.sa_mask, other);
        handler.sa_flags = SA_RESTART;
        ::sigaction(signal, &handler, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

void InstallOutputSignalHandlers() {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
}

int RegisterTemporaryFile(const char* path) {
    InstallOutputSignalHandlers();
    const std::size_t length = std::strlen(path);
    if (length >= PATH_MAX) return -1;
    for (int token = 0; token < kSlotCount; ++token) {
        int expected = kFree;
        if (!slots[token].state.compare_exchange_strong(expected, kClaimed)) continue;
        std::memcpy(slots[token].path, path, length + 1);
        slots[token].state.store(kActive);
        return token;
    }
    return -1;
}

void ForgetTemporaryFile(int token) {
    if (token >= 0 && token < kSlotCount) slots[token].state.store(kFree);
}

SignalsDeferred::SignalsDeferred() {
    // A step inside a step of the same thread is part of it.
    if (stepsOfThisThread++ > 0) {
        deferring.fetch_add(1);
        return;
    }
    int current = deferring.load();
    for (;;) {
        // Once a signal waits, no new step begins, so that the steps in
        // progress end and the last one ends the process, however many
        // threads keep starting them; once the process is ending, none
        // may begin.
        if ((current & kEnding) != 0 || pendingSignal.load() != 0)
            for (;;) ::pause();
        if (deferring.compare_exchange_weak(current, current + 1)) return;
    }
}

SignalsDeferred::~SignalsDeferred() {
    --stepsOfThisThread;
    if (deferring.fetch_sub(1) != 1) return;
    // The last deferred step is over: a signal that waited for it ends the
    // process now, unless another step has begun (its end does this) or
    // another thread claimed the end first.
    if (const int signal = pendingSignal.load(); signal != 0 && ClaimTheEnd()) EndBySignal(signal);
}

}  // namespace typoran
