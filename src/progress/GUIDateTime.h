// Decides once per launch whether this launch is the first one of a new calendar day.
#pragma once

#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/Singleton.h"

namespace tavlo {

// Scene singleton. Awake compares today's stamp with the one stored under "another_day" and stores
// today's; isNewDay stays as computed for the rest of the run.
class GUIDateTime : public SingleInstance<GUIDateTime> {
 public:
  static constexpr const char* kDayKey = "another_day";

  static inline bool isNewDay = false;

  // Year, month and day in decimal run together without padding: 7 December 2026 gives "2026127".
  // Stored stamps have this form, so it stays even though a few date pairs share a stamp
  // (11 January and 1 November both give "<year>111").
  static std::string DayStamp(const DateTime& date);
  // Compares with the stored stamp, stores today's and returns whether it changed.
  static bool CheckNewDay(const DateTime& now);

  void Awake() override;
  void OnEnable() override { Instance = this; }
};

}  // namespace tavlo
