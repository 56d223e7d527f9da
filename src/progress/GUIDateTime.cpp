// The first-launch-of-the-day check behind the launch pop-ups.
#include "progress/GUIDateTime.h"

#include "platform/store/PlayerPrefs.h"

namespace tavlo {

// Decides whether this is the first check of the day by comparing a text stamp of the date with
// the stored one, and keeps the answer in isNewDay.
std::string GUIDateTime::DayStamp(const DateTime& date) {
  return std::to_string(date.Year()) + std::to_string(date.Month()) + std::to_string(date.Day());
}

bool GUIDateTime::CheckNewDay(const DateTime& now) {
  const std::string today = DayStamp(now);
  // Any different stamp counts as new, including one from an earlier date.
  if (PlayerPrefs::HasKey(kDayKey) && PlayerPrefs::GetString(kDayKey, "") == today) return false;
  PlayerPrefs::SetString(kDayKey, today);
  return true;
}

void GUIDateTime::Awake() {
  Instance = this;
  isNewDay = CheckNewDay(Clock::Now());
}

}  // namespace tavlo
