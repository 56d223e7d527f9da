// One layout generation on a worker thread, so that laying out a level never holds up a frame.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "board/LayoutGenerator.h"
#include "platform/core/Random.h"

namespace tavlo {

// Starts GenerateBlockLayout on its own thread with its own copy of a random stream; the owner polls
// done() from its frames and takes the result over with Take(). Dropping the job stops the generation
// at its next grid and waits for the thread, which is then a matter of one grid's work.
class LayoutJob {
 public:
  // `gate` runs on the worker before the generation (tests hold a job back with it).
  LayoutJob(LayoutRequest request, RandomStream random, LayoutBudget budget, std::function<void()> gate = {});
  ~LayoutJob();
  LayoutJob(const LayoutJob&) = delete;
  LayoutJob& operator=(const LayoutJob&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  // Waits for the worker (no wait once done()) and hands the result over; call once.
  LayoutResult Take();
  // The job's stream after its draws (valid after Take()).
  const RandomStream& random() const { return random_; }

 private:
  void Run(std::function<void()> gate);

  LayoutRequest request_;
  RandomStream random_;
  LayoutBudget budget_;
  LayoutResult result_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace tavlo
