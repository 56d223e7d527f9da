// The stored-start countdown behind the half-price hint card.
#include "progress/GUICountDown.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo {

// Measures a countdown from a start instant kept in the preference store. StartCountDown reuses or
// stores that instant and schedules Tick, which works out the elapsed time afresh on each call, so
// a late tick adds no error.
std::optional<int64_t> GUICountDown::ParseTicks(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void GUICountDown::StartCountDown(const std::string& key, int durationSeconds) {
  key_ = key;
  duration_ = durationSeconds;
  std::optional<int64_t> stored;
  if (PlayerPrefs::HasKey(key_)) {
    stored = ParseTicks(PlayerPrefs::GetString(key_, ""));
    if (!stored)
      Debug::LogWarning("[GUICountDown] the start stored under '" + key_ +
                        "' is not a number; starting from now");
  }
  if (stored) {
    startTicks_ = *stored;
  } else {
    startTicks_ = NowTicks();
    PlayerPrefs::SetString(key_, std::to_string(startTicks_));
  }
  // Without this a restart would leave the earlier timer running beside the new one.
  CancelInvoke(kTimerName);
  InvokeRepeating(kTimerName, 0.1f, 1.0f, [this] { Tick(); });
}

void GUICountDown::StopCountDown() { CancelInvoke(kTimerName); }

void GUICountDown::Tick() {
  const int64_t elapsed = (NowTicks() - startTicks_) / kTicksPerSecond;
  // At exactly 60 of 60 seconds an update of 0, 0 still goes out; the finish comes at 61.
  if (duration_ < elapsed) {
    CancelInvoke(kTimerName);
    if (onCountDownFinished.HasListeners()) onCountDownFinished();
    return;
  }
  const int64_t remaining = duration_ - elapsed;
  if (onCountDownUpdate.HasListeners()) onCountDownUpdate(remaining % 3600 / 60, remaining % 60);
}

}  // namespace tavlo
