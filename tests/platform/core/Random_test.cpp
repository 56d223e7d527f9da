// The global generator: bounds of both draw kinds and reproducible seeds.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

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

}  // namespace
}  // namespace tavlo
