// A countdown whose start instant is kept in the preference store, so it runs on across launches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/Event.h"

namespace tavlo {

// Ticks 0.1 s after StartCountDown and then every second. Each tick measures the whole seconds since
// the stored start instant on the clock (not on frame time, so time spent closed counts). While
// time remains it raises onCountDownUpdate(minutes within the hour, seconds); the first tick past
// the duration raises onCountDownFinished once and stops ticking.
class GUICountDown : public Behaviour {
 public:
  // 100-nanosecond units per second, the unit of the stored start instant.
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr const char* kTimerName = "CountDown";

  Event<int64_t, int64_t> onCountDownUpdate;
  Event<> onCountDownFinished;

  // Reuses a start instant already stored under `key`; when there is none, or it is not a whole
  // number, stores now. Starting again while running keeps that instant and takes the new duration.
  void StartCountDown(const std::string& key, int durationSeconds);
  void StopCountDown();
  bool running() const { return IsInvoking(kTimerName); }

  const std::string& key() const { return key_; }
  int duration() const { return duration_; }
  int64_t startTicks() const { return startTicks_; }

  // A date-time as 100-nanosecond ticks since 1/1/0001, and the clock's now in that unit.
  static int64_t ToTicks(const DateTime& time) { return time.Ticks() * 10'000; }
  static int64_t NowTicks() { return ToTicks(Clock::Now()); }
  // The stored text as ticks: digits only, with an optional leading minus; nullopt otherwise.
  static std::optional<int64_t> ParseTicks(std::string_view text);

 private:
  void Tick();

  std::string key_;
  int duration_ = 0;
  int64_t startTicks_ = 0;
};

}  // namespace tavlo
