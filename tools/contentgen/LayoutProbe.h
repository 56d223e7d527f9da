// Lays planned levels out with the game's own layout code, so the builder keeps boards the game lays out
// quickly.
#pragma once

#include "Levels.h"

namespace tavlo::contentgen {

// Runs the game's layout generator directly, with no clock: time stands still, so the shape checks are
// never relaxed and the answer depends only on the words and the seeds (the same plan gives the same
// cost), and an attempt budget a little over four times `limit` stops a hopeless candidate early.
class LayoutProbe {
 public:
  explicit LayoutProbe(int limit);

  // The most grid attempts over `seeds` layouts of `level`, each drawing from a generator seeded from
  // the level number; INT32_MAX when a layout ran out of attempts, needed the fallback or dropped a word.
  int Attempts(const PlannedLevel& level, int seeds = 3) const;

 private:
  int maxAttempts_ = 0;
};

}  // namespace tavlo::contentgen
