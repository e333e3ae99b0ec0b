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

// One turn of a wait that spins: tells the processor so, which saves power
// and frees the core's other thread.
void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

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
    // short sleep wakes a little early and waits out the rest on its CPU.
    // It spins rather than yields: a yield hands the CPU to whatever else
    // is ready there, such as the window thread the job has just woken,
    // and the deadline then passes while that runs.
    thread_local const bool preciseTimers = ::prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    (void)preciseTimers;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    if (milliseconds > kPreciseUpTo) {
        std::this_thread::sleep_until(deadline);
        return;
    }
    if (std::chrono::milliseconds(milliseconds) > kWakeEarly) std::this_thread::sleep_until(deadline - kWakeEarly);
    while (std::chrono::steady_clock::now() < deadline) SpinPause();
}
