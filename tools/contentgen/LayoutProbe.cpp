// Lays planned levels out with the game's own layout code, so the builder keeps boards the game lays out quickly.
#include "LayoutProbe.h"

#include <algorithm>
#include <climits>

#include "board/TavloLetterLayout.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

namespace tavlo::contentgen {

LayoutProbe::LayoutProbe(int limit) : engine_(std::make_unique<HeadlessEngine>()) {
  board_ = SceneObject::Create("ContentgenBoard")->AddComponent<TavloLetterLayout>();
  // The generation reads the clock about twice an attempt.
  clockLimit_ = 2L * 4 * std::max(1, limit) + 16;
  board_->millisecondClock = [this] {
    return ++clockReadings_ > clockLimit_ ? 10.0 * TavloLetterLayout::kGiveUpMs : 0.0;
  };
}

LayoutProbe::~LayoutProbe() = default;

int LayoutProbe::Attempts(const PlannedLevel& level, int seeds) {
  WordLevelList parsed;
  if (!LevelData::ParseNormalLevels(NormalLevelText({level}), parsed) || parsed.size() != 1) return INT32_MAX;
  parsed[0]->order = level.order;
  // Slow levels log warnings that say nothing new here; the caller reports what it rejects.
  Debug::SetQuiet(true);
  int most = 0;
  for (int k = 0; k < seeds && most != INT32_MAX; ++k) {
    Random::InitState(static_cast<uint64_t>(level.order) * 7919u + static_cast<uint64_t>(k));
    board_->currentLevel = parsed[0];
    board_->SkipFullRatioCheckout = board_->SkipCheckoutOtherWord = false;
    board_->CalLetterSize();
    clockReadings_ = 0;
    board_->GenerateLayout();
    const LayoutReport& r = board_->lastLayoutReport;
    const bool stopped = clockReadings_ > clockLimit_ || r.usedFallback || r.droppedWords > 0;
    most = stopped ? INT32_MAX : std::max(most, r.attempts);
  }
  Debug::SetQuiet(false);
  return most;
}

}  // namespace tavlo::contentgen
