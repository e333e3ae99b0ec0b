// What the report's legibility counts cost a plain make: the whole
// conversion of NanumGothic (size 24, bold, both ranges) through MakeFont
// with the counts and without them, at one worker and at one per core, in
// alternating rounds so that a change of the machine's load falls on both
// alike; the figures are the medians over the rounds.
//
// Usage: typoran_legibility_counts_bench [ROUNDS] (9 unless told, after one
// round to warm the caches).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "making/MakeFont.h"

namespace {

using namespace typoran;

int Cores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// The seconds one make of NanumGothic takes; exits when it fails.
double TimeMake(int workers, bool count) {
    MakeRequest request;
    request.face = request.faceName = "NanumGothic";
    request.codePoints = CodePointSelection{true, true, {}};
    request.workers = workers;
    request.countLegibility = count;
    const auto start = std::chrono::steady_clock::now();
    auto made = MakeFont(request);
    const auto end = std::chrono::steady_clock::now();
    if (!made) {
        std::fprintf(stderr, "make failed: %s\n", made.failure().message.c_str());
        std::exit(1);
    }
    if (count && !made->report.legibility.counted) {
        std::fprintf(stderr, "make counted nothing\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The fonts of the test configuration, so that "NanumGothic" is the one
    // the conversion draws.
    setenv("FONTCONFIG_FILE", TYPORAN_TEST_FONTCONFIG, 0);
    if (argc > 2 || (argc == 2 && std::atoi(argv[1]) < 1)) {
        std::fprintf(stderr, "usage: %s [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc == 2 ? std::atoi(argv[1]) : 9;
    for (const int workers : {1, Cores()}) {
        std::vector<double> without, with;
        for (int round = 0; round <= rounds; ++round) {
            const double a = TimeMake(workers, false);
            const double b = TimeMake(workers, true);
            // Round 0 only warms the caches.
            if (round > 0) without.push_back(a), with.push_back(b);
        }
        const double plain = Median(without), counted = Median(with);
        std::printf(
            "make, %d worker%s, medians of %d alternating rounds: %.1f ms without the legibility counts, "
            "%.1f ms with them: the counts are %.1f %% of the make%s\n",
            workers, workers == 1 ? "" : "s", rounds, plain * 1e3, counted * 1e3, 100 * (counted - plain) / counted,
            workers == 1 ? " (goal: at most 10 %)" : "");
    }
    return 0;
}
