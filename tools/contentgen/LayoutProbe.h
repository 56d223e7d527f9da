// Lays planned levels out with the game's own layout code, so the builder keeps boards the game lays out quickly.
#pragma once

#include <memory>

#include "Levels.h"

namespace tavlo {
class HeadlessEngine;
class TavloLetterLayout;
}  // namespace tavlo

namespace tavlo::contentgen {

// Owns a headless engine with one board. The board's clock counts its own readings instead of time, so
// the answer depends only on the words and the seeds (the same plan gives the same cost): it stands still,
// so the shape checks are never relaxed, and jumps past the give-up time once a layout has run well over
// `limit` attempts, so a hopeless candidate costs no more than a slow one.
class LayoutProbe {
 public:
  explicit LayoutProbe(int limit);
  ~LayoutProbe();
  LayoutProbe(const LayoutProbe&) = delete;
  LayoutProbe& operator=(const LayoutProbe&) = delete;

  // The most grid attempts over `seeds` layouts of `level`, the engine's Random seeded from the level
  // number for each; INT32_MAX when a layout ran past the limit, needed the fallback or dropped a word.
  int Attempts(const PlannedLevel& level, int seeds = 3);

 private:
  std::unique_ptr<HeadlessEngine> engine_;
  TavloLetterLayout* board_ = nullptr;
  long clockReadings_ = 0, clockLimit_ = 0;
};

}  // namespace tavlo::contentgen
