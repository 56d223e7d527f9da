// The daily challenge's month calendar (one file per language), the reset of the daily keys at launch
// and what completing a daily level records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"

namespace tavlo {

// (year, month) of the calendar; ordered year first.
struct point {
  int32_t x = 0, y = 0;
  bool operator==(const point&) const = default;
  bool operator<(const point& o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct DayBean {
  int Day = 0;
  int xing = 0;  // 1 once the day's star is earned
};

struct MonthBean {
  int MonthNum = 0;
  std::vector<DayBean> Days;  // one per completed daily, in order of completion
  std::vector<int> Getxing;   // chests earned and not collected yet
};

struct YearBean {
  int yearNum = 0;
  std::vector<MonthBean> Months;
};

struct Calendar {
  std::vector<YearBean> Years;
  std::string NewestDate;  // the last day the calendar was opened, as short date text
};

// The calendar file's text form, field names as keys.
std::string CalendarToJson(const Calendar& calendar);
// The record, or nullopt (with `why`) when the text is not a calendar: not JSON, or a field of the
// wrong kind or out of its range.
std::optional<Calendar> CalendarFromJson(const std::string& text, std::string& why);

// The loaded calendar of the current language and the month it shows. All state is the process's; init
// rebuilds it from the file.
class DailySave {
 public:
  static constexpr const char* kFilePrefix = "/CalendarJson_";
  static constexpr int kChestCount = 4;

  static inline Calendar calendarNow;
  static inline bool loaded = false;  // calendarNow came from init
  static inline point now, Current, first;
  // The record of Current: a month of calendarNow, or `detachedMonth_` for a month shown without one.
  static inline MonthBean* CurrentMonth = nullptr;
  static inline DateTime datenow;
  static inline int curMonthDays = 30;
  // Stars a month needs for each chest; the last is the shown month's length, set by init.
  static inline std::array<int, kChestCount> jinduStarsNum = {2, 10, 20, 30};
  static constexpr std::array<const char*, 12> monthname = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};

  // The short date text of the current culture: "M/d/yyyy" in en-US, "MM/dd/yyyy" invariant.
  static std::string ShortDateText(const DateTime& date);
  // The file of the current language.
  static std::string FilePath();

  static void init();
  static void resetCurrent();
  static void initCurrent();
  static void CreatNewYear();
  static void CreatNewMonth(YearBean* year);
  static DayBean& GetDayNow();
  static int CompareNew(int day);
  static void Save();

  static int GetNowDay() { return datenow.Day(); }
  static point Getnow() { return now; }
  static point GetCurrent() { return Current; }
  static MonthBean* GetCurrentMonth() { return CurrentMonth; }

  // Stars earned in the shown month, and how many chests that many stars earn.
  static int GetStarNum();
  static int GetCollectNum(int starsNum);

  // The bookkeeping of a finished daily level: today's star, the chest it may open, the file.
  static void CompleteToday();

  // At launch: a new day clears every language's daily keys; a clock gone back locks the daily until
  // the stored day comes round again.
  static void ResetDailyAtLaunch();

  // Forgets everything in memory (tests, a new process).
  static void Reset();

 private:
  static inline MonthBean detachedMonth_;
};

}  // namespace tavlo
