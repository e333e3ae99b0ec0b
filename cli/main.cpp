// kvfont: font files for the player without a window: the command line
// (CommandLine.h) run in a process of its own.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <limits>
#include <string_view>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "io/StandardDescriptors.h"

namespace {

using namespace typoran::cli;

// kvfont is a short-lived program of many threads. glibc's allocator would
// hand freed memory back to the system as it goes (unmapping it, trimming
// each thread's heap), and each time interrupt every core the threads ran
// on: `show --export`, which frees a compressor's buffers for each of 65,536
// files, spent a third of its time there. What is freed is kept for what is
// allocated next instead, until the program ends; the peak stays the same.
//
// Under a limit of address space (ulimit -v) the allocator would also set
// aside 64 MiB for the heap of each thread that allocates: a few threads use
// the limit up long before the memory, and glibc ends the process when it
// then cannot allocate for itself (a new thread's destructor list). Under
// such a limit every thread allocates from the one heap, which grows only
// as memory is used, so that running short is an error kvfont reports.
void TuneTheAllocator() {
    constexpr int kLargestFromTheHeap = 32 << 20;  // glibc's own upper bound for it
    ::mallopt(M_MMAP_THRESHOLD, kLargestFromTheHeap);
    ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) ::mallopt(M_ARENA_MAX, 1);
}

// Whether the heap can grow by a little: under a limit of address space so
// tight that it cannot, not even the exception that reports it could be
// made, and the C++ runtime would end the process. What is freed stays
// in the heap (TuneTheAllocator), for the first allocations to use.
bool HeapCanGrow() {
    constexpr std::size_t kStartingRoom = std::size_t(1) << 20;
    void* probe = std::malloc(kStartingRoom);
    std::free(probe);
    return probe != nullptr;
}

// Ends the program with main's one line when the heap cannot grow.
void EndUnlessTheHeapCanGrow() {
    if (HeapCanGrow()) return;
    // Written as it is, with nothing to allocate.
    constexpr std::string_view kLine = "kvfont: out of memory\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kLine.data(), kLine.size());
    ::_exit(kExitFailure);
}

// The libraries' own start-up comes before main: under a limit a little
// tighter still, TagLib's static objects throw std::bad_alloc there, and
// with no memory for the exception either the C++ runtime ends the process
// with SIGABRT. An executable's .preinit_array runs before any library's
// start-up, so the same check is made there first.
void CheckTheHeapBeforeTheLibraries(int, char**, char**) { EndUnlessTheHeapCanGrow(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const kCheckTheHeapFirst)(int, char**,
                                                                               char**) = CheckTheHeapBeforeTheLibraries;

}  // namespace

int main(int argc, char** argv) {
    // First of all, before any file is opened: a closed standard output
    // must not become the font's temporary file.
    typoran::OccupyClosedStandardDescriptors();
    TuneTheAllocator();
    EndUnlessTheHeapCanGrow();
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : argc), argv + argc);
    int status = RunCommandLine(args, std::cout, std::cerr, TYPORAN_VERSION);
    // Output that never arrived (a full disk, a closed pipe) is a failure
    // too, or a script would take a truncated answer for the whole one.
    std::cout.flush();
    if (!std::cout) status = Report(std::cerr, "cannot write to standard output");
    return status;
}
