#include <chrono>
#include <thread>

#include "platform/kernel/Kernel.h"

void Sleep(DWORD milliseconds) {
    if (milliseconds == INFINITE) {
        // The desktop's Sleep(INFINITE) never returns.
        for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
