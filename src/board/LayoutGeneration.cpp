// Generating a block layout: word paths on the grid, the shape checks, the spread weight and the fallback.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "board/TavloLetterLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo {

namespace {
bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
void RemoveOne(std::vector<int>& list, int value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}
bool InUsedArea(const LetterVertex* cell) {
  return cell->heightIndex < TavloLetterLayout::curHeight && cell->widthIndex < TavloLetterLayout::curWidth;
}
bool HasFreeCell(const LetterGrid& grid) {
  for (int r = 0; r < TavloLetterLayout::curHeight; ++r)
    for (int c = 0; c < TavloLetterLayout::curWidth; ++c)
      if (grid[r][c].isRechable) return true;
  return false;
}
void FreeCell(LetterVertex* cell) {
  // Backtracking keeps the directions already tried from this cell.
  cell->letter.clear();
  cell->isRechable = true;
  cell->belongIndex = -1;
  cell->wordIndex = 0;
}
}  // namespace

double TavloLetterLayout::NowMs() const {
  if (millisecondClock) return millisecondClock();
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void TavloLetterLayout::Calculation() {
  if (!PlayerPrefs::HasKey("First_Play_Level_1")) {
    GuideLayout();
    return;
  }
  GenerateLayout();
  LayoutAction();
}

void TavloLetterLayout::GenerateLayout(double fullRatioRelaxMs, double otherWordRelaxMs) {
  PrepareWords();
  LayoutReport report;
  const double start = NowMs();
  levelLayouts.clear();

  int letters = 0;
  size_t longest = 0;
  for (const auto& w : wordLetters_) {
    letters += static_cast<int>(w.size());
    longest = std::max(longest, w.size());
  }
  const int area = curHeight * curWidth;
  // Such a level cannot be laid out at any time; trying would only burn the budget.
  const bool impossible = letters > area || static_cast<int>(longest) > area || placeableWords_ == 0;
  if (impossible)
    Debug::LogError("[TavloLetterLayout] level " + std::to_string(LevelOrder()) + ": " + std::to_string(letters) +
                    " letters cannot be laid out on " + std::to_string(curHeight) + " x " +
                    std::to_string(curWidth));

  LetterMap bestRejected;
  int bestRejectedRule = 0;
  bool outOfBudget = impossible;
  for (int candidate = 0; candidate < kLayoutCandidates && !outOfBudget; ++candidate) {
    LetterMap grid = LetterGraph::GetLetterMap();
    bool accepted = false;
    while (!accepted) {
      if (report.attempts >= kMaxLayoutAttempts || NowMs() - start > kGiveUpMs) {
        outOfBudget = true;
        break;
      }
      ++report.attempts;
      LetterGraph::Clear(grid);
      bool placed = CalLevelLayout2(grid);
      double elapsed = NowMs() - start;
      if (LevelOrder() <= kFullRatioRelaxMaxLevel && elapsed > fullRatioRelaxMs) SkipFullRatioCheckout = true;
      if (elapsed > otherWordRelaxMs) SkipCheckoutOtherWord = true;
      if (!placed) continue;
      int failed = FailedRule(grid);
      accepted = failed == 0;
      if (!accepted && failed > bestRejectedRule) {
        // The grid that got furthest through the checks is the fallback's first choice.
        bestRejected = grid;
        bestRejectedRule = failed;
        grid = LetterGraph::GetLetterMap();
      }
    }
    if (!accepted) break;
    float w = CalWeight2(grid);
    while (levelLayouts.count(w)) w += 1.0f;
    levelLayouts[w] = grid;
  }

  report.candidates = static_cast<int>(levelLayouts.size());
  if (!levelLayouts.empty()) {
    if (report.candidates < kLayoutCandidates)
      Debug::LogWarning("[TavloLetterLayout] level " + std::to_string(LevelOrder()) + ": only " +
                        std::to_string(report.candidates) + " of " + std::to_string(kLayoutCandidates) +
                        " layouts within the attempt budget");
    LetterGraph::letterMap = GetProperlyLayout();
  } else {
    report.usedFallback = true;
    Debug::LogError("[TavloLetterLayout] level " + std::to_string(LevelOrder()) + ": no layout passed the checks after " +
                    std::to_string(report.attempts) + " attempts; using the fallback layout");
    int before = curHeight * curWidth;
    LetterGraph::letterMap = FallbackLayout(bestRejected);
    report.grewGrid = curHeight * curWidth != before;
  }
  report.relaxedFullRatio = SkipFullRatioCheckout;
  report.relaxedOtherWord = SkipCheckoutOtherWord;
  for (int w = 0; w < static_cast<int>(wordLetters_.size()); ++w) {
    bool placed = false;
    for (int r = 0; r < curHeight && !placed; ++r)
      for (int c = 0; c < curWidth && !placed; ++c) placed = (*LetterGraph::letterMap)[r][c].belongIndex == w;
    if (!placed) ++report.droppedWords;
  }
  report.elapsedMs = NowMs() - start;
  lastLayoutReport = report;
}

LetterMap TavloLetterLayout::FallbackLayout(LetterMap bestRejected) {
  if (bestRejected) return bestRejected;
  // A serpentine through the used area: consecutive cells of it are neighbours, so each word laid along
  // it keeps its letters adjacent and in order.
  int letters = 0;
  for (const auto& w : wordLetters_) letters += static_cast<int>(w.size());
  while (curHeight * curWidth < letters && (curHeight < MaxHeight || curWidth < MaxWidth)) {
    if (curWidth < MaxWidth && (curWidth < curHeight || curHeight == MaxHeight))
      ++curWidth;
    else
      ++curHeight;
  }
  letterSize = std::min(PanelHeight() / static_cast<float>(curHeight), static_cast<float>(924 / curWidth));
  LetterMap grid = LetterGraph::GetLetterMap();
  std::vector<LetterVertex*> snake;
  for (int r = 0; r < curHeight; ++r)
    for (int i = 0; i < curWidth; ++i) snake.push_back(&(*grid)[r][r % 2 == 0 ? i : curWidth - 1 - i]);
  size_t next = 0;
  for (int w = 0; w < static_cast<int>(wordLetters_.size()); ++w) {
    const auto& word = wordLetters_[static_cast<size_t>(w)];
    if (word.empty()) continue;
    if (next + word.size() > snake.size()) {
      Debug::LogError("[TavloLetterLayout] level " + std::to_string(LevelOrder()) + ": word " + std::to_string(w) +
                      " does not fit on the grid and gets no blocks");
      continue;
    }
    for (size_t k = 0; k < word.size(); ++k) snake[next++]->Place(word[k], w, static_cast<int>(k));
  }
  return grid;
}

bool TavloLetterLayout::CalLevelLayout2(const LetterMap& map) {
  vertexPath.clear();
  LetterGrid& grid = *map;
  const int words = static_cast<int>(wordLetters_.size());
  int failures = 0, restarts = 0;
  long steps = 0;
  int w = 0;
  while (w < words) {
    const auto& letters = wordLetters_[static_cast<size_t>(w)];
    if (letters.empty()) {  // an empty word has no blocks
      ++w;
      continue;
    }
    int d = Random::Range(0, 4);
    if (!HasFreeCell(grid)) {
      ++failures;
    } else {
      int r, c;
      do {
        r = Random::Range(0, curHeight);
        c = Random::Range(0, curWidth);
      } while (!grid[r][c].isRechable);
      vertexPath.clear();
      const int last = static_cast<int>(letters.size()) - 1;
      int k = 0;
      LetterVertex* cell = &grid[r][c];
      while (true) {
        if (++steps > kMaxPathSteps) return false;
        if (k == last) {
          vertexPath.push_back(cell);
          cell->Place(letters[static_cast<size_t>(k)], w, k);
          ++w;
          break;
        }
        int n = GetNextVertex2(cell, d);
        if (n != -1) {
          vertexPath.push_back(cell);
          cell->Place(letters[static_cast<size_t>(k)], w, k);
          cell = cell->OrderReachableVertex[static_cast<size_t>(n)];
          ++k;
          d = n;
        } else {
          if (!vertexPath.empty()) {
            cell = vertexPath.back();
            vertexPath.pop_back();
            FreeCell(cell);
            d = Random::Range(0, 4);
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
      LetterGraph::Clear(map);
      w = 0;
      failures = 0;
      if (++restarts > kMaxRestartsPerGrid) return false;
    }
  }
  return true;
}

int TavloLetterLayout::GetNextVertex2(LetterVertex* cell, int direction) {
  std::vector<int>& L = cell->containDiretions;
  bool anyFree = false;
  for (LetterVertex* n : cell->OrderReachableVertex) anyFree = anyFree || (n && n->isRechable);
  if (!anyFree) return -1;
  const int p = Random::Range(0, 100);
  int b = direction;
  while (true) {
    if (p < 10 && Contains(L, b) && L.size() >= 2) {
      RemoveOne(L, b);
      b = L[static_cast<size_t>(Random::Range(0, static_cast<int>(L.size())))];
      L.push_back(direction);
    }
    if (Contains(L, b)) {
      LetterVertex* next = cell->OrderReachableVertex[static_cast<size_t>(b)];
      if (next && next->isRechable && InUsedArea(next)) {
        RemoveOne(L, b);
        return b;
      }
      RemoveOne(L, b);
    }
    if (L.empty()) break;
    b = L[static_cast<size_t>(Random::Range(0, static_cast<int>(L.size())))];
  }
  cell->RevertDiretionList();
  return -1;
}

bool TavloLetterLayout::CheckoutLayout(const LetterMap& map) { return FailedRule(map) == 0; }

// 0 when the grid is accepted, else the number of the first rule it fails (a higher number got further).
int TavloLetterLayout::FailedRule(const LetterMap& map) {
  const LetterGrid& g = *map;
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
  for (int r = 0; r < curHeight; ++r) {
    for (int c = 0; c < curWidth; ++c) {
      const LetterVertex& x = g[r][c];
      if (!x.occupied()) continue;
      std::vector<const std::string*> own, other;
      for (const LetterVertex* n : x.reachableVertex) {
        if (!n->occupied()) continue;
        if (n->belongIndex == x.belongIndex) {
          if (n->wordIndex == x.wordIndex + 1 || ((x.wordIndex == 1 || x.wordIndex == 2) && n->wordIndex == x.wordIndex - 1))
            own.push_back(&n->letter);
        } else {
          other.push_back(&n->letter);
        }
      }
      for (const std::string* s : own)
        for (const std::string* o : other)
          if (*s == *o) return 6;
    }
  }
  return 0;
}

bool TavloLetterLayout::CheckoutSingle(const LetterMap& map) {
  const LetterGrid& g = *map;
  for (auto& [key, cells] : wordVertextDic) cells.clear();
  for (int r = 0; r < curHeight; ++r)
    for (int c = 0; c < curWidth; ++c)
      if (g[r][c].occupied()) wordVertextDic[g[r][c].belongIndex].push_back(const_cast<LetterVertex*>(&g[r][c]));
  int touching = 0, present = 0;
  for (const auto& [key, cells] : wordVertextDic) {
    if (cells.empty()) continue;
    ++present;
    bool touches = false;
    for (const LetterVertex* cell : cells)
      for (const LetterVertex* n : cell->reachableVertex) touches = touches || (n->occupied() && n->belongIndex != key);
    if (touches) ++touching;
  }
  // A lone word has nothing to touch; requiring it would reject every layout of a one-word level.
  if (present <= 1) return true;
  return touching >= placeableWords_;
}

float TavloLetterLayout::CalWeight2(const LetterMap& map) {
  const LetterGrid& g = *map;
  const int rowBands = curHeight >= 9 ? 3 : 2;
  const int columnBands = curWidth >= 9 ? 3 : 2;
  const int h = curHeight / rowBands, v = curWidth / columnBands;
  std::vector<float> densities;
  for (int cb = 0; cb < columnBands; ++cb) {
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

LetterMap TavloLetterLayout::GetProperlyLayout() {
  return levelLayouts.empty() ? nullptr : levelLayouts.begin()->second;
}

}  // namespace tavlo
