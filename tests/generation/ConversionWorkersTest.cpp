// The run of kvfont's conversions: every item rendered once whatever the
// number of workers, progress told on the calling thread while it waits,
// and a failure rethrown only once every worker has stopped.

#include "generation/ConversionWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/Patience.h"

namespace typoran {
namespace {

TEST(ConversionWorkers, EveryItemIsRenderedOnceByNoMoreWorkersThanThereAreChunks) {
    const struct {
        int total, workers, workersUsed, chunk = kWorkerChunk;
    } cases[] = {
        {0, 4, 1},    {1, 4, 1},    {kWorkerChunk, 4, 1}, {kWorkerChunk + 1, 4, 2}, {10 * kWorkerChunk - 1, 3, 3},
        {1000, 1, 1}, {3, 8, 3, 1}, {25, 15, 13, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " items, " << c.workers << " workers, chunks of " << c.chunk);
        std::vector<std::atomic<int>> renderings(std::size_t(c.total));
        const auto work = [&](WorkerChunks& chunks) {
            while (const auto chunk = chunks.Next())
                for (int i = chunk->first; i < chunk->last; ++i) renderings[std::size_t(i)].fetch_add(1);
        };
        const int used = RunWorkers(c.workers, {}, c.total, work, {}, c.chunk);
        EXPECT_EQ(used, c.workersUsed);
        for (int i = 0; i < c.total; ++i) ASSERT_EQ(renderings[std::size_t(i)].load(), 1) << "item " << i;
    }
}

// While the workers run, the calling thread tells how far they are: a
// worker holds back after its first chunk until it has been told.
TEST(ConversionWorkers, ProgressIsToldOnTheCallingThreadWhileTheWorkersRun) {
    const auto caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable told;
    std::vector<int> reports;
    bool elsewhere = false;
    const int total = 8 * kWorkerChunk;
    const auto progress = [&](int done) {
        std::lock_guard lock(mutex);
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        reports.push_back(done);
        told.notify_all();
    };
    RunWorkers(
        2, {}, total,
        [&](WorkerChunks& chunks) {
            bool first = true;
            while (const auto chunk = chunks.Next()) {
                if (!first) continue;
                first = false;
                std::unique_lock lock(mutex);
                told.wait_for(lock, testing_support::kPatience, [&] { return !reports.empty(); });
            }
        },
        progress);
    std::lock_guard lock(mutex);
    ASSERT_FALSE(reports.empty()) << "no progress while the workers waited for it";
    EXPECT_FALSE(elsewhere) << "progress told on a worker's thread";
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_GE(reports[i], i == 0 ? 0 : reports[i - 1]);
        EXPECT_LE(reports[i], total);
    }
}

// One worker fails: the failure reaches the caller only when no worker is
// still at work, also when the calling thread was the only worker.
TEST(ConversionWorkers, AFailureIsRethrownOnceEveryWorkerHasStopped) {
    for (const bool threads : {true, false}) {
        SCOPED_TRACE(threads ? "on threads" : "on the calling thread");
        WorkerStart start;
        if (!threads)
            start = [](std::function<void()>) -> std::thread {
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            };
        std::atomic<int> working{0};
        const auto work = [&](WorkerChunks& chunks) {
            ++working;
            while (const auto chunk = chunks.Next()) {
                if (chunk->first == 2 * kWorkerChunk) {
                    --working;
                    throw std::runtime_error("a glyph that cannot be drawn");
                }
            }
            --working;
        };
        EXPECT_THROW(RunWorkers(4, start, 1000 * kWorkerChunk, work), std::runtime_error);
        EXPECT_EQ(working.load(), 0);
        // Short of memory with no other worker left, the run is too.
        if (!threads) {
            EXPECT_THROW(RunWorkers(4, start, 10 * kWorkerChunk, [](WorkerChunks&) { throw std::bad_alloc(); }),
                         std::bad_alloc);
        }
    }
}

// Workers short of memory, before their first chunk (no room for a
// surface) or amid one (a glyph's buffers): each gives its chunk back and
// ends, and the others render every item; when every thread ran short,
// the calling thread renders what is left alone. Only when that one runs
// short too does the run fail.
TEST(ConversionWorkers, AWorkerShortOfMemoryLeavesItsWorkToTheOthers) {
    const int total = 40 * kWorkerChunk;
    const struct {
        const char* name;
        int setupsFailing;    // the first so many workers to start fail before any chunk
        int midChunkFailing;  // then so many fail in their first chunk
        int workersLeft;      // what RunWorkers gives
    } cases[] = {
        {"two fail at their start", 2, 0, 2},
        {"two fail amid a chunk", 0, 2, 2},
        {"one of each", 1, 1, 2},
        {"every thread fails: the calling thread is left", 2, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::atomic<int>> renderings(static_cast<std::size_t>(total));
        std::atomic<int> started{0};
        // The workers that do not fail start once those that do have
        // ended, so that each failing one has a chunk to fail in and has
        // given it back.
        std::mutex mutex;
        std::condition_variable ended;
        int threadsEnded = 0;
        const int failing = c.setupsFailing + c.midChunkFailing;
        const WorkerStart start = [&](std::function<void()> body) {
            return std::thread([&, body = std::move(body)] {
                body();
                std::lock_guard lock(mutex);
                ++threadsEnded;
                ended.notify_all();
            });
        };
        const auto work = [&](WorkerChunks& chunks) {
            const int order = started.fetch_add(1);
            if (order < c.setupsFailing) throw std::bad_alloc();
            const bool failsAmidChunk = order < failing;
            if (!failsAmidChunk) {
                std::unique_lock lock(mutex);
                EXPECT_TRUE(ended.wait_for(lock, testing_support::kPatience, [&] { return threadsEnded >= failing; }));
            }
            while (const auto chunk = chunks.Next()) {
                for (int i = chunk->first; i < chunk->last; ++i) {
                    if (failsAmidChunk && i == chunk->first + kWorkerChunk / 2) throw std::bad_alloc();
                    renderings[std::size_t(i)].fetch_add(1);
                }
            }
        };
        const int used = RunWorkers(4, start, total, work);
        EXPECT_EQ(used, c.workersLeft);
        for (int i = 0; i < total; ++i) ASSERT_GE(renderings[std::size_t(i)].load(), 1) << "item " << i;
    }
    EXPECT_THROW(RunWorkers(4, {}, total, [](WorkerChunks&) { throw std::bad_alloc(); }), std::bad_alloc);
}

}  // namespace
}  // namespace typoran
