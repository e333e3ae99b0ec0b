#pragma once
// Work that can go on beside the rest of a conversion.

#include <future>
#include <new>
#include <system_error>
#include <type_traits>

namespace typoran {

// Runs `task` on a thread of its own, or later on the calling thread (when
// the future is waited for) when `aside` is false or the system gives no
// thread. A run of one worker passes false and so starts no thread at all.
// A task that runs short of memory on its own thread (std::bad_alloc: the
// conversion's workers hold much of it meanwhile) is run again on the
// calling thread when the future is waited for, once they are done.
template <typename Task>
std::future<std::invoke_result_t<Task>> RunAside(Task task, bool aside) {
    if (!aside) return std::async(std::launch::deferred, task);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has one thread, and there libc++'s std::async
    // waits forever for the thread it could not start instead of throwing.
    return std::async(std::launch::deferred, task);
#else
    try {
        return std::async(std::launch::deferred, [early = std::async(std::launch::async, task), task]() mutable {
            try {
                return early.get();
            } catch (const std::bad_alloc&) {
                return task();
            }
        });
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, task);
    }
#endif
}

}  // namespace typoran
