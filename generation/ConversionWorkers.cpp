#include "generation/ConversionWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

namespace typoran {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

}  // namespace

// The shared state of one run: the next items to take, what is done, and
// the end of the last worker thread, signalled to the calling thread. A
// worker touches only the two counters between chunks; the lock is taken
// when a thread starts and ends.
class WorkerRun {
public:
    WorkerRun(int total, int chunk, const std::function<void(WorkerChunks&)>& work)
        : total_(total), chunk_(chunk), work_(work) {}

    std::optional<WorkerChunk> Next(WorkerChunks& chunks) {
        if (chunks.taken_ > 0) {
            done_.fetch_add(chunks.taken_, std::memory_order_relaxed);
            chunks.taken_ = 0;
            if (chunks.report_) chunks.report_();
        }
        if (failed_.load(std::memory_order_relaxed)) return std::nullopt;
        if (givenBack_.load(std::memory_order_acquire)) {
            std::lock_guard lock(mutex_);
            if (!returned_.empty()) {
                const WorkerChunk chunk = returned_.back();
                returned_.pop_back();
                givenBack_.store(!returned_.empty(), std::memory_order_release);
                return Took(chunks, chunk);
            }
        }
        const int first = next_.fetch_add(chunk_, std::memory_order_relaxed);
        if (first >= total_) return std::nullopt;
        return Took(chunks, WorkerChunk{first, std::min(first + chunk_, total_)});
    }

    // Runs the caller's work as one worker; the first failure of any is
    // kept and makes the others stop at their next chunk. A worker short of
    // memory (its surface, its faces, a glyph's buffers) is no failure
    // while another may still do its work: it gives back the chunk it held
    // and ends, and what it held goes with it. Only the `lastResort` falls
    // short for the run.
    void Work(const std::function<void()>& report = {}, bool lastResort = false) {
        WorkerChunks chunks(*this, report);
        try {
            work_(chunks);
        } catch (const std::bad_alloc&) {
            if (!lastResort) {
                GiveBack(chunks);
                return;
            }
            Failed();
        } catch (...) {
            Failed();
        }
    }

    // Whether workers that ran short of memory left work undone.
    bool WorkGivenBack() {
        std::lock_guard lock(mutex_);
        return retired_ > 0 && !failure_ && (!returned_.empty() || next_.load(std::memory_order_relaxed) < total_);
    }
    int Retired() {
        std::lock_guard lock(mutex_);
        return retired_;
    }

    // A started thread's worker: works, then tells the calling thread when
    // it was the last one running.
    void WorkAsThread() {
        Work();
        std::lock_guard lock(mutex_);
        if (--threadsRunning_ == 0) threadsEnded_.notify_one();
    }
    // Counts a thread in before it is started, and out again when it could
    // not be, so that one that ends at once is never counted out first.
    void ThreadStarting() {
        std::lock_guard lock(mutex_);
        ++threadsRunning_;
    }
    void ThreadNotStarted() {
        std::lock_guard lock(mutex_);
        --threadsRunning_;
    }
    // Waits until every started thread's worker has ended, calling `report`
    // (when given) each time kProgressInterval has passed meanwhile.
    void WaitForThreads(const std::function<void()>& report) {
        std::unique_lock lock(mutex_);
        while (threadsRunning_ > 0) {
            if (!report) {
                threadsEnded_.wait(lock, [this] { return threadsRunning_ == 0; });
                break;
            }
            if (threadsEnded_.wait_for(lock, kProgressInterval, [this] { return threadsRunning_ == 0; })) break;
            lock.unlock();
            report();
            lock.lock();
        }
    }

    int Done() const { return done_.load(std::memory_order_relaxed); }
    void RethrowFailure() {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::optional<WorkerChunk> Took(WorkerChunks& chunks, WorkerChunk chunk) {
        chunks.taken_ = chunk.last - chunk.first;
        chunks.held_ = chunk;
        return chunk;
    }
    // The chunk `chunks` held, not counted done, for another worker to take.
    void GiveBack(WorkerChunks& chunks) {
        std::lock_guard lock(mutex_);
        ++retired_;
        if (chunks.taken_ == 0) return;
        returned_.push_back(chunks.held_);
        chunks.taken_ = 0;
        givenBack_.store(true, std::memory_order_release);
    }
    void Failed() {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
        failed_.store(true, std::memory_order_relaxed);
    }

    const int total_;
    const int chunk_;
    const std::function<void(WorkerChunks&)>& work_;

    alignas(64) std::atomic<int> next_{0};
    alignas(64) std::atomic<int> done_{0};
    std::atomic<bool> failed_{false};
    std::atomic<bool> givenBack_{false};  // returned_ holds a chunk

    std::mutex mutex_;
    std::condition_variable threadsEnded_;
    int threadsRunning_ = 0;
    std::exception_ptr failure_;
    std::vector<WorkerChunk> returned_;  // chunks given back by workers short of memory
    int retired_ = 0;                    // workers that ended short of memory
};

std::optional<WorkerChunk> WorkerChunks::Next() { return run_.Next(*this); }

int WorkersFor(int workers, int total, int chunk) {
    chunk = std::max(1, chunk);
    const int chunks = total / chunk + (total % chunk != 0 ? 1 : 0);
    return std::max(1, std::min(workers, chunks));
}

int RunWorkers(int workers, const WorkerStart& start, int total, const std::function<void(WorkerChunks&)>& work,
               const std::function<void(int done)>& progress, int chunk) {
    if (total <= 0) return 1;
    const int asked = WorkersFor(workers, total, chunk);
    chunk = std::max(1, chunk);
    WorkerRun run(total, chunk, work);

    const WorkerStart startThread =
        start ? start : [](std::function<void()> body) { return std::thread(std::move(body)); };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(asked));
    // One worker is the calling thread: a run of one starts no thread.
    for (int worker = 0; asked > 1 && worker < asked; ++worker) {
        run.ThreadStarting();
        try {
            threads.push_back(startThread([&run] { run.WorkAsThread(); }));
        } catch (const std::system_error&) {
            run.ThreadNotStarted();
            break;
        } catch (const std::bad_alloc&) {
            run.ThreadNotStarted();
            break;
        }
    }

    // At most one report every kProgressInterval.
    auto lastReport = Clock::now();
    const auto report = [&] {
        if (const auto now = Clock::now(); now - lastReport >= kProgressInterval) {
            lastReport = now;
            progress(run.Done());
        }
    };
    const std::function<void()> reportIfAsked = progress ? report : std::function<void()>();
    if (threads.empty()) run.Work(reportIfAsked, true);
    run.WaitForThreads(reportIfAsked);
    for (std::thread& thread : threads) thread.join();
    // Every thread ran short of memory before the work was done: with what
    // they held given back, the calling thread does the rest alone.
    const bool alone = run.WorkGivenBack();
    if (alone) run.Work(reportIfAsked, true);
    run.RethrowFailure();
    return alone ? 1 : std::max(1, int(threads.size()) - run.Retired());
}

}  // namespace typoran
