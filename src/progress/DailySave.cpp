// The calendar file and its months, the launch reset of the daily keys and a daily level's star.
#include "progress/DailySave.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/LanguageService.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"

namespace tavlo {

namespace {

// Holds one calendar of years, months and completed days in static state, reads it from a JSON
// file and writes it back. init loads the file or starts a new calendar, settles the present month
// and aims CurrentMonth at its record; the other calendar methods build on that state.
// CompleteToday loads first when nothing is loaded, records the star and any chest, then saves.
// ResetDailyAtLaunch stands apart: it compares a stored login date with today and needs no loaded
// calendar.
constexpr const char* kLog = "[DailySave] ";

using json = nlohmann::ordered_json;

// The field `name` of `object` as an integer in [lo, hi]; a missing field is `fallback`.
bool IntField(const json& object, const char* name, int lo, int hi, int fallback, int& out,
              std::string& why) {
  // The fallback is not held to the range, so a caller can pass 0 for a field that starts at 1 and
  // later tell a missing field from a stored one.
  auto it = object.find(name);
  if (it == object.end()) {
    out = fallback;
    return true;
  }
  // The kind is tested before the value is read, and the value is compared as 64 bits, so a number
  // too large for an int is refused here instead of being cut short below.
  if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
    why = std::string("\"") + name + "\" is " + it->dump() + ", not a whole number from " +
          std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = it->get<int>();
  return true;
}

// The list `name` of `object` (missing: empty); false when it is there and no list of objects.
const json* ListField(const json& object, const char* name, bool ofObjects, std::string& why) {
  // Static, because the caller gets a pointer to it; nullptr is left to mean an error, while a
  // missing list simply reads as empty.
  static const json kEmpty = json::array();
  auto it = object.find(name);
  if (it == object.end()) return &kEmpty;
  if (!it->is_array()) {
    why = std::string("\"") + name + "\" is not a list";
    return nullptr;
  }
  for (const json& item : *it)
    if (ofObjects && !item.is_object()) {
      why = std::string("an entry of \"") + name + "\" is not a record";
      return nullptr;
    }
  return &*it;
}

DateTime Today() { return Clock::Now().Date(); }

point MonthOf(const DateTime& date) { return {date.Year(), date.Month()}; }

void Raise1ForEveryLanguage(const std::string& suffix) {
  for (int i = 0; i < LanguageService::kLanguageCount; ++i)
    PlayerPrefs::SetInt(LanguageService::GetLanguageName(static_cast<LanguageType>(i)) + suffix, 1);
}

}  // namespace

// Walks only calendar.Years, so a month held in detachedMonth_ does not reach the file.
std::string CalendarToJson(const Calendar& calendar) {
  json years = json::array();
  for (const YearBean& year : calendar.Years) {
    json months = json::array();
    for (const MonthBean& month : year.Months) {
      json days = json::array();
      for (const DayBean& day : month.Days) days.push_back({{"Day", day.Day}, {"xing", day.xing}});
      months.push_back({{"MonthNum", month.MonthNum}, {"Days", days}, {"Getxing", month.Getxing}});
    }
    years.push_back({{"yearNum", year.yearNum}, {"Months", months}});
  }
  return json{{"Years", years}, {"NewestDate", calendar.NewestDate}}.dump();
}

// Stops at the first bad field and gives up the whole text, so a caller gets a complete calendar
// or none.
std::optional<Calendar> CalendarFromJson(const std::string& text, std::string& why) {
  // The false argument makes the parser return a discarded value instead of throwing on malformed
  // text.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    why = "the text is not a JSON record";
    return std::nullopt;
  }
  Calendar calendar;
  if (auto it = root.find("NewestDate"); it != root.end()) {
    if (!it->is_string()) {
      why = "\"NewestDate\" is not a text";
      return std::nullopt;
    }
    calendar.NewestDate = it->get<std::string>();
  }
  const json* years = ListField(root, "Years", true, why);
  if (!years) return std::nullopt;
  for (const json& y : *years) {
    YearBean year;
    if (!IntField(y, "yearNum", 1, 9999, 0, year.yearNum, why)) return std::nullopt;
    const json* months = ListField(y, "Months", true, why);
    if (!months) return std::nullopt;
    for (const json& m : *months) {
      MonthBean month;
      if (!IntField(m, "MonthNum", 1, 12, 0, month.MonthNum, why)) return std::nullopt;
      const json* days = ListField(m, "Days", true, why);
      // A failed "Days" skips this lookup and leaves chests null too, so the one test below covers
      // both lists.
      const json* chests = days ? ListField(m, "Getxing", false, why) : nullptr;
      if (!chests) return std::nullopt;
      for (const json& d : *days) {
        DayBean day;
        if (!IntField(d, "Day", 1, 31, 0, day.Day, why) || !IntField(d, "xing", 0, 1, 0, day.xing, why))
          return std::nullopt;
        month.Days.push_back(day);
      }
      for (const json& c : *chests) {
        if (!c.is_number_integer() || c.get<int64_t>() < 0 || c.get<int64_t>() >= DailySave::kChestCount) {
          why = "a \"Getxing\" entry is " + c.dump() + ", not a chest from 0 to 3";
          return std::nullopt;
        }
        month.Getxing.push_back(c.get<int>());
      }
      // 0 can only mean that the key was absent, since IntField accepts nothing below 1.
      if (month.MonthNum == 0) {
        why = "a month without \"MonthNum\"";
        return std::nullopt;
      }
      year.Months.push_back(std::move(month));
    }
    if (year.yearNum == 0) {
      why = "a year without \"yearNum\"";
      return std::nullopt;
    }
    // A year with no month holds nothing, and the months are what the calendar reads first and last.
    if (!year.Months.empty()) calendar.Years.push_back(std::move(year));
  }
  return calendar;
}

std::string DailySave::ShortDateText(const DateTime& date) {
  return date.Format(GameConfig::CurrentCulture.empty() ? "MM/dd/yyyy" : "M/d/yyyy");
}

std::string DailySave::FilePath() {
  return Application::persistentDataPath() + kFilePrefix + LanguageService::GetLanguageName();
}

// CurrentMonth points into calendarNow, so both are dropped together. With loaded false, Save does
// nothing and CompleteToday runs init again.
void DailySave::Reset() {
  calendarNow = {};
  loaded = false;
  now = Current = first = {};
  CurrentMonth = nullptr;
  detachedMonth_ = {};
  datenow = {};
  curMonthDays = 30;
  jinduStarsNum = {2, 10, 20, 30};
}

// A new or updated calendar stays in memory until the next Save. A missing or empty file leads to
// a new calendar without a warning.
void DailySave::init() {
  const DateTime today = Today();
  std::optional<Calendar> read;
  const std::string path = FilePath();
  if (std::optional<std::string> text = ReadFileText(path); text && !text->empty()) {
    std::string why;
    read = CalendarFromJson(*text, why);
    if (!read) {
      // What cannot be read is kept for a person to look at; the player gets a new calendar.
      Debug::LogWarning(
          std::string(kLog) + "the calendar " + path + " cannot be read (" + why +
          "): " + (KeepFileAside(path) ? "kept as " + path + ".bad" : std::string("could not be moved")) +
          ", a new calendar starts");
    } else if (read->Years.empty()) {
      // The front() and back() calls below need at least one year; CalendarFromJson already drops
      // years without months.
      read.reset();
    }
  }
  // Cleared before calendarNow is replaced, because the pointer refers to a month inside the old
  // one.
  CurrentMonth = nullptr;
  detachedMonth_ = {};
  now = MonthOf(today);
  if (read) {
    calendarNow = std::move(*read);
    // Takes the stored order as it is: the first entry counts as the oldest month and the last as
    // the newest.
    first = {calendarNow.Years.front().yearNum, calendarNow.Years.front().Months.front().MonthNum};
    Current = {calendarNow.Years.back().yearNum, calendarNow.Years.back().Months.back().MonthNum};
    // A clock set back to an earlier month keeps the newest stored month as the present one.
    if (Current < now)
      Current = now;
    else
      now = Current;
    // With March 2024 stored last and a clock in May 2024, Current is (2024, 5), no record
    // matches, and May is appended; April is not filled in.
    initCurrent();
  } else {
    calendarNow = {};
    // Current must be set before CreatNewYear, which takes its year and month from it.
    first = Current = now;
    CreatNewYear();
    calendarNow.NewestDate = ShortDateText(today);
  }
  DateTime newest;
  if (!DateTime::TryParse(calendarNow.NewestDate, newest)) {
    Debug::LogWarning(std::string(kLog) + "\"NewestDate\" \"" + calendarNow.NewestDate +
                      "\" is not a date: today is taken");
    newest = today;
  }
  // datenow only moves forward: with 5/10/2024 stored and a clock at 5/8/2024 it stays at 5/10.
  datenow = newest.Date();
  if (datenow < today) {
    datenow = today;
    calendarNow.NewestDate = ShortDateText(today);
  }
  curMonthDays = DateTime::DaysInMonth(Current.x, Current.y);
  // The last chest takes the full month, so a February of 28 days gives 2, 10, 20 and 28.
  jinduStarsNum[kChestCount - 1] = curMonthDays;
  loaded = true;
}

void DailySave::resetCurrent() {
  if (Current == now) return;
  Current = now;
  initCurrent();
}

// Finds the record of Current, or makes one. Only the present month is added to calendarNow;
// another month without a record gets a detached one, so looking at it leaves no empty month in
// the file and the last stored month stays the newest.
void DailySave::initCurrent() {
  YearBean* year = nullptr;
  for (YearBean& y : calendarNow.Years)
    if (y.yearNum == Current.x) year = &y;
  if (year)
    for (MonthBean& m : year->Months)
      if (m.MonthNum == Current.y) {
        CurrentMonth = &m;
        return;
      }
  if (Current < first) first = Current;
  if (Current == now) {
    if (year)
      CreatNewMonth(year);
    else
      CreatNewYear();
  } else {
    CreatNewMonth(nullptr);
  }
}

// Adds the year and its month together, since init and GetDayNow read the last month of the last
// year without checking that it exists.
void DailySave::CreatNewYear() {
  calendarNow.Years.push_back(YearBean{Current.x, {}});
  CreatNewMonth(&calendarNow.Years.back());
}

// The pointer is taken after push_back, which may move the existing months to new storage.
void DailySave::CreatNewMonth(YearBean* year) {
  MonthBean month{Current.y, {}, {}};
  if (year) {
    year->Months.push_back(std::move(month));
    CurrentMonth = &year->Months.back();
  } else {
    detachedMonth_ = std::move(month);
    CurrentMonth = &detachedMonth_;
  }
}

// Works on the newest stored month, not on CurrentMonth. Only the last entry is compared with
// datenow, so asking twice on one day returns the same record.
DayBean& DailySave::GetDayNow() {
  if (calendarNow.Years.empty()) CreatNewYear();
  MonthBean& month = calendarNow.Years.back().Months.back();
  if (!month.Days.empty() && month.Days.back().Day == datenow.Day()) return month.Days.back();
  month.Days.push_back(DayBean{datenow.Day(), 0});
  return month.Days.back();
}

int DailySave::CompareNew(int day) {
  if (!(now == Current)) return -1;
  // A day the month lacks, such as April 31, counts as still to come, and no DateTime is built
  // from it.
  if (!DateTime::IsValid(Current.x, Current.y, day)) return 1;
  const DateTime date(Current.x, Current.y, day);
  const DateTime today = datenow.Date();
  return date < today ? -1 : date == today ? 0 : 1;
}

void DailySave::Save() {
  // Before init calendarNow may be empty, and writing it would replace the stored calendar.
  if (!loaded) return;
  if (Application::persistentDataPath().empty() || !Application::EnsurePersistentDataPath()) {
    Debug::LogWarning(std::string(kLog) + "no data folder: the calendar is not saved");
    return;
  }
  if (!WriteFileAtomically(FilePath(), CalendarToJson(calendarNow)))
    Debug::LogWarning(std::string(kLog) + "could not write " + FilePath() +
                      ": the calendar on disk stays as it was");
}

int DailySave::GetStarNum() { return CurrentMonth ? static_cast<int>(CurrentMonth->Days.size()) : 0; }

// Searches from the highest threshold down: 12 stars miss the last two, meet 10 at index 1 and
// give 2; fewer than 2 stars give 0.
int DailySave::GetCollectNum(int starsNum) {
  for (int i = kChestCount - 1; i >= 0; --i)
    if (starsNum >= jinduStarsNum[static_cast<size_t>(i)]) return i + 1;
  return 0;
}

void DailySave::CompleteToday() {
  if (!loaded) {
    init();
    resetCurrent();
  }
  // Summed before GetDayNow and the new star, so stars + 1 below is the total including today's.
  int stars = 0;
  if (CurrentMonth)
    for (const DayBean& day : CurrentMonth->Days) stars += day.xing;
  DayBean& today = GetDayNow();
  today.xing = 1;
  // Equality adds a chest only at its threshold: 9 earlier stars make 10 and add chest 1, while 10
  // earlier stars make 11 and add none.
  if (CurrentMonth)
    for (int i = 0; i < kChestCount; ++i)
      if (stars + 1 == jinduStarsNum[static_cast<size_t>(i)]) {
        CurrentMonth->Getxing.push_back(i);
        break;
      }
  Save();
}

void DailySave::ResetDailyAtLaunch() {
  const DateTime today = Today();
  const std::string key = GameData::AppLastLoginTime_Key();
  // On a first launch this makes the stored day equal to today, so neither branch at the end runs.
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, ShortDateText(today));
  DateTime last;
  if (!DateTime::TryParse(PlayerPrefs::GetString(key, ""), last)) {
    Debug::LogWarning(std::string(kLog) + "\"" + key + "\" holds no date: today is stored");
    PlayerPrefs::SetString(key, ShortDateText(today));
    last = today;
  }
  last = last.Date();
  if (today > last) {
    PlayerPrefs::SetString(key, ShortDateText(today));
    GameData::ClearDailyPlayerPers();
  } else if (today < last) {
    // The stored date is left as it is, so later launches are still measured against the later
    // day.
    Raise1ForEveryLanguage("_IsDailyComplete");
  }
}

}  // namespace tavlo
