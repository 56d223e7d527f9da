// Lays planned levels out with the game's own layout code, so the builder keeps boards the game lays out
// quickly.
#include "LayoutProbe.h"

#include <algorithm>
#include <climits>

#include "board/LayoutGenerator.h"
#include "content/LevelData.h"
#include "platform/core/Random.h"

namespace tavlo::contentgen {

// Past this many grids a layout of the candidate has certainly cost more than `limit`.
LayoutProbe::LayoutProbe(int limit) : maxAttempts_(4 * std::max(1, limit) + 7) {}

int LayoutProbe::Attempts(const PlannedLevel& level, int seeds) const {
  // The level goes through the game's own level reader, so the words are split as the game splits them.
  WordLevelList parsed;
  if (!LevelData::ParseNormalLevels(NormalLevelText({level}), parsed) || parsed.size() != 1) return INT32_MAX;
  const LayoutRequest request = MakeLayoutRequest(parsed[0]->LevelWords(), level.order);
  LayoutBudget budget;
  budget.maxAttempts = maxAttempts_;
  int most = 0;
  for (int k = 0; k < seeds && most != INT32_MAX; ++k) {
    RandomStream random(static_cast<uint64_t>(level.order) * 7919u + static_cast<uint64_t>(k));
    const LayoutResult r = GenerateBlockLayout(request, random, budget);
    const bool stopped = r.outOfBudget || r.report.usedFallback || r.report.droppedWords > 0;
    most = stopped ? INT32_MAX : std::max(most, r.report.attempts);
  }
  return most;
}

}  // namespace tavlo::contentgen
