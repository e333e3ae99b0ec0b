// Threads over std::thread. A handle owns the thread object and shares the
// thread's end state with it, so either may go first: a thread that ends
// before its handle is closed is joined by CloseHandle; a handle closed
// while its thread runs detaches the thread, which then frees the shared
// state itself when it ends.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/kernel/Kernel.h"

namespace {

struct ThreadEnd {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;
};

}  // namespace

struct ThreadHandle {
    std::shared_ptr<ThreadEnd> end = std::make_shared<ThreadEnd>();
    std::thread thread;  // joined or detached by the one CloseHandle that removes the handle
};

namespace {

// The live handles. A call takes its own reference, so a handle closed by
// one thread while another waits on it stays valid for the waiter.
class HandleTable {
public:
    static HandleTable& Instance() {
        // Never destroyed: a thread still running at exit may still close
        // its handle.
        static HandleTable* table = new HandleTable;
        return *table;
    }
    void Add(std::shared_ptr<ThreadHandle> handle) {
        std::lock_guard lock(mutex_);
        ThreadHandle* key = handle.get();
        handles_.emplace(key, std::move(handle));
    }
    std::shared_ptr<ThreadHandle> Find(HANDLE handle) {
        std::lock_guard lock(mutex_);
        const auto it = handles_.find(handle);
        return it == handles_.end() ? nullptr : it->second;
    }
    std::shared_ptr<ThreadHandle> Remove(HANDLE handle) {
        std::lock_guard lock(mutex_);
        const auto it = handles_.find(handle);
        if (it == handles_.end()) return nullptr;
        auto removed = std::move(it->second);
        handles_.erase(it);
        return removed;
    }

private:
    std::mutex mutex_;
    std::unordered_map<ThreadHandle*, std::shared_ptr<ThreadHandle>> handles_;
};

std::atomic<DWORD> nextThreadId{1};

}  // namespace

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE start, void* argument, DWORD, DWORD* threadId) {
    if (start == nullptr) return nullptr;
    auto handle = std::make_shared<ThreadHandle>();
    try {
        handle->thread = std::thread([end = handle->end, start, argument] {
            const DWORD code = start(argument);
            std::lock_guard lock(end->mutex);
            end->exitCode = code;
            end->done = true;
            end->ended.notify_all();
        });
    } catch (const std::system_error&) {
        return nullptr;
    }
    if (threadId) *threadId = nextThreadId.fetch_add(1);
    HANDLE raw = handle.get();
    HandleTable::Instance().Add(std::move(handle));
    return raw;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    const auto thread = HandleTable::Instance().Find(handle);
    if (!thread) return WAIT_FAILED;
    ThreadEnd& end = *thread->end;
    std::unique_lock lock(end.mutex);
    if (milliseconds == INFINITE) {
        end.ended.wait(lock, [&] { return end.done; });
        return WAIT_OBJECT_0;
    }
    return end.ended.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return end.done; }) ? WAIT_OBJECT_0
                                                                                                       : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    const auto thread = HandleTable::Instance().Find(handle);
    if (!thread || exitCode == nullptr) return FALSE;
    std::lock_guard lock(thread->end->mutex);
    *exitCode = thread->end->exitCode;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    const auto thread = HandleTable::Instance().Remove(handle);
    if (!thread) return FALSE;
    bool done;
    {
        std::lock_guard lock(thread->end->mutex);
        done = thread->end->done;
    }
    if (thread->thread.joinable()) {
        // A thread that has ended is only returning: joining it takes no
        // time and leaves nothing behind.
        if (done)
            thread->thread.join();
        else
            thread->thread.detach();
    }
    return TRUE;
}
