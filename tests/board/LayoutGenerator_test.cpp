// The layout generator on its own: no engine, no board, no clock but the one each case hands in.
#include "board/LayoutGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixtures.h"
#include "board/LayoutCheck.h"
#include "platform/core/Random.h"
#include "support/TestSeed.h"

namespace tavlo {
namespace {

using testing::Picture;

TEST(LayoutGenerator, GridSizeFollowsTheLetterCount) {
  struct Case {
    int letters, offset, rows, columns;
  } cases[] = {{16, 0, 5, 4}, {30, 0, 6, 6}, {50, 0, 8, 8},    {49, 0, 8, 7},
               {9, 0, 4, 4},  {0, 0, 4, 4},  {200, 0, 13, 12}, {30, 1, 7, 5}};
  for (const Case& c : cases) {
    const auto [rows, columns] = LayoutGridSize(c.letters, c.offset);
    EXPECT_EQ(rows, c.rows) << c.letters << " letters, offset " << c.offset;
    EXPECT_EQ(columns, c.columns) << c.letters << " letters, offset " << c.offset;
  }
}

TEST(LayoutGenerator, TheSameSeedGivesTheSameLayoutAndTheGlobalGeneratorIsNotTouched) {
  struct Case {
    std::vector<std::string> words;
    int order;
    uint64_t seed;
  } cases[] = {
      {{"SUN", "RAIN", "SNOW", "WIND"}, 30, 1},
      {{"APPLE", "PEAR", "PLUM", "FIG", "LIME"}, 4, 77},
      {{"ÄPFEL", "BÄR", "ÖL", "MÜHLE"}, 15, 20261225},
      {{"DOG", "HORSE", "SHEEP", "GOAT", "COW", "DUCK"}, 120, 9},
  };
  int differentSeedDiffers = 0;
  for (const Case& c : cases) {
    // Each case its own stream, all of them following the test's seed.
    const uint64_t seed = testing::TestSeed() + c.seed;
    const LayoutRequest request = MakeLayoutRequest(c.words, c.order);
    const LayoutBudget noClock;  // time stands still: the outcome depends on the seed alone
    Random::InitState(seed + 1);
    RandomStream first(seed);
    const LayoutResult a = GenerateBlockLayout(request, first, noClock);
    const uint64_t globalDraw = Random::Stream().NextBits();
    Random::InitState(seed + 1);
    // Drawing from the global generator in between must change nothing: the generator draws only from its
    // stream.
    Random::Range(0, 100);
    RandomStream second(seed);
    const LayoutResult b = GenerateBlockLayout(request, second, noClock);
    Random::InitState(seed + 1);
    EXPECT_EQ(Random::Stream().NextBits(), globalDraw) << "the generator drew from the global generator";

    ASSERT_FALSE(a.report.usedFallback) << c.words[0];
    EXPECT_EQ(a.report.candidates, 5) << c.words[0];
    EXPECT_FALSE(a.skipFullRatio || a.skipOtherWord) << c.words[0];
    EXPECT_EQ(CheckLayoutInvariants(*a.grid, a.rows, a.columns, request.words), "") << c.words[0];
    EXPECT_TRUE(testing::CornersHold(*a.grid, a.rows, a.columns)) << c.words[0];
    EXPECT_TRUE(testing::NoIsolatedWord(*a.grid, a.rows, a.columns, static_cast<int>(c.words.size())));
    EXPECT_TRUE(testing::NoAmbiguousNeighbour(*a.grid, a.rows, a.columns)) << c.words[0];
    EXPECT_EQ(a.grid, a.candidates.begin()->second) << "the smallest weight wins";

    EXPECT_EQ(Picture(*a.grid, a.rows, a.columns), Picture(*b.grid, b.rows, b.columns)) << "seed " << seed;
    EXPECT_EQ(a.report.attempts, b.report.attempts) << "seed " << seed;
    ASSERT_EQ(a.candidates.size(), b.candidates.size());
    for (auto x = a.candidates.begin(), y = b.candidates.begin(); x != a.candidates.end(); ++x, ++y) {
      EXPECT_FLOAT_EQ(x->first, y->first) << "seed " << seed;
      EXPECT_EQ(Picture(*x->second, a.rows, a.columns), Picture(*y->second, b.rows, b.columns))
          << "seed " << seed;
    }

    RandomStream other(seed + 1000);
    const LayoutResult d = GenerateBlockLayout(request, other, noClock);
    differentSeedDiffers +=
        Picture(*a.grid, a.rows, a.columns) != Picture(*d.grid, d.rows, d.columns) ? 1 : 0;
  }
  EXPECT_GT(differentSeedDiffers, 0) << "the layout does not depend on the random stream";
}

// Saved games, tests and golden images hold boards made from these seeds, so a faster generator or
// random draw must keep making the very same boards: each case's chosen grid, its candidates' weights
// and the number of grids tried, folded into one number, is the one the game has always produced.
TEST(LayoutGenerator, FixedSeedsKeepGivingTheBoardsTheyHaveAlwaysGiven) {
  struct Case {
    std::vector<std::string> words;
    int order;
    uint64_t seed;
    uint64_t fingerprint;
  } cases[] = {
      {{"SUN", "RAIN", "SNOW", "WIND"}, 30, 1, 7398643077553525708ull},
      {{"APPLE", "PEAR", "PLUM", "FIG", "LIME"}, 4, 77, 17883617344464266992ull},
      {{"ÄPFEL", "BÄR", "ÖL", "MÜHLE"}, 15, 20261225, 773409254766702455ull},
      {{"DOG", "HORSE", "SHEEP", "GOAT", "COW", "DUCK"}, 120, 9, 6178970603905464853ull},
      {{"CASTELLO", "STELLA", "CASA", "SALE", "TELA", "LETTO", "CALLE", "SCALA", "LASCO", "SETA"},
       900,
       4242,
       3463678805772077303ull},
  };
  for (const Case& c : cases) {
    RandomStream random(c.seed);
    const LayoutResult r = GenerateBlockLayout(MakeLayoutRequest(c.words, c.order), random, LayoutBudget{});
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& text) {
      for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    };
    mix(Picture(*r.grid, r.rows, r.columns));
    for (const auto& [weight, grid] : r.candidates)
      mix(std::to_string(weight) + Picture(*grid, r.rows, r.columns));
    mix(std::to_string(r.report.attempts));
    mix(std::to_string(random.NextBits()));  // the stream is left where it has always been left
    EXPECT_EQ(h, c.fingerprint) << c.words[0] << ", seed " << c.seed << "\n"
                                << Picture(*r.grid, r.rows, r.columns);
  }
}

TEST(LayoutGenerator, ABudgetThatRunsOutGivesTheRelaxation) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int order;
    double clock;  // what the elapsed-time source answers at every reading; < 0: no source
    double fullRatioMs, otherWordMs;
    bool startRelaxed;
    bool fullRatio, otherWord;
  } cases[] = {
      {"no clock, no relaxation", {"SUN", "RAIN", "SNOW", "WIND"}, 5, -1, 150, 500, false, false, false},
      {"at 150 ms nothing yet", {"SUN", "RAIN", "SNOW", "WIND"}, 1, 150, 150, 500, false, false, false},
      {"past 150 ms an early level loses the corner rules",
       {"SUN", "RAIN", "SNOW", "WIND"},
       9,
       151,
       150,
       500,
       false,
       true,
       false},
      {"past 150 ms level 10 keeps them",
       {"SUN", "RAIN", "SNOW", "WIND"},
       10,
       151,
       150,
       500,
       false,
       false,
       false},
      {"past 500 ms every level loses the ambiguity rule",
       {"SUN", "RAIN", "SNOW", "WIND"},
       12,
       501,
       150,
       500,
       false,
       false,
       true},
      {"past 500 ms an early level loses both",
       {"SUN", "RAIN", "SNOW", "WIND"},
       3,
       501,
       150,
       500,
       false,
       true,
       true},
      {"the shuffle's shorter times", {"SUN", "RAIN", "SNOW", "WIND"}, 3, 150, 100, 200, false, true, false},
      {"relaxations already in force stay", {"A", "B"}, 12, -1, 150, 500, true, true, false},
  };
  for (const Case& c : cases) {
    LayoutRequest request = MakeLayoutRequest(c.words, c.order);
    request.skipFullRatio = c.startRelaxed;
    LayoutBudget budget;
    int readings = 0;
    if (c.clock >= 0)
      budget.elapsedMs = [&readings, t = c.clock] {
        ++readings;
        return t;
      };
    budget.fullRatioRelaxMs = c.fullRatioMs;
    budget.otherWordRelaxMs = c.otherWordMs;
    RandomStream random(testing::TestSeed());
    const LayoutResult r = GenerateBlockLayout(request, random, budget);
    EXPECT_EQ(r.skipFullRatio, c.fullRatio) << c.name;
    EXPECT_EQ(r.skipOtherWord, c.otherWord) << c.name;
    EXPECT_EQ(r.report.relaxedFullRatio, c.fullRatio) << c.name;
    EXPECT_EQ(r.report.relaxedOtherWord, c.otherWord) << c.name;
    EXPECT_FALSE(r.report.usedFallback) << c.name;
    EXPECT_EQ(r.report.candidates, 5) << c.name;
    EXPECT_EQ(CheckLayoutInvariants(*r.grid, r.rows, r.columns, request.words), "") << c.name;
    if (c.clock >= 0) {
      EXPECT_GT(readings, 0) << c.name;
    }
  }
}

TEST(LayoutGenerator, AHopelessLevelStopsAtTheBudgetAndFallsBack) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int order;
    int maxAttempts;
    double clockStep;  // ms added at every reading
    bool impossible;
    int attempts;  // -1: any
  } cases[] = {
      // One five-letter word on 4 × 4 never reaches all four corners, and level 20 keeps that rule.
      {"the attempt budget", {"ZEBRA"}, 20, 37, 0, false, 37},
      {"the give-up time", {"ZEBRA"}, 20, 200000, 100, false, -1},
      {"more letters than cells", {std::string(170, 'A'), "CAT"}, 20, 200000, 0, true, 0},
  };
  for (const Case& c : cases) {
    const LayoutRequest request = MakeLayoutRequest(c.words, c.order);
    LayoutBudget budget;
    budget.maxAttempts = c.maxAttempts;
    double now = 0;
    budget.elapsedMs = [&now, step = c.clockStep] { return now += step; };
    RandomStream random(testing::TestSeed());
    const LayoutResult r = GenerateBlockLayout(request, random, budget);
    EXPECT_EQ(r.impossible, c.impossible) << c.name;
    EXPECT_EQ(r.outOfBudget, !c.impossible) << c.name;
    EXPECT_TRUE(r.report.usedFallback) << c.name;
    EXPECT_TRUE(r.candidates.empty()) << c.name;
    if (c.attempts >= 0) {
      EXPECT_EQ(r.report.attempts, c.attempts) << c.name;
    }
    if (c.clockStep > 0) {
      // Time ran past 1500 ms in 100 ms steps, two readings a grid: only a few grids were tried.
      EXPECT_LE(r.report.attempts, 8) << c.name;
    }
    EXPECT_FALSE(r.skipFullRatio) << c.name << ": a level above 9 never loses the corner rule";
    EXPECT_EQ(CheckLayoutInvariants(*r.grid, r.rows, r.columns, request.words, true), "") << c.name;
  }
}

// The attempt limit stands in for a clock that stands still. However fast grids come, a running clock
// must reach the relaxations: an early level whose shapes never pass the corner rule gets the relaxed
// rules, not the fallback, after as many grids as the time allows.
TEST(LayoutGenerator, ARunningClockReachesTheRelaxationsPastTheAttemptLimit) {
  const LayoutRequest request = MakeLayoutRequest({"ZEBRA"}, 5);
  LayoutBudget budget;
  budget.maxAttempts = 10;
  double now = 0;
  budget.elapsedMs = [&now] { return now += 1; };  // two readings a grid: 75 grids to the first relaxation
  RandomStream random(testing::TestSeed());
  const LayoutResult r = GenerateBlockLayout(request, random, budget);
  EXPECT_FALSE(r.report.usedFallback);
  EXPECT_FALSE(r.outOfBudget);
  EXPECT_TRUE(r.skipFullRatio);
  EXPECT_GT(r.report.attempts, 10);
  EXPECT_EQ(r.report.candidates, 5);
  EXPECT_EQ(CheckLayoutInvariants(*r.grid, r.rows, r.columns, request.words), "");
}

TEST(LayoutGenerator, TheSerpentineGrowsTheGridForTheLettersItNeeds) {
  // 20 letters on a request of 4 × 4: the fallback makes room rather than drop words.
  LayoutRequest request = MakeLayoutRequest({"ABCDEFGHIJ", "KLMNOPQRST"}, 20);
  request.rows = request.columns = 4;
  RandomStream random(testing::TestSeed());
  const LayoutResult r = GenerateBlockLayout(request, random, LayoutBudget{});
  EXPECT_TRUE(r.impossible);
  EXPECT_TRUE(r.serpentine);
  EXPECT_TRUE(r.report.grewGrid);
  EXPECT_GE(r.rows * r.columns, 20);
  EXPECT_TRUE(r.unplacedWords.empty());
  EXPECT_EQ(r.report.droppedWords, 0);
  EXPECT_EQ(CheckLayoutInvariants(*r.grid, r.rows, r.columns, request.words), "");
}

}  // namespace
}  // namespace tavlo
