#include <sys/prctl.h>

#include <chrono>
#include <thread>

#include "platform/kernel/Kernel.h"

void Sleep(DWORD milliseconds) {
    if (milliseconds == INFINITE) {
        // The desktop's Sleep(INFINITE) never returns.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    // Linux lets a sleep run up to 50 microseconds long by default; a job
    // that pauses 2 ms per character 11,234 times would take 2.5 % longer
    // for nothing. The thread's timer slack is made as small as it goes.
    thread_local const bool preciseTimers = ::prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    (void)preciseTimers;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
