// What the report's legibility counts cost a default make: the whole
// conversion of NanumGothic (size 24, bold, both ranges) through MakeFont
// with the counts and without them, at one worker and at one per core, in
// the same run; the ratio is the cost.

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "making/MakeFont.h"

namespace {

using namespace typoran;

int Cores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// state.range(0): the workers; state.range(1): 1 to count.
void MakeNanumGothic(benchmark::State& state) {
    MakeRequest request;
    request.face = request.faceName = "NanumGothic";
    request.codePoints = CodePointSelection{true, true, {}};
    request.workers = int(state.range(0));
    request.countLegibility = state.range(1) != 0;
    for (auto _ : state) {
        auto made = MakeFont(request);
        if (!made) state.SkipWithError(made.failure().message.c_str());
        benchmark::DoNotOptimize(made);
    }
}
BENCHMARK(MakeNanumGothic)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({Cores(), 0})
    ->Args({Cores(), 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The fonts of the test configuration, so that "NanumGothic" is the one
    // the conversion draws.
    setenv("FONTCONFIG_FILE", TYPORAN_TEST_FONTCONFIG, 0);
    benchmark::Initialize(&argc, argv);
    typoran::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int workers : {1, Cores()}) {
        const std::string name = "MakeNanumGothic/" + std::to_string(workers) + "/";
        const double without = reporter.Time(name + "0/real_time");
        const double with = reporter.Time(name + "1/real_time");
        if (without > 0 && with > 0)
            std::printf("make, %d workers, with the legibility counts / without: %.2fx\n", workers, with / without);
    }
    return 0;
}
