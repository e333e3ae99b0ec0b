/*
 * Checks CreateThread, WaitForSingleObject, GetExitCodeThread and CloseHandle against a thread
 * held at a gate. Each test keeps a Gated on its own stack and passes its address to the thread,
 * so the gate has to open and the thread finish with it before the test returns. While the gate is
 * shut the thread cannot end, which makes the checks of the running state certain rather than a
 * matter of timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "platform/kernel/Kernel.h"
#include "tests/support/Patience.h"

namespace {

using typoran::testing_support::kPatience;

const DWORD kPatienceMilliseconds = DWORD(kPatience.count());

// A thread that ends when its gate opens, giving `code`.
struct Gated {
    std::promise<void> gate;
    // Declared after `gate` because members are initialised in order and this one takes its future
    // from it.
    std::shared_future<void> opened = gate.get_future().share();
    DWORD code = 0;
    std::atomic<bool> ended{false};

    static DWORD Run(void* argument) {
        auto* self = static_cast<Gated*>(argument);
        self->opened.wait();
        // Copied out first: once `ended` is set, the Gated may be gone before the return.
        const DWORD code = self->code;
        // The last use of `self`: the test may end once it sees this.
        self->ended = true;
        return code;
    }
};

TEST(Threads, WaitingGivesTheExitCodeAndTheRunningStateBefore) {
    Gated gated;
    gated.code = 42;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &Gated::Run, &gated, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);

    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

    gated.gate.set_value();
    ASSERT_EQ(WaitForSingleObject(thread, kPatienceMilliseconds), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);  // it has ended: at once
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, AHandleClosedFirstLeavesTheThreadRunning) {
    Gated gated;
    HANDLE thread = CreateThread(nullptr, 0, &Gated::Run, &gated, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(gated.ended);
    gated.gate.set_value();
    // With its handle closed the thread can't be waited for, so the loop polls the flag it sets.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!gated.ended && std::chrono::steady_clock::now() < deadline) Sleep(1);
    EXPECT_TRUE(gated.ended);
}

TEST(Threads, ClosedAndUnknownHandlesAreRefused) {
    Gated gated;
    // Opened before the thread exists: the future stays ready, so Run passes straight through.
    gated.gate.set_value();
    HANDLE thread = CreateThread(nullptr, 0, &Gated::Run, &gated, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, kPatienceMilliseconds), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));

    DWORD code = 0;
    EXPECT_FALSE(CloseHandle(thread));
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

}  // namespace
