// The global generator: bounds of both draw kinds and reproducible seeds.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "support/TestSeed.h"

namespace tavlo {
namespace {

TEST(Random, IntegerRangeExcludesTheUpperBoundAndReachesEveryValue) {
  Random::InitState(12345);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
  EXPECT_EQ(Random::Range(5, 2), 5);
  int big = Random::Range(-2147483647 - 1, 2147483647);
  EXPECT_LT(big, 2147483647);
}

TEST(Random, FloatRangeStaysInsideBothBounds) {
  Random::InitState(7);
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Range(-1.f, 1.f);
    ASSERT_GE(v, -1.f);
    ASSERT_LE(v, 1.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, -0.99f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  auto draw = [] {
    std::vector<int> out;
    for (int i = 0; i < 20; ++i) out.push_back(Random::Range(0, 1000));
    return out;
  };
  Random::InitState(99);
  auto first = draw();
  Random::InitState(99);
  EXPECT_EQ(draw(), first);
  Random::InitState(100);
  EXPECT_NE(draw(), first);
  EXPECT_EQ(Random::seed(), 100u);
}

// Boards and goldens are built from these draws, so every span must give what the plain rejected
// modulo of the stream's bits gives, however the draw is computed.
TEST(Random, IntegerDrawsAreTheRejectedModuloOfTheStreamBits) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {
      {0, 1},  {0, 2},   {0, 3},    {0, 4},    {0, 5},          {0, 6},
      {0, 7},  {0, 8},   {0, 9},    {0, 10},   {0, 11},         {0, 12},
      {0, 13}, {0, 16},  {0, 17},   {0, 99},   {0, 100},        {0, 101},
      {-3, 4}, {10, 14}, {-50, 50}, {0, 1000}, {0, 2147483647}, {-2147483647 - 1, 2147483647}};
  const uint64_t seed = testing::TestSeed();
  for (const Case& c : cases) {
    RandomStream drawn(seed), reference(seed);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(c.max) - c.min);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    for (int i = 0; i < 200; ++i) {
      uint64_t bits;
      do {
        bits = reference.NextBits();
      } while (bits >= limit);
      const int expected = static_cast<int>(c.min + static_cast<int64_t>(bits % span));
      ASSERT_EQ(drawn.Range(c.min, c.max), expected) << "range " << c.min << ".." << c.max << " draw " << i;
    }
    EXPECT_EQ(drawn.NextBits(), reference.NextBits())
        << "range " << c.min << ".." << c.max << " used as many bits as the reference";
  }
}

// Work handed to another thread draws from a copy while the stream jumps on: the two must not draw the
// same values, and a jump from the same state always lands in the same place.
TEST(Random, AJumpedStreamGoesOnWithOtherDrawsThanItsCopy) {
  const uint64_t seed = testing::TestSeed();
  RandomStream stream(seed);
  stream.Range(0, 10);
  RandomStream copy = stream, again = stream;
  stream.Jump();
  again.Jump();
  std::set<uint64_t> copied;
  for (int i = 0; i < 1000; ++i) copied.insert(copy.NextBits());
  int shared = 0;
  for (int i = 0; i < 1000; ++i) {
    const uint64_t bits = stream.NextBits();
    shared += copied.count(bits) ? 1 : 0;
    ASSERT_EQ(again.NextBits(), bits) << "draw " << i;
  }
  EXPECT_EQ(shared, 0);
}

}  // namespace
}  // namespace tavlo
