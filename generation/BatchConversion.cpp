#include "generation/BatchConversion.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#include "generation/GlyphRasterizer.h"
#include "platform/gdi/Surface.h"

namespace typoran {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// Entries a worker takes at a time: few enough that the workers end
// together, many enough that taking them costs nothing beside rendering.
constexpr int kChunk = 32;

// What one worker sets up once and draws every entry with: a surface of
// its own with the conversion's font selected, made white again before
// each entry, so that each entry is drawn as on a fresh white surface.
class WorkerCanvas {
public:
    explicit WorkerCanvas(const BatchConversion& conversion)
        : choices_(conversion.rendering),
          dc_(platform::CreateSurfaceDC(kMeasuringColumns, kGlyphSize)),
          surface_(platform::SurfaceOf(dc_)),
          font_(CreateGenerationFont(conversion.faceName, conversion.sizeIndex, conversion.weightIndex)),
          previous_(SelectObject(dc_, font_)) {}
    ~WorkerCanvas() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    WorkerCanvas(const WorkerCanvas&) = delete;
    WorkerCanvas& operator=(const WorkerCanvas&) = delete;

    // The rasterizer's context: the canvas at the surface's top-left corner.
    RasterizerContext Context(const BatchConversion& conversion, const CharStringTable& strings, GlyphBuffer& glyphs,
                              RenderedWidths& widths) {
        RasterizerContext context{
            conversion.faceName,
            conversion.sizeIndex,
            conversion.weightIndex,
            POINT{0, 0},
            [this] {
                surface_->ClearDrawn();
                return dc_;
            },
            [](HDC) {},
            {},
            strings,
            glyphs,
            widths,
            conversion.glyphShift,
        };
        context.fontSelected = true;
        context.canvasSurface = surface_.get();
        return context;
    }

private:
    // The choices are the drawing thread's, so every worker makes them.
    const platform::ScopedRenderingChoices choices_;
    HDC dc_;
    std::shared_ptr<platform::Surface> surface_;
    HFONT font_;
    HGDIOBJ previous_;
};

// The shared state of one conversion: the next entries to take, what is
// done, and the end of the last worker, signalled to the calling thread.
class Run {
public:
    Run(const BatchConversion& conversion, const CharStringTable& strings, GlyphBuffer& glyphs, RenderedWidths& widths)
        : conversion_(conversion), strings_(strings), glyphs_(glyphs), widths_(widths) {}

    // Renders chunks of entries until none is left, or another worker
    // failed. `report` is called after each chunk (may be empty).
    void Work(const std::function<void()>& report = {}) {
        try {
            WorkerCanvas canvas(conversion_);
            const RasterizerContext context = canvas.Context(conversion_, strings_, glyphs_, widths_);
            while (!failed_.load(std::memory_order_relaxed)) {
                const int first = next_.fetch_add(kChunk, std::memory_order_relaxed);
                if (first >= kConvertedEntryCount) break;
                const int last = std::min(first + kChunk, kConvertedEntryCount);
                for (int k = first; k < last; ++k) RasterizeEntry(k, context);
                done_.fetch_add(last - first, std::memory_order_relaxed);
                if (report) report();
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            failed_.store(true, std::memory_order_relaxed);
        }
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
    const BatchConversion& conversion_;
    const CharStringTable& strings_;
    GlyphBuffer& glyphs_;
    RenderedWidths& widths_;

    alignas(64) std::atomic<int> next_{0};
    alignas(64) std::atomic<int> done_{0};
    std::atomic<bool> failed_{false};

    std::mutex mutex_;
    std::condition_variable threadsEnded_;
    int threadsRunning_ = 0;
    std::exception_ptr failure_;
};

}  // namespace

ConversionResult ConvertRepertoire(const BatchConversion& conversion, const CharStringTable& strings,
                                   GlyphBuffer& glyphs, RenderedWidths& widths,
                                   const std::function<void(int done)>& progress) {
    const int asked = std::max(1, std::min(conversion.workers, kConvertedEntryCount / kChunk));
    Run run(conversion, strings, glyphs, widths);

    // The workers are threads, as many as the system gives: after the first
    // that cannot be started, no more are tried. The calling thread waits
    // for their end, and renders itself only when not one could be
    // started: drawing leaves a thread's FreeType faces open until the
    // thread ends, which would keep them in memory for the rest of the run.
    const WorkerStart start = conversion.startWorker
                                  ? conversion.startWorker
                                  : [](std::function<void()> work) { return std::thread(std::move(work)); };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(asked));
    for (int worker = 0; worker < asked; ++worker) {
        run.ThreadStarting();
        try {
            threads.push_back(start([&run] { run.WorkAsThread(); }));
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
    if (threads.empty()) run.Work(reportIfAsked);
    run.WaitForThreads(reportIfAsked);
    for (std::thread& thread : threads) thread.join();
    run.RethrowFailure();
    return ConversionResult{std::max(1, int(threads.size()))};
}

void ConvertEntries(const BatchConversion& conversion, const CharStringTable& strings, std::span<const int> entries,
                    GlyphBuffer& glyphs, RenderedWidths& widths) {
    WorkerCanvas canvas(conversion);
    const RasterizerContext context = canvas.Context(conversion, strings, glyphs, widths);
    for (int k : entries) RasterizeEntry(k, context);
}

}  // namespace typoran
