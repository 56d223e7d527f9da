// The board's side of layout generation: runs the generator on the board's level, clock and the global
// random generator, logs what went wrong and takes the result over.
#include <algorithm>
#include <chrono>

#include "board/TavloLetterLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo {

void TavloLetterLayout::Calculation() {
  if (!PlayerPrefs::HasKey("First_Play_Level_1")) {
    GuideLayout();
    return;
  }
  GenerateLayout();
  LayoutAction();
}

LayoutRequest TavloLetterLayout::Request() const {
  return {wordLetters_, LevelOrder(), curHeight, curWidth, SkipFullRatioCheckout, SkipCheckoutOtherWord};
}

LayoutBudget TavloLetterLayout::Budget(double fullRatioRelaxMs, double otherWordRelaxMs) const {
  LayoutBudget budget;
  // Copied: the budget may be read on the layout worker while a test replaces the board's clock.
  std::function<double()> clock = millisecondClock;
  auto now = [clock] {
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
  };
  const double start = now();
  budget.elapsedMs = [now, start] { return now() - start; };
  budget.fullRatioRelaxMs = fullRatioRelaxMs;
  budget.otherWordRelaxMs = otherWordRelaxMs;
  return budget;
}

void TavloLetterLayout::GenerateLayout(double fullRatioRelaxMs, double otherWordRelaxMs) {
  PrepareWords();
  const LayoutRequest request = Request();
  TakeLayoutResult(
      GenerateBlockLayout(request, Random::Stream(), Budget(fullRatioRelaxMs, otherWordRelaxMs)));
}

bool TavloLetterLayout::StartLayoutOffFrame(OffFrameLayout use, double fullRatioRelaxMs,
                                            double otherWordRelaxMs) {
  // The first level's fixed layout costs nothing, and a board that gets no frames could never take a
  // layout over.
  if (!layoutOffFrame || !PlayerPrefs::HasKey("First_Play_Level_1") || !gameObject ||
      !gameObject->activeInHierarchy())
    return false;
  PrepareWords();
  // The worker draws the draws this frame would have drawn; the frames go on from 2^128 draws later.
  RandomStream random = Random::Stream();
  Random::Stream().Jump();
  offFrameUse_ = use;
  layoutJob_ = std::make_unique<LayoutJob>(Request(), random, Budget(fullRatioRelaxMs, otherWordRelaxMs),
                                           beforeLayoutWork);
  return true;
}

void TavloLetterLayout::Update() {
  if (layoutJob_ && layoutJob_->done()) FinishLayoutOffFrame();
}

void TavloLetterLayout::FinishLayoutOffFrame() {
  std::unique_ptr<LayoutJob> job = std::move(layoutJob_);
  TakeLayoutResult(job->Take());
  if (offFrameUse_ == OffFrameLayout::Shuffle) {
    MoveBlocksToShuffledLayout();
    return;
  }
  LayoutAction();
  StartEntryAnimation();
  AfterAnim();
  PlaceRewardLetters();
}

void TavloLetterLayout::TakeLayoutResult(const LayoutResult& result) {
  const LayoutReport& report = result.report;

  const std::string level = "[TavloLetterLayout] level " + std::to_string(LevelOrder()) + ": ";
  if (result.impossible) {
    int letters = 0;
    for (const auto& w : wordLetters_) letters += static_cast<int>(w.size());
    Debug::LogError(level + std::to_string(letters) + " letters cannot be laid out on " +
                    std::to_string(curHeight) + " x " + std::to_string(curWidth));
  }
  if (!report.usedFallback && report.candidates < 5)
    Debug::LogWarning(level + "only " + std::to_string(report.candidates) + " of " +
                      std::to_string(kLayoutCandidates) + " layouts within the attempt budget");
  if (report.usedFallback) {
    Debug::LogError(level + "no layout passed the checks after " + std::to_string(report.attempts) +
                    " attempts; using the fallback layout");
    for (int w : result.unplacedWords)
      Debug::LogError(level + "word " + std::to_string(w) + " does not fit on the grid and gets no blocks");
  }

  levelLayouts = result.candidates;
  SkipFullRatioCheckout = result.skipFullRatio;
  SkipCheckoutOtherWord = result.skipOtherWord;
  curHeight = result.rows;
  curWidth = result.columns;
  // The serpentine may have grown the grid; its blocks are sized for the grid it used.
  if (result.serpentine) FitLetterSizeToGrid();
  LetterGraph::letterMap = result.grid;
  lastLayoutReport = report;
}

bool TavloLetterLayout::CalLevelLayout2(const LetterMap& map) {
  const LayoutRequest request = Request();
  return LayoutGenerator(request, Random::Stream()).CalLevelLayout2(map);
}

int TavloLetterLayout::GetNextVertex2(LetterVertex* cell, int direction) {
  const LayoutRequest request = Request();
  return LayoutGenerator(request, Random::Stream()).GetNextVertex2(cell, direction);
}

bool TavloLetterLayout::CheckoutLayout(const LetterMap& map) {
  const LayoutRequest request = Request();
  return LayoutGenerator(request, Random::Stream()).CheckoutLayout(map);
}

bool TavloLetterLayout::CheckoutSingle(const LetterMap& map) {
  const LayoutRequest request = Request();
  return LayoutGenerator(request, Random::Stream()).CheckoutSingle(map);
}

float TavloLetterLayout::CalWeight2(const LetterMap& map) {
  const LayoutRequest request = Request();
  return LayoutGenerator(request, Random::Stream()).CalWeight2(map);
}

LetterMap TavloLetterLayout::GetProperlyLayout() {
  return levelLayouts.empty() ? nullptr : levelLayouts.begin()->second;
}

}  // namespace tavlo
