// Generating a block layout: word paths on the grid, the shape checks, the spread weight and the fallback.
#include "board/LayoutGenerator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/WordLetters.h"
#include "platform/core/Random.h"

namespace tavlo {

namespace {
// Fills grids with words as random paths, discards those that fail the shape checks and returns
// the one whose letters are spread most evenly. Generate drives the work: CalLevelLayout2 fills a
// cleared grid, taking each step from GetNextVertex2, FailedRule judges it, CalWeight2 ranks it,
// and FallbackLayout answers when no grid was accepted. Untried directions live in the cells
// themselves, so a grid has to be cleared before it is reused. All draws come from one stream, so
// adding, dropping or reordering one changes the board a seed gives.
int OccupiedCells(const LetterGrid& grid, int rows, int columns) {
  int occupied = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) occupied += grid[r][c].occupied() ? 1 : 0;
  return occupied;
}
// Generation only ever places letters and tries directions inside the used area, so freeing that area
// gives the same grid as reverting all 156 cells, at a fraction of the cost on the small boards.
void ClearUsedArea(LetterGrid& grid, int rows, int columns) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      LetterVertex& cell = grid[r][c];
      cell.letter.clear();
      cell.isRechable = true;
      cell.belongIndex = -1;
      cell.wordIndex = 0;
      cell.RevertDiretionList();
    }
  }
}
void FreeCell(LetterVertex* cell) {
  // Backtracking keeps the directions already tried from this cell.
  cell->letter.clear();
  cell->isRechable = true;
  cell->belongIndex = -1;
  cell->wordIndex = 0;
}
}  // namespace

// Grows the sides in turn, keeping rows close to columns + offset. 20 letters need more than 22
// cells: 4 × 4, 5 × 4, then 5 × 5 stops. The final clamp can leave fewer cells than letters, which
// Generate reports as impossible.
std::pair<int, int> LayoutGridSize(int letters, int offset) {
  const float f = letters <= 49 ? 1.1f : 1.2f;
  int rows = static_cast<int>(std::lround(std::sqrt(static_cast<double>(letters))));
  int columns = rows - offset;
  while (static_cast<float>(rows * columns) <= f * static_cast<float>(letters)) {
    if (rows > columns + offset)
      columns += 1;
    else
      rows += 1;
  }
  return {std::clamp(rows, 4, LetterGrid::kRows), std::clamp(columns, 4, LetterGrid::kColumns)};
}

LayoutRequest MakeLayoutRequest(const std::vector<std::string>& words, int levelOrder, int offset) {
  LayoutRequest request;
  request.levelOrder = levelOrder;
  int letters = 0;
  for (const std::string& word : words) {
    // Blocks are counted after the split, because word.size() would count bytes.
    request.words.push_back(SplitWordLetters(word));
    letters += static_cast<int>(request.words.back().size());
  }
  std::tie(request.rows, request.columns) = LayoutGridSize(letters, offset);
  return request;
}

LayoutResult GenerateBlockLayout(const LayoutRequest& request, RandomStream& random,
                                 const LayoutBudget& budget) {
  return LayoutGenerator(request, random).Generate(budget);
}

// words_ refers to the request's own list, so the request must outlive the generator.
LayoutGenerator::LayoutGenerator(const LayoutRequest& request, RandomStream& random)
    : SkipFullRatioCheckout(request.skipFullRatio),
      SkipCheckoutOtherWord(request.skipOtherWord),
      words_(request.words),
      levelOrder_(request.levelOrder),
      rows_(request.rows),
      columns_(request.columns),
      random_(random) {
  for (const auto& w : words_) placeableWords_ += w.empty() ? 0 : 1;
  for (int i = 0; i < 20; ++i) wordVertextDic[i];
}

LayoutResult LayoutGenerator::Generate(const LayoutBudget& budget) {
  auto elapsed = [&budget] { return budget.elapsedMs ? budget.elapsedMs() : 0.0; };
  LayoutResult result;
  LayoutReport& report = result.report;
  std::map<float, LetterMap>& levelLayouts = result.candidates;

  int letters = 0;
  size_t longest = 0;
  for (const auto& w : words_) {
    letters += static_cast<int>(w.size());
    longest = std::max(longest, w.size());
  }
  const int area = rows_ * columns_;
  // Such a level cannot be laid out at any time; trying would only burn the budget.
  result.impossible = letters > area || static_cast<int>(longest) > area || placeableWords_ == 0;

  LetterMap bestRejected;
  int bestRejectedRule = 0;
  bool outOfBudget = result.impossible;
  std::optional<double> startMs;  // the first reading: a clock still there has stood still
  for (int candidate = 0; candidate < kLayoutCandidates && !outOfBudget; ++candidate) {
    // Accepted grids stay in the candidates map by shared pointer, so every candidate needs a grid
    // of its own.
    LetterMap grid = LetterGraph::GetLetterMap();
    bool fresh = true;  // a new grid is already clear
    bool accepted = false;
    while (!accepted) {
      const double now = elapsed();
      if (!startMs) startMs = now;
      // The attempt limit stands in for a clock that stands still. A running clock ends the generation
      // by its relaxations and its give-up time, however fast the grids come.
      const bool clockStandsStill = now <= *startMs;
      if ((report.attempts >= budget.maxAttempts && clockStandsStill) || now > budget.giveUpMs) {
        outOfBudget = true;
        break;
      }
      ++report.attempts;
      if (!fresh) ClearUsedArea(*grid, rows_, columns_);
      fresh = false;
      bool placed = CalLevelLayout2(grid);
      const double ms = elapsed();
      // Both relaxations are set before the grid just built is judged, so they already apply to
      // it, and they stay on for all later candidates.
      if (levelOrder_ <= LayoutBudget::kFullRatioRelaxMaxLevel && ms > budget.fullRatioRelaxMs)
        SkipFullRatioCheckout = true;
      if (ms > budget.otherWordRelaxMs) SkipCheckoutOtherWord = true;
      // An unfinished grid is never kept as bestRejected; it is cleared and filled again on the
      // next pass.
      if (!placed) continue;
      int failed = FailedRule(grid);
      accepted = failed == 0;
      // The strict comparison keeps the first grid among equals: a grid failing rule 6 replaces
      // one failing rule 3, but a second failure at rule 6 changes nothing.
      if (!accepted && failed > bestRejectedRule) {
        // The grid that got furthest through the checks is the fallback's first choice.
        bestRejected = grid;
        bestRejectedRule = failed;
        // bestRejected now shares the old grid, and clearing that for the next attempt would wipe
        // the fallback.
        grid = LetterGraph::GetLetterMap();
        fresh = true;
      }
    }
    if (!accepted) break;
    // A weight already taken is raised by 1 until its key is free, since the assignment would
    // otherwise replace the earlier grid: 0.02 twice is stored as 0.02 and 1.02.
    float w = CalWeight2(grid);
    while (levelLayouts.count(w)) w += 1.0f;
    levelLayouts[w] = grid;
  }
  // An impossible request sets the local flag only to skip the loop, so it is not reported as a
  // spent budget.
  result.outOfBudget = outOfBudget && !result.impossible;

  report.candidates = static_cast<int>(levelLayouts.size());
  if (!levelLayouts.empty()) {
    // The smallest weight; among equal ones the first generated, since later ones were pushed up.
    result.grid = levelLayouts.begin()->second;
  } else {
    report.usedFallback = true;
    // This may enlarge rows_ and columns_, so it has to run before they are compared with the old
    // area and copied to the result.
    result.grid = FallbackLayout(bestRejected, result);
    report.grewGrid = rows_ * columns_ != area;
  }
  result.rows = rows_;
  result.columns = columns_;
  result.skipFullRatio = report.relaxedFullRatio = SkipFullRatioCheckout;
  result.skipOtherWord = report.relaxedOtherWord = SkipCheckoutOtherWord;
  for (int w = 0; w < static_cast<int>(words_.size()); ++w) {
    bool placed = false;
    for (int r = 0; r < rows_ && !placed; ++r)
      for (int c = 0; c < columns_ && !placed; ++c) placed = (*result.grid)[r][c].belongIndex == w;
    if (!placed) ++report.droppedWords;
  }
  report.elapsedMs = elapsed();
  return result;
}

LetterMap LayoutGenerator::FallbackLayout(LetterMap bestRejected, LayoutResult& result) {
  if (bestRejected) return bestRejected;
  // A serpentine through the used area: consecutive cells of it are neighbours, so each word laid along
  // it keeps its letters adjacent and in order.
  int letters = 0;
  for (const auto& w : words_) letters += static_cast<int>(w.size());
  // Grows the shorter side until the letters fit or the grid is at full size: 20 letters on 4 × 4
  // give 5 rows by 4 columns.
  while (rows_ * columns_ < letters && (rows_ < LetterGrid::kRows || columns_ < LetterGrid::kColumns)) {
    if (columns_ < LetterGrid::kColumns && (columns_ < rows_ || rows_ == LetterGrid::kRows))
      ++columns_;
    else
      ++rows_;
  }
  LetterMap grid = LetterGraph::GetLetterMap();
  std::vector<LetterVertex*> snake;
  // Odd rows run right to left, so the last cell of a row lies directly above the first cell of
  // the next.
  for (int r = 0; r < rows_; ++r)
    for (int i = 0; i < columns_; ++i) snake.push_back(&(*grid)[r][r % 2 == 0 ? i : columns_ - 1 - i]);
  size_t next = 0;
  for (int w = 0; w < static_cast<int>(words_.size()); ++w) {
    const auto& word = words_[static_cast<size_t>(w)];
    if (word.empty()) continue;
    // A word that does not fit is skipped whole and next stays put, so a shorter word after it can
    // still use the remaining cells.
    if (next + word.size() > snake.size()) {
      result.unplacedWords.push_back(w);
      continue;
    }
    for (size_t k = 0; k < word.size(); ++k) snake[next++]->Place(word[k], w, static_cast<int>(k));
  }
  result.serpentine = true;
  return grid;
}

// Lays each word from a random free cell, stepping back through vertexPath at dead ends. A word
// whose start cell fails is retried from a new one, and the 11th failure on a grid restarts from
// the first word. After a false return the map may still hold some words.
bool LayoutGenerator::CalLevelLayout2(const LetterMap& map) {
  vertexPath.clear();
  LetterGrid& grid = *map;
  const int words = static_cast<int>(words_.size());
  int failures = 0, restarts = 0;
  long steps = 0;
  int w = 0;
  const int area = rows_ * columns_;
  int occupied = OccupiedCells(grid, rows_, columns_);
  while (w < words) {
    const auto& letters = words_[static_cast<size_t>(w)];
    if (letters.empty()) {  // an empty word has no blocks
      ++w;
      continue;
    }
    int d = random_.Range(0, 4);
    // With no free cell left, the search for a start cell below would never end.
    if (occupied >= area) {
      ++failures;
    } else {
      int r, c;
      do {
        r = random_.Range(0, rows_);
        c = random_.Range(0, columns_);
      } while (!grid[r][c].isRechable);
      // The stack covers the current word only; words already laid are undone by a restart, not by
      // backtracking.
      vertexPath.clear();
      const int last = static_cast<int>(letters.size()) - 1;
      int k = 0;
      LetterVertex* cell = &grid[r][c];
      while (true) {
        // The count runs on across words and restarts, so it also bounds a single word that keeps
        // backtracking.
        if (++steps > kMaxPathSteps) return false;
        // The last letter needs no onward step, so a one-letter word simply takes its start cell.
        if (k == last) {
          vertexPath.push_back(cell);
          cell->Place(letters[static_cast<size_t>(k)], w, k);
          ++occupied;
          ++w;
          break;
        }
        // The cell is filled only once a way onward is known; at a dead end it is still free and
        // there is nothing to undo in it.
        int n = GetNextVertex2(cell, d);
        if (n != -1) {
          vertexPath.push_back(cell);
          cell->Place(letters[static_cast<size_t>(k)], w, k);
          ++occupied;
          cell = cell->OrderReachableVertex[static_cast<size_t>(n)];
          ++k;
          d = n;
        } else {
          // Steps back one letter: stuck at k = 2, the cell holding letter 1 is freed and k
          // becomes 1. Stuck at k = 0, the stack is empty, k drops to -1 and the start cell has
          // failed.
          if (!vertexPath.empty()) {
            cell = vertexPath.back();
            vertexPath.pop_back();
            FreeCell(cell);
            --occupied;
            d = random_.Range(0, 4);
          }
          --k;
          if (k < 0) {
            ++failures;
            break;
          }
        }
      }
    }
    if (failures >= 11) {
      ClearUsedArea(grid, rows_, columns_);
      occupied = 0;
      w = 0;
      failures = 0;
      if (++restarts > kMaxRestartsPerGrid) return false;
    }
  }
  return true;
}

// Tries the given direction first, then random ones from the cell's remaining list, and returns
// the number of one leading to a free cell of the used area, or -1.
int LayoutGenerator::GetNextVertex2(LetterVertex* cell, int direction) {
  DirectionList& L = cell->containDiretions;
  bool anyFree = false;
  for (LetterVertex* n : cell->OrderReachableVertex) anyFree = anyFree || (n && n->isRechable);
  // Leaves before the draw below, so a cell with no free neighbour uses nothing from the stream.
  if (!anyFree) return -1;
  const int p = random_.Range(0, 100);
  int b = direction;
  while (true) {
    // In about one call in ten the path is made to turn. On the first pass direction 0 with {0, 1,
    // 2, 3} becomes {1, 2, 3, 0}, and b is one of 1, 2 and 3. At least two entries are needed, or
    // the pick would find an empty list.
    if (p < 10 && L.contains(b) && L.size() >= 2) {
      L.remove(b);
      b = L[random_.Range(0, L.size())];
      L.push_back(direction);
    }
    if (L.contains(b)) {
      LetterVertex* next = cell->OrderReachableVertex[static_cast<size_t>(b)];
      // Links reach across the full 13 × 12 grid, so the lower and right edges of a smaller used
      // area must be tested here.
      if (next && next->isRechable && next->heightIndex < rows_ && next->widthIndex < columns_) {
        // Using up the direction makes the path try another one if it backtracks to this cell.
        L.remove(b);
        return b;
      }
      L.remove(b);
    }
    if (L.empty()) break;
    b = L[random_.Range(0, L.size())];
  }
  // The full list lets another route enter this cell later and try every direction afresh.
  cell->RevertDiretionList();
  return -1;
}

bool LayoutGenerator::CheckoutLayout(const LetterMap& map) { return FailedRule(map) == 0; }

// Rules run in ascending order, which makes the returned number a measure of progress. Rule 1, a
// letter in both outer columns, holds even when relaxed; SkipFullRatioCheckout drops all the later
// rules, SkipCheckoutOtherWord only the last.
int LayoutGenerator::FailedRule(const LetterMap& map) {
  const LetterGrid& g = *map;
  const int curHeight = rows_, curWidth = columns_;
  bool left = false, right = false;
  for (int r = 0; r < curHeight; ++r) {
    left = left || g[r][0].occupied();
    right = right || g[r][curWidth - 1].occupied();
  }
  if (!left || !right) return 1;
  if (SkipFullRatioCheckout) return 0;
  if (!g[0][0].occupied() || !g[0][curWidth - 1].occupied() || !g[curHeight - 1][0].occupied() ||
      !g[curHeight - 1][curWidth - 1].occupied())
    return 3;
  if (!CheckoutSingle(map)) return 4;
  if (SkipCheckoutOtherWord) return 0;
  // Rule 6 rejects a cell whose next letter also appears beside it in another word: a C with its
  // own A on one side and a different word's A on another. Cells at positions 1 and 2 compare
  // their previous letter too.
  for (int r = 0; r < curHeight; ++r) {
    for (int c = 0; c < curWidth; ++c) {
      const LetterVertex& x = g[r][c];
      if (!x.occupied()) continue;
      // At most four neighbours: the letters fit on the stack, checked for every cell of every attempt.
      const std::string* own[4];
      const std::string* other[4];
      int owns = 0, others = 0;
      for (const LetterVertex* n : x.reachableVertex) {
        if (!n->occupied()) continue;
        if (n->belongIndex == x.belongIndex) {
          if (n->wordIndex == x.wordIndex + 1 ||
              ((x.wordIndex == 1 || x.wordIndex == 2) && n->wordIndex == x.wordIndex - 1))
            own[owns++] = &n->letter;
        } else {
          other[others++] = &n->letter;
        }
      }
      for (int i = 0; i < owns; ++i)
        for (int j = 0; j < others; ++j)
          if (*own[i] == *other[j]) return 6;
    }
  }
  return 0;
}

bool LayoutGenerator::CheckoutSingle(const LetterMap& map) {
  const LetterGrid& g = *map;
  // The lists still point into the grid checked before, so they are emptied first; the keys stay,
  // and empty lists are skipped below.
  for (auto& [key, cells] : wordVertextDic) cells.clear();
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c)
      if (g[r][c].occupied())
        wordVertextDic[g[r][c].belongIndex].push_back(const_cast<LetterVertex*>(&g[r][c]));
  int touching = 0, present = 0;
  for (const auto& [key, cells] : wordVertextDic) {
    if (cells.empty()) continue;
    ++present;
    bool touches = false;
    for (const LetterVertex* cell : cells)
      for (const LetterVertex* n : cell->reachableVertex)
        touches = touches || (n->occupied() && n->belongIndex != key);
    if (touches) ++touching;
  }
  // A lone word has nothing to touch; requiring it would reject every layout of a one-word level.
  if (present <= 1) return true;
  // Compared with all non-empty words, so a word absent from the grid fails the check as well.
  return touching >= placeableWords_;
}

// Returns the variance of letter density over 2 or 3 bands each way; lower means more even.
// Densities 1, 0.5, 1 and 0.5 have mean 0.75 and weight 0.0625.
float LayoutGenerator::CalWeight2(const LetterMap& map) const {
  const LetterGrid& g = *map;
  const int curHeight = rows_, curWidth = columns_;
  const int rowBands = curHeight >= 9 ? 3 : 2;
  const int columnBands = curWidth >= 9 ? 3 : 2;
  const int h = curHeight / rowBands, v = curWidth / columnBands;
  std::vector<float> densities;
  for (int cb = 0; cb < columnBands; ++cb) {
    // The last band takes the remainder: 10 columns in 3 bands split into 0–2, 3–5 and 6–9.
    int c0 = cb * v, c1 = cb == columnBands - 1 ? curWidth : c0 + v;
    for (int rb = 0; rb < rowBands; ++rb) {
      int r0 = rb * h, r1 = rb == rowBands - 1 ? curHeight : r0 + h;
      int count = 0;
      for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) count += g[r][c].occupied() ? 1 : 0;
      densities.push_back(static_cast<float>(count) / static_cast<float>(h * v));
    }
  }
  float mean = 0;
  for (float d : densities) mean += d;
  mean /= static_cast<float>(densities.size());
  float variance = 0;
  for (float d : densities) variance += (d - mean) * (d - mean);
  return variance / static_cast<float>(densities.size());
}

}  // namespace tavlo
