#pragma once
// How long a test waits for anything before it fails: generous, so that a
// loaded machine is never taken for a fault. Every wait in a test has a
// deadline in time like this one, never a count of rounds.

#include <chrono>

namespace typoran::testing_support {

inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(30);

}  // namespace typoran::testing_support
