#pragma once
// Items rendered by several worker threads at once, each setting up once
// what it draws with and then taking chunks of items from a shared counter:
// the run of kvfont's conversions. The calling thread waits for the end of
// the last worker, which is signalled, and meanwhile reports progress.

#include <functional>
#include <optional>
#include <thread>

namespace typoran {

// Starts a thread running `work`, as std::thread's constructor does, and
// throws as it does (std::system_error) when the system cannot make one.
// Tests put a failing one in ConversionRun::startWorker.
using WorkerStart = std::function<std::thread(std::function<void()> work)>;

// Items a worker takes at a time: few enough that the workers end
// together, many enough that taking them costs nothing beside rendering.
inline constexpr int kWorkerChunk = 32;

// Items [first, last) of a run.
struct WorkerChunk {
    int first;
    int last;
};

class WorkerRun;

// One worker's way into the run: the chunks it takes, one after another.
class WorkerChunks {
public:
    // The next chunk to render, the one before counted done; nullopt when
    // no item is left or another worker has failed.
    std::optional<WorkerChunk> Next();

private:
    friend class WorkerRun;
    WorkerChunks(WorkerRun& run, const std::function<void()>& report) : run_(run), report_(report) {}

    WorkerRun& run_;
    const std::function<void()>& report_;  // after each chunk; may be empty
    int taken_ = 0;                        // the items of held_, until counted done
    WorkerChunk held_{0, 0};
};

// The workers a run of `total` items in chunks of `chunk` asks for:
// `workers`, but no more than there are chunks, and at least one.
int WorkersFor(int workers, int total, int chunk = kWorkerChunk);

// Renders items 0 to total - 1: `work` is called once on each worker with
// its WorkerChunks, sets up what the worker draws with, and renders every
// chunk Next gives it, of `chunk` items each but the last. The workers are
// threads started with `start` (empty: std::thread), as many as WorkersFor
// says, when that is more than one; after the first that cannot be
// started, no more are tried, and when one is asked for or none starts,
// the calling thread is the one worker (a run of one starts no thread, as
// where there are none, in a browser's worker). Otherwise the calling
// thread only waits: drawing leaves a thread's FreeType faces open until
// the thread ends, which would keep them in memory for the rest of the run.
// A worker whose `work` throws std::bad_alloc (its surface, or a glyph's
// buffers, found no memory) gives back the chunk it held and ends; the
// others take that chunk too, and when none is left the calling thread
// does what remains alone. Items of such a chunk may so be rendered twice:
// `work` writes each item's result in a place of its own.
// `progress`, when given, is called on the calling thread at most ten
// times a second with the number of items done. Returns the number of
// workers that rendered to the end (1 when there was nothing to render)
// once every item is done; an exception thrown by `work` is rethrown here
// once every worker has stopped (std::bad_alloc only when the one worker
// left ran short too).
int RunWorkers(int workers, const WorkerStart& start, int total, const std::function<void(WorkerChunks&)>& work,
               const std::function<void(int done)>& progress = {}, int chunk = kWorkerChunk);

}  // namespace typoran
