// Test helper: the one random seed of the running test, printed, and replayable through TAVLO_TEST_SEED.
#pragma once

#include <cstdint>

namespace tavlo::testing {

// The environment variable that fixes every test's seed; unset, each test draws a fresh one.
inline constexpr const char* kTestSeedVariable = "TAVLO_TEST_SEED";

// The seed of the test that is running. Chosen once when the test starts, before its fixture is set
// up; the global generator (Random) is already seeded with it, and the seed is printed to stdout,
// recorded as the test's "seed" property and attached to every failure message. A test that draws
// its own random values seeds its generators from this.
uint64_t TestSeed();

}  // namespace tavlo::testing
