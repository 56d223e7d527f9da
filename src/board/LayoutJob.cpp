// One layout generation on a worker thread.
#include "board/LayoutJob.h"

#include <exception>
#include <limits>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace tavlo {

LayoutJob::LayoutJob(LayoutRequest request, RandomStream random, LayoutBudget budget,
                     std::function<void()> gate)
    : request_(std::move(request)), random_(random), budget_(std::move(budget)) {
  // A stopped job reads as out of time, so the generation gives up at its next grid.
  std::function<double()> clock = std::move(budget_.elapsedMs);
  budget_.elapsedMs = [this, clock] {
    if (stop_.load(std::memory_order_relaxed)) return std::numeric_limits<double>::infinity();
    return clock ? clock() : 0.0;
  };
  try {
    thread_ = std::thread([this, gate = std::move(gate)] { Run(gate); });
  } catch (const std::system_error& e) {
    // No thread to be had: lay the level out here rather than leave it without a board.
    Debug::LogWarning(std::string("[LayoutJob] no worker thread (") + e.what() +
                      "); laying out on this thread");
    Run(nullptr);
  }
}

LayoutJob::~LayoutJob() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void LayoutJob::Run(std::function<void()> gate) {
  try {
    if (gate) gate();
    result_ = GenerateBlockLayout(request_, random_, budget_);
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[LayoutJob] layout generation failed: ") + e.what());
  }
  done_.store(true, std::memory_order_release);
}

LayoutResult LayoutJob::Take() {
  if (thread_.joinable()) thread_.join();
  return std::move(result_);
}

}  // namespace tavlo
