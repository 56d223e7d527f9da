// Block layout generation with everything it depends on passed in: words, level, random stream, budget.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/LetterVertex.h"

namespace tavlo {

class RandomStream;

// How the last generation went, for the level checker, the benchmark and the log.
struct LayoutReport {
  int candidates = 0;  // accepted grids (five unless the attempt budget ran out)
  int attempts = 0;    // grids built and checked
  bool relaxedFullRatio = false;
  bool relaxedOtherWord = false;
  bool usedFallback = false;  // no grid passed the checks; the fallback layout was used
  bool grewGrid = false;      // the fallback needed a larger used area than the letter count gives
  int droppedWords = 0;       // words with no blocks (empty, or beyond the 13 × 12 grid)
  double elapsedMs = 0;
};

// Grids accepted per level before the best-weighted one is kept.
constexpr int kLayoutCandidates = 5;

// The used area (rows, columns) for `letters` blocks: from the square root, grown until the area
// exceeds the letter count by a tenth (a fifth above 49 letters), within 4..13 × 4..12.
std::pair<int, int> LayoutGridSize(int letters, int offset = 0);

// When the shape checks are relaxed and when generation gives up. The caller maps its own clock onto
// `elapsedMs`; with no clock, time stands still, so only `maxAttempts` ends a hopeless level.
struct LayoutBudget {
  // The relaxation times at level start; the shuffle uses shorter ones.
  static constexpr double kFullRatioRelaxMs = 150;
  static constexpr double kOtherWordRelaxMs = 500;
  // Levels up to this number may drop the corner, isolation and ambiguity rules.
  static constexpr int kFullRatioRelaxMaxLevel = 9;

  // Milliseconds since the generation began; read at each grid's start and end and once at the end.
  std::function<double()> elapsedMs;
  double fullRatioRelaxMs = kFullRatioRelaxMs;  // early levels drop the corner, isolation and ambiguity rules
  double otherWordRelaxMs = kOtherWordRelaxMs;  // every level drops the ambiguity rule
  double giveUpMs = 1500;                       // well after both relaxations: generation stops
  int maxAttempts =
      200000;  // grids over all five candidates, while the clock stands still (or there is none)
};

struct LayoutRequest {
  std::vector<std::vector<std::string>> words;  // the letters of each answer word, in level order
  int levelOrder = 0;
  int rows = 0, columns = 0;  // the used area
  // Relaxations already in force (a shuffle keeps those of its level's start).
  bool skipFullRatio = false;
  bool skipOtherWord = false;
};

// The request for a level's answer words as the game reads them: each split into its letters, the used
// area from the letter count, nothing relaxed yet.
LayoutRequest MakeLayoutRequest(const std::vector<std::string>& words, int levelOrder, int offset = 0);

struct LayoutResult {
  LetterMap grid;             // the chosen layout (the fallback when nothing passed)
  int rows = 0, columns = 0;  // the used area; larger than requested only when the fallback grew it
  std::map<float, LetterMap> candidates;  // the accepted grids by weight
  bool skipFullRatio = false;             // relaxations in force at the end
  bool skipOtherWord = false;
  bool impossible = false;         // more letters than cells, or no word to lay out: nothing was tried
  bool outOfBudget = false;        // attempts or time ran out before five grids were accepted
  bool serpentine = false;         // the fallback laid the words along a serpentine (no rejected grid to use)
  std::vector<int> unplacedWords;  // non-empty words the fallback could not fit on the grid
  LayoutReport report;
};

// Lays the words of one level out: five grids that pass the shape checks, the most even one chosen, or
// the fallback. Every random draw comes from `random`, in the order the game has always drawn them,
// so a seed gives the same board here as in the game. Reads nothing else.
LayoutResult GenerateBlockLayout(const LayoutRequest& request, RandomStream& random,
                                 const LayoutBudget& budget);

// The steps of the generation on one request, for the board's own operations of the same names.
class LayoutGenerator {
 public:
  // Budgets that keep a level which can never be laid out from stalling the game.
  static constexpr int kMaxRestartsPerGrid = 40;  // whole-grid restarts inside one CalLevelLayout2
  static constexpr long kMaxPathSteps = 200000;   // path steps inside one CalLevelLayout2

  LayoutGenerator(const LayoutRequest& request, RandomStream& random);

  LayoutResult Generate(const LayoutBudget& budget);
  // Lays every word into the cleared `map`; false when the restart or step budget ran out.
  bool CalLevelLayout2(const LetterMap& map);
  int GetNextVertex2(LetterVertex* cell, int direction);
  bool CheckoutLayout(const LetterMap& map);
  bool CheckoutSingle(const LetterMap& map);
  float CalWeight2(const LetterMap& map) const;
  // 0 when the grid is accepted, else the number of the first rule it fails (a higher number got further).
  int FailedRule(const LetterMap& map);

  bool SkipFullRatioCheckout = false;
  bool SkipCheckoutOtherWord = false;

 private:
  LetterMap FallbackLayout(LetterMap bestRejected, LayoutResult& result);

  const std::vector<std::vector<std::string>>& words_;
  const int levelOrder_;
  int rows_, columns_;
  RandomStream& random_;
  int placeableWords_ = 0;                // non-empty words
  std::vector<LetterVertex*> vertexPath;  // a stack: back() is the top
  std::map<int, std::vector<LetterVertex*>> wordVertextDic;
};

}  // namespace tavlo
