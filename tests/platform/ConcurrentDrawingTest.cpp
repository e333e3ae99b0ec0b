// Several threads drawing at once, each on its own surface, draw what one
// thread draws alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <vector>

#include "tests/platform/Drawing.h"
#include "tests/support/Patience.h"

namespace typoran {
namespace {

using testing_support::FontArguments;

// Regular, real bold, synthetic slant, fallback and a CFF face: every
// path of the text output.
const FontArguments kFonts[] = {
    {"NanumGothic", 24}, {"NanumGothic", 24, FW_BOLD}, {"NanumGothic", 24, FW_NORMAL, true, true},
    {"DejaVu Sans", 24}, {"Noto Sans CJK KR", -20},
};

std::vector<COLORREF> Draw() {
    testing_support::SurfaceContext dc(300, 30 * std::size(kFonts));
    int y = 0;
    for (const auto& arguments : kFonts) {
        // A font of its own for every string, as the rasterizer makes them.
        const char* texts[] = {"가나다", "힣Ag", "뷁똠"};
        for (int i = 0; i < 3; ++i) {
            const testing_support::Font font(arguments);
            testing_support::DrawText(dc, font.get(), 100 * i, y, texts[i]);
        }
        y += 30;
    }
    return testing_support::Pixels(dc);
}

TEST(ConcurrentDrawing, FourThreadsDrawWhatOneDraws) {
    const std::vector<COLORREF> alone = Draw();
    constexpr int kThreads = 4;
    constexpr int kRounds = 10;
    std::vector<std::vector<std::vector<COLORREF>>> drawn(kThreads);
    std::vector<std::future<void>> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.push_back(std::async(std::launch::async, [&drawn, t] {
            for (int round = 0; round < kRounds; ++round) drawn[std::size_t(t)].push_back(Draw());
        }));
    for (auto& thread : threads) {
        // A thread still drawing after so long is stuck in the drawing code
        // (a deadlock), where nothing can release it: the test fails and the
        // process ends, rather than hang.
        if (thread.wait_for(4 * testing_support::kPatience) == std::future_status::ready) continue;
        ADD_FAILURE() << "a drawing thread is stuck";
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < kRounds; ++round)
            EXPECT_TRUE(drawn[std::size_t(t)][std::size_t(round)] == alone) << "thread " << t << ", round " << round;
}

}  // namespace
}  // namespace typoran
