#include <sys/prctl.h>

#include <chrono>
#include <thread>

#include "platform/kernel/Kernel.h"

namespace {

// How early a short sleep wakes to wait out the rest itself: about what
// the kernel's wake-up can run late on a busy machine.
constexpr auto kWakeEarly = std::chrono::microseconds(150);
// Sleeps this short or shorter end on time rather than late.
constexpr DWORD kPreciseUpTo = 20;

}  // namespace

void Sleep(DWORD milliseconds) {
    if (milliseconds == INFINITE) {
        // The desktop's Sleep(INFINITE) never returns.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    // Linux lets a sleep run up to 50 microseconds long by default, and a
    // busy machine wakes a thread later still; a job that pauses 2 ms per
    // character 11,234 times would take several per cent longer for
    // nothing. The thread's timer slack is made as small as it goes, and a
    // short sleep wakes a little early and yields until its deadline.
    thread_local const bool preciseTimers = ::prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    (void)preciseTimers;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    if (milliseconds > kPreciseUpTo) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    if (std::chrono::milliseconds(milliseconds) > kWakeEarly) std::this_thread::sleep_until(deadline - kWakeEarly);
    while (std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}
