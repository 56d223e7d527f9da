// Layout generation: grid sizes, the shape rules, weights, relaxations, bounded failure and invariants.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>

#include "BoardFixtures.h"
#include "board/LayoutCheck.h"
#include "board/LayoutGenerator.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "support/TestSeed.h"

namespace tavlo {
namespace {

using testing::Board;
using testing::Level;
using testing::Picture;

// n letters split into words of at most five letters.
std::vector<std::string> WordsWithLetters(int n) {
  // Every word repeats one letter, chosen by the position where the word starts: 16 letters give
  // AAAAA, FFFFF, KKKKK and P. Zero letters give no words.
  std::vector<std::string> words;
  for (int i = 0; i < n; i += 5)
    words.push_back(std::string(static_cast<size_t>(std::min(5, n - i)), 'A' + i % 26));
  return words;
}

// The grid grows with the letter count but stays between 4 x 4 and 13 x 12, so 200 letters get 156
// cells and cannot all fit.
TEST(LayoutGeneration, GridSizeFollowsTheLetterCount) {
  struct Case {
    int letters, rows, columns;
  } cases[] = {{16, 5, 4}, {30, 6, 6}, {50, 8, 8}, {9, 4, 4},
               {1, 4, 4},  {0, 4, 4},  {49, 8, 7}, {200, 13, 12}};
  Board b;
  for (const Case& c : cases) {
    b.Load(Level(WordsWithLetters(c.letters)));
    EXPECT_EQ(TavloLetterLayout::curHeight, c.rows) << c.letters << " letters";
    EXPECT_EQ(TavloLetterLayout::curWidth, c.columns) << c.letters << " letters";
    // The height is divided as a float and the width as an integer, and the smaller result counts:
    // 5 x 4 gives min(184.8, 231) = 184.8, while 8 x 8 gives min(115.5, 115) = 115.
    float expected = std::min(924.f / static_cast<float>(c.rows), static_cast<float>(924 / c.columns));
    EXPECT_FLOAT_EQ(TavloLetterLayout::letterSize, expected) << c.letters << " letters";
  }
  // Letters are characters, not bytes: three umlauts are three blocks.
  b.Load(Level({"ÄÖÜ", "ÄÖÜÄÖÜÄÖÜÄÖÜÄ"}));
  EXPECT_EQ(b.board->AllWordLetters()[0], (std::vector<std::string>{"Ä", "Ö", "Ü"}));
  // 3 + 13 characters make 16 letters and so 5 x 4; counted as UTF-8 bytes they would be 32, more
  // than the 30 that already take 6 x 6.
  EXPECT_EQ(TavloLetterLayout::curHeight, 5);
  EXPECT_EQ(TavloLetterLayout::curWidth, 4);
}

TEST(LayoutGeneration, AcceptedGridsPassCornerIsolationAndAmbiguityRules) {
  Board b;
  b.step = 0;  // the clock stands still: no relaxation is ever reached
  const std::vector<std::vector<std::string>> levels = {
      {"SUN", "RAIN", "SNOW", "WIND"},
      {"APPLE", "PEAR", "PLUM", "FIG", "LIME"},
      {"DOG", "HORSE", "SHEEP", "GOAT", "COW", "DUCK"},
      {"PIANO", "FLUTE", "DRUM", "HARP", "VIOLIN", "CELLO"},
  };
  for (const auto& words : levels) {
    b.Load(Level(words, 30));
    b.board->GenerateLayout();
    ASSERT_FALSE(b.board->lastLayoutReport.usedFallback) << words[0];
    EXPECT_EQ(b.board->lastLayoutReport.candidates, 5);
    EXPECT_FALSE(b.board->SkipFullRatioCheckout || b.board->SkipCheckoutOtherWord);
    const int h = TavloLetterLayout::curHeight, w = TavloLetterLayout::curWidth;
    // The heavier candidates are checked too, not just the one the board takes, so a rule broken
    // by a grid that lost is noticed as well.
    for (const auto& [weight, grid] : b.board->levelLayouts) {
      EXPECT_TRUE(testing::CornersHold(*grid, h, w)) << words[0];
      EXPECT_TRUE(testing::NoIsolatedWord(*grid, h, w, static_cast<int>(words.size()))) << words[0];
      EXPECT_TRUE(testing::NoAmbiguousNeighbour(*grid, h, w)) << words[0];
      EXPECT_EQ(CheckLayoutInvariants(*grid, h, w, b.board->AllWordLetters()), "");
    }
    EXPECT_EQ(LetterGraph::letterMap, b.board->levelLayouts.begin()->second) << "the smallest weight wins";
  }
}

TEST(LayoutGeneration, EqualWeightsAreAllKeptAndTheFirstWins) {
  // Two one-letter words on 4 × 4 that must touch both side columns always weigh the same.
  Board b;
  b.Load(Level({"A", "B"}, 3));
  // Two blocks cannot reach all four corners, so with the corner rule in force no grid could be
  // accepted.
  b.board->SkipFullRatioCheckout = true;
  b.board->GenerateLayout();
  ASSERT_EQ(b.board->levelLayouts.size(), 5u);
  float first = b.board->levelLayouts.begin()->first;
  int i = 0;
  // The layouts are kept by weight, and a further one of equal weight goes in one higher, so it
  // does not replace an earlier one: five equal weights w become w to w + 4. The first keeps the
  // smallest key and is chosen.
  for (const auto& [weight, grid] : b.board->levelLayouts)
    EXPECT_FLOAT_EQ(weight, first + static_cast<float>(i++));
  EXPECT_EQ(LetterGraph::letterMap, b.board->levelLayouts.begin()->second);
}

// Makes each layout twice: through the board with the global Random, and by calling
// GenerateBlockLayout with a stream of the same seed. Grid, attempts, relaxations and number of
// candidates must agree, so an extra random draw or clock reading on one side can show up here.
TEST(LayoutGeneration, TheBoardLaysOutWhatTheGeneratorGivesForTheSameSeedAndClock) {
  struct Case {
    std::vector<std::string> words;
    int order;
    double step;  // ms per clock reading
  } cases[] = {
      {{"PIANO", "FLUTE", "DRUM", "HARP"}, 30, 0},
      {{"SUN", "RAIN", "SNOW", "WIND"}, 5, 1},
      {{"APPLE", "PEAR", "PLUM", "FIG", "LIME"}, 4, 50},
      {{"DOG", "HORSE", "SHEEP", "GOAT", "COW", "DUCK"}, 40, 30},
  };
  const uint64_t seed = testing::TestSeed();
  for (const Case& c : cases) {
    Board b;
    b.step = c.step;
    b.Load(Level(c.words, c.order));
    Random::InitState(seed);
    b.board->GenerateLayout();

    const LayoutRequest request = MakeLayoutRequest(c.words, c.order);
    ASSERT_EQ(request.words, b.board->AllWordLetters());
    LayoutBudget budget;
    // The board reads its clock once before it starts; every later reading is one step further on.
    double elapsed = 0;
    // Each call moves time on by one step, so the first reading is step and the third 3 * step. A
    // reading too many could bring a relaxation at another attempt than on the board.
    budget.elapsedMs = [&elapsed, step = c.step] { return elapsed += step; };
    RandomStream stream(seed);
    const LayoutResult r = GenerateBlockLayout(request, stream, budget);

    ASSERT_EQ(r.rows, TavloLetterLayout::curHeight) << c.words[0];
    ASSERT_EQ(r.columns, TavloLetterLayout::curWidth) << c.words[0];
    EXPECT_EQ(Picture(*LetterGraph::letterMap, r.rows, r.columns), Picture(*r.grid, r.rows, r.columns))
        << c.words[0] << " seed " << seed;
    EXPECT_EQ(b.board->lastLayoutReport.attempts, r.report.attempts) << c.words[0];
    EXPECT_EQ(b.board->SkipFullRatioCheckout, r.skipFullRatio) << c.words[0];
    EXPECT_EQ(b.board->SkipCheckoutOtherWord, r.skipOtherWord) << c.words[0];
    EXPECT_EQ(b.board->levelLayouts.size(), r.candidates.size()) << c.words[0];
  }
}

// Holds the layout worker until the test opens it; opened at the latest when it goes, so a failing test
// never leaves a worker waiting.
struct WorkerGate {
  // The future is taken from the promise, so `open` must be declared before `opened`. The worker's
  // callback holds its own copy of the shared future, not a reference to the gate.
  std::promise<void> open;
  std::shared_future<void> opened = open.get_future().share();
  bool isOpen = false;
  WorkerGate() {
    TavloLetterLayout::layoutOffFrame = true;
    TavloLetterLayout::beforeLayoutWork = [f = opened] { f.wait(); };
  }
  // set_value throws when called twice, and the destructor calls Open again after a test has
  // opened the gate itself; isOpen turns that second call into nothing.
  void Open() {
    if (!isOpen) open.set_value();
    isOpen = true;
  }
  // Releases a waiting worker first, then puts the static switches back for the next test. The
  // tests declare the gate after the board, so it is destroyed first and no worker is still held
  // when the board goes.
  ~WorkerGate() {
    Open();
    TavloLetterLayout::layoutOffFrame = false;
    TavloLetterLayout::beforeLayoutWork = nullptr;
  }
};

int Blocks(const TavloLetterLayout& board) {
  int blocks = 0;
  for (const auto& [w, list] : board.wordLayoutDic) blocks += static_cast<int>(list.size());
  return blocks;
}

// Steps frames until the board has taken its layout over; no sleeping, the worker needs a few milliseconds.
bool StepUntilLaidOut(Board& b) {
  // The bound turns a layout that does not arrive into a false result instead of an endless loop.
  for (int i = 0; i < 1000000 && b.board->LayoutPending(); ++i) b.h.Step();
  return !b.board->LayoutPending();
}

TEST(LayoutGeneration, OffTheFrameTheBlocksComeOnALaterFrameAndAreTheBlocksOfTheSameSeedInTheFrame) {
  const std::vector<std::string> words{"PIANO", "FLUTE", "DRUM", "HARP"};
  const uint64_t seed = testing::TestSeed();
  std::string inFrame;
  {
    // The first board lives in its own scope and leaves just its picture as text, because
    // letterMap and the grid size are static and the second board overwrites them.
    Board b;
    b.step = 0;  // the clock stands still: the board depends on the seed alone
    b.board->currentLevel = Level(words, 30);
    Random::InitState(seed);
    b.board->GameInit();
    ASSERT_FALSE(b.board->LayoutPending()) << "without the switch the layout is made inside the frame";
    inFrame = Picture(*LetterGraph::letterMap, TavloLetterLayout::curHeight, TavloLetterLayout::curWidth);
    EXPECT_EQ(Blocks(*b.board), 18);
  }

  Board b;
  WorkerGate gate;
  b.step = 0;
  b.board->currentLevel = Level(words, 30);
  Random::InitState(seed);
  b.board->GameInit();
  ASSERT_TRUE(b.board->LayoutPending());
  for (int frame = 0; frame < 5; ++frame) b.h.Step();
  EXPECT_TRUE(b.board->LayoutPending()) << "the frames go on while the worker is held";
  EXPECT_EQ(Blocks(*b.board), 0);
  b.board->OnShuffleBtnClick();
  b.board->RandomRevealOneLetter();
  b.board->RandomRevealOneWord();
  EXPECT_EQ(Blocks(*b.board), 0) << "a booster waits for the blocks";
  EXPECT_TRUE(b.board->LayoutPending());

  gate.Open();
  ASSERT_TRUE(StepUntilLaidOut(b));
  EXPECT_EQ(Blocks(*b.board), 18);
  EXPECT_EQ(Picture(*LetterGraph::letterMap, TavloLetterLayout::curHeight, TavloLetterLayout::curWidth),
            inFrame)
      << "seed " << seed;
  for (const auto& [w, list] : b.board->wordLayoutDic)
    for (size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k]->myLetterVertex->belongIndex, w);
      EXPECT_EQ(list[k]->myLetterVertex->wordIndex, static_cast<int>(k));
    }
}

TEST(LayoutGeneration, ANewLevelWhileALayoutIsMadeGetsOnlyItsOwnBlocks) {
  Board b;
  WorkerGate gate;
  b.step = 0;
  b.board->currentLevel = Level({"PIANO", "FLUTE", "DRUM", "HARP"}, 30);
  b.board->GameInit();
  ASSERT_TRUE(b.board->LayoutPending());
  // The first worker is let go before the second level starts, so its 18 blocks may be ready at
  // any moment from here on. They have to be dropped: the new level has 3 + 4 + 4 = 11 letters,
  // and its words end at index 2.
  gate.Open();
  b.board->currentLevel = Level({"SUN", "RAIN", "SNOW"}, 31);
  b.board->GameInit();
  ASSERT_TRUE(StepUntilLaidOut(b));
  EXPECT_EQ(Blocks(*b.board), 11);
  for (int frame = 0; frame < 5; ++frame) b.h.Step();
  EXPECT_EQ(Blocks(*b.board), 11) << "the first level's layout never arrives";
  ASSERT_NE(b.board->wordLayoutDic.Find(2), nullptr);
  EXPECT_EQ(b.board->wordLayoutDic.Find(3), nullptr);
}

// The cells of every block, word by word and letter by letter.
std::vector<std::pair<int, int>> BlockCells(const TavloLetterLayout& board) {
  // Row and column of each letter in a fixed order, so comparing two lists compares every letter's
  // own cell and not merely which cells are in use.
  std::vector<std::pair<int, int>> cells;
  for (const auto& [w, list] : board.wordLayoutDic)
    for (const TavloLetter* block : list)
      cells.emplace_back(block->myLetterVertex->heightIndex, block->myLetterVertex->widthIndex);
  return cells;
}

TEST(LayoutGeneration, AShuffleOffTheFrameMovesTheBlocksOnALaterFrameToTheCellsOfTheSameSeedInTheFrame) {
  const std::vector<std::string> words{"PIANO", "FLUTE", "DRUM", "HARP"};
  const uint64_t seed = testing::TestSeed();
  std::vector<std::pair<int, int>> shuffledInFrame;
  {
    Board b;
    b.step = 0;
    b.board->currentLevel = Level(words, 30);
    Random::InitState(seed);
    b.board->GameInit();
    b.board->Shuffle();
    ASSERT_FALSE(b.board->LayoutPending());
    shuffledInFrame = BlockCells(*b.board);
  }

  Board b;
  b.step = 0;
  b.board->currentLevel = Level(words, 30);
  Random::InitState(seed);
  b.board->GameInit();
  const std::vector<std::pair<int, int>> before = BlockCells(*b.board);
  // The gate comes after GameInit, so the first layout is made inside the frame and the shuffle
  // alone goes to the worker. Both boards thus reach the shuffle with the same blocks and the same
  // random state.
  WorkerGate gate;
  b.board->Shuffle();
  ASSERT_TRUE(b.board->LayoutPending());
  for (int frame = 0; frame < 5; ++frame) b.h.Step();
  EXPECT_EQ(BlockCells(*b.board), before) << "the blocks stay while the worker is held";
  gate.Open();
  ASSERT_TRUE(StepUntilLaidOut(b));
  EXPECT_EQ(BlockCells(*b.board), shuffledInFrame) << "seed " << seed;
  EXPECT_NE(BlockCells(*b.board), before) << "seed " << seed;
  for (const auto& [w, list] : b.board->wordLayoutDic)
    for (size_t k = 0; k < list.size(); ++k) {
      EXPECT_EQ(list[k]->myLetterVertex->belongIndex, w);
      EXPECT_EQ(list[k]->myLetterVertex->wordIndex, static_cast<int>(k));
      EXPECT_EQ(list[k]->myLetterVertex->myTavloLetter.get(), list[k]);
    }
}

TEST(LayoutGeneration, RelaxationsFollowTheClockAndTheLevelNumber) {
  struct Case {
    int order;
    double step;
    bool fullRatio, otherWord;
  } cases[] = {
      {5, 200, true, true},    // early levels lose the corner rules too
      {12, 200, false, true},  // later levels only ever lose the ambiguity rule
  };
  for (const Case& c : cases) {
    Board b;
    b.step = c.step;
    b.Load(Level({"CAT", "ACT", "TAC"}, c.order));
    b.board->GenerateLayout();
    EXPECT_EQ(b.board->SkipFullRatioCheckout, c.fullRatio) << "level " << c.order << " step " << c.step;
    EXPECT_EQ(b.board->SkipCheckoutOtherWord, c.otherWord) << "level " << c.order << " step " << c.step;
    EXPECT_EQ(CheckLayoutInvariants(*LetterGraph::letterMap, TavloLetterLayout::curHeight,
                                    TavloLetterLayout::curWidth, b.board->AllWordLetters()),
              "");
  }
}

TEST(LayoutGeneration, ALevelThatCannotBeLaidOutEndsInTheFallback) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    double step;
    // Words left out of the fallback. 200 letters are 40 words of five, and 156 cells hold 31 of
    // them (155 letters), so 9 are dropped; the 170-letter word is longer than the whole grid,
    // while ZEBRA fits and is kept.
    int dropped;
  } cases[] = {
      {"a word longer than the grid", {std::string(170, 'A'), "CAT"}, 0, 1},
      {"more letters than 13 x 12", WordsWithLetters(200), 0, 9},
      {"only empty words", {"", ""}, 0, 2},
      // One five-letter word on 4 × 4 can never reach all four corners, and level 20 keeps that rule.
      {"corner rule never met", {"ZEBRA"}, 50, 0},
  };
  for (const Case& c : cases) {
    Board b;
    // With step 0 the clock stands still, so the first three cases must reach the fallback without
    // a time limit running out.
    b.step = c.step;
    LogCapture log;
    b.Load(Level(c.words, 20));
    b.board->GenerateLayout();
    const LayoutReport& r = b.board->lastLayoutReport;
    EXPECT_TRUE(r.usedFallback) << c.name;
    EXPECT_TRUE(log.Contains("fallback", LogLevel::Error)) << c.name;
    EXPECT_FALSE(b.board->SkipFullRatioCheckout) << c.name;
    EXPECT_EQ(r.droppedWords, c.dropped) << c.name;
    EXPECT_EQ(CheckLayoutInvariants(*LetterGraph::letterMap, TavloLetterLayout::curHeight,
                                    TavloLetterLayout::curWidth, b.board->AllWordLetters(), true),
              "")
        << c.name;
    EXPECT_LE(TavloLetterLayout::curHeight, 13);
    EXPECT_LE(TavloLetterLayout::curWidth, 12);
  }
}

TEST(LayoutGeneration, EmptyWordsAndSingleWordsDoNotBlockALayout) {
  Board b;
  LogCapture log;
  b.Load(Level({"CAT", "", "DOG", "BIRD"}));
  b.board->GenerateLayout();
  EXPECT_FALSE(b.board->lastLayoutReport.usedFallback);
  EXPECT_EQ(b.board->lastLayoutReport.droppedWords, 1);
  EXPECT_TRUE(log.Contains("word 1 is empty", LogLevel::Warning));
  // A lone word touches nobody; the isolation rule must not reject every shape of it.
  b.Load(Level({"HOUSEBOAT"}));
  LetterMap grid = LetterGraph::GetLetterMap();
  // CalLevelLayout2 makes a single grid, and the isolation rule is then tried on it by itself,
  // outside the whole search.
  ASSERT_TRUE(b.board->CalLevelLayout2(grid));
  EXPECT_TRUE(b.board->CheckoutSingle(grid));
}

TEST(LayoutGeneration, PathStepsStayOnFreeCellsInsideTheUsedArea) {
  Board b;
  b.Load(Level({"CAT"}));  // 4 × 4
  LetterMap grid = LetterGraph::GetLetterMap();
  LetterGrid& g = *grid;
  // From the used area's bottom-right corner only left and up lead somewhere inside it. (A turn may
  // drop an untried direction, so a dead end can be reported early; that only costs a retry.)
  int found = 0;
  for (int i = 0; i < 200; ++i) {
    // Refills the direction list, so each of the 200 calls starts with all four directions open.
    g[3][3].RevertDiretionList();
    int d = b.board->GetNextVertex2(&g[3][3], Random::Range(0, 4));
    EXPECT_TRUE(d == kLeft || d == kUp || d == -1) << d;
    found += d != -1;
  }
  EXPECT_GT(found, 150);
  // Enclosed by letters: no way out, and the tried directions start over.
  g[2][3].Place("X", 0, 0);
  g[3][2].Place("Y", 0, 1);
  g[3][3].containDiretions = {1};
  EXPECT_EQ(b.board->GetNextVertex2(&g[3][3], kRight), -1);
  EXPECT_EQ(g[3][3].containDiretions, (std::vector<int>{0, 1, 2, 3}));
}

TEST(LayoutGeneration, RandomWordSetsAlwaysGiveValidLayouts) {
  const uint64_t seed = testing::TestSeed();
  Board b;
  Random::InitState(seed);
  Debug::SetQuiet(true);
  // The words come from a generator of their own, so drawing them does not disturb the sequence
  // the layouts use, and one seed repeats both.
  std::mt19937_64 words(seed);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> set;
    int count = 1 + static_cast<int>(words() % 8);
    for (int i = 0; i < count; ++i) {
      std::string w;
      int len = 1 + static_cast<int>(words() % 8);
      // Just six different letters, A to F, so words share many of them and ambiguous neighbours
      // are likely. At most 8 words of 8 letters make 64 blocks.
      for (int k = 0; k < len; ++k) w += static_cast<char>('A' + words() % 6);
      set.push_back(w);
    }
    b.Load(Level(set, 1 + static_cast<int>(words() % 40)));
    const int h = TavloLetterLayout::curHeight, w = TavloLetterLayout::curWidth;
    LetterMap grid = LetterGraph::GetLetterMap();
    ASSERT_TRUE(b.board->CalLevelLayout2(grid)) << "seed " << seed << " round " << round;
    ASSERT_EQ(CheckLayoutInvariants(*grid, h, w, b.board->AllWordLetters()), "") << "seed " << seed;
    // Every round lays one grid and checks its invariants; the full search runs in rounds 0, 40,
    // 80 and so on, 50 times in all.
    if (round % 40 != 0) continue;
    // The whole generation, on a clock that moves 1 ms per reading so relaxations happen too.
    b.step = 1;
    b.board->SkipFullRatioCheckout = b.board->SkipCheckoutOtherWord = false;
    b.board->GenerateLayout();
    const LetterGrid& chosen = *LetterGraph::letterMap;
    ASSERT_EQ(CheckLayoutInvariants(chosen, TavloLetterLayout::curHeight, TavloLetterLayout::curWidth,
                                    b.board->AllWordLetters(), b.board->lastLayoutReport.usedFallback),
              "")
        << "seed " << seed << " round " << round;
    // The corners are promised only while their rule is in force: a fallback or a relaxed search
    // may leave them empty.
    if (!b.board->lastLayoutReport.usedFallback && !b.board->SkipFullRatioCheckout) {
      EXPECT_TRUE(testing::CornersHold(chosen, h, w)) << "seed " << seed << " round " << round;
    }
  }
  Debug::SetQuiet(false);
}

}  // namespace
}  // namespace tavlo
