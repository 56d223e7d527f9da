// Civil-date arithmetic on a millisecond count, the en-US text forms, and the settable clock.
#include "platform/core/DateTime.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>

namespace tavlo {
namespace {

// Turns one millisecond count from 1/1/0001 into calendar fields and back, formats and parses it
// as text, and supplies the current time. Building a date goes through DaysFromCivil and reading
// year, month or day goes through CivilFromDays, with kUnixEpochDays shifting between the 1970 day
// count those two use and the stored one. Arithmetic works on the count itself, except for months,
// which need the calendar. The clock functions share one mutex-guarded state: while it holds a
// frozen local time they answer from that, otherwise from the system clock.
constexpr int64_t kMsPerDay = 86400000;
// Days from 1/1/0001 to 1/1/1970.
constexpr int64_t kUnixEpochDays = 719162;

// Days since 1/1/1970 of a proleptic Gregorian date (after H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, so a leap day falls last and month
  // offsets don't depend on it. For 3/1/2024: era 5, yoe 24, doy 0, doe 8766, giving 730485 + 8766
  // - 719468 = 19783.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil, over the same 400-year eras of 146097 days and March-based years. Day
// 19783 becomes 739251, so era 5, doe 8766, yoe 8760 / 365 = 24, doy 0 and mp 0, which is
// 3/1/2024.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far before dividing by 365; without this, the last days of
  // long spans would land in the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// C++ division truncates toward zero, so a negative inexact quotient is lowered by one:
// FloorDiv(-1, 1000) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct ClockState {
  std::mutex mutex;
  std::optional<DateTime> frozenLocal;
  // Set by Clock::Set and left unchanged by Advance; it has meaning only while frozenLocal holds a
  // value.
  int64_t frozenOffsetMs = 0;  // local − UTC
};

ClockState& ClockG() {
  static ClockState state;
  return state;
}

// Looks up the offset in force at `t`, so daylight saving follows the moment asked about.
int64_t SystemOffsetMs(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

DateTime SystemUtcNow() {
  auto now = std::chrono::system_clock::now();
  int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return DateTime::FromUnixSeconds(0).AddMilliseconds(ms);
}

// Pads with zeros but never cuts: 7 at width 2 gives "07", 12 at width 1 gives "12".
void AppendNumber(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out.push_back('0');
  out += digits;
}

// Reads 1..maxDigits digits at `pos`.
bool ReadInt(std::string_view text, size_t& pos, int maxDigits, int& value) {
  // Digits beyond maxDigits stay unread, so the caller's next Expect rejects them: "123/" read
  // with a limit of 2 stops before the 3.
  size_t start = pos;
  while (pos < text.size() && pos - start < static_cast<size_t>(maxDigits) && text[pos] >= '0' &&
         text[pos] <= '9')
    ++pos;
  if (pos == start) return false;
  auto result = std::from_chars(text.data() + start, text.data() + pos, value);
  return result.ec == std::errc();
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos < text.size() && text[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // An impossible date falls back to 1/1/0001 but keeps the time of day. The time parts aren't
  // range-checked; hour 24 simply carries into the next day.
  if (!IsValid(year, month, day)) {
    year = 1;
    month = 1;
    day = 1;
  }
  int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
  ms_ = days * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay) - kUnixEpochDays, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay) - kUnixEpochDays, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay) - kUnixEpochDays, y, m, d);
  return d;
}
int DateTime::Hour() const {
  return static_cast<int>((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) / 3600000);
}
int DateTime::Minute() const { return static_cast<int>((ms_ / 60000) % 60); }
int DateTime::Second() const { return static_cast<int>((ms_ / 1000) % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ms_ % 1000); }

int DateTime::DayOfWeek() const {
  // 1/1/0001 was a Monday.
  return static_cast<int>((FloorDiv(ms_, kMsPerDay) + 1) % 7);
}

int DateTime::DayOfYear() const {
  int y = Year();
  return static_cast<int>(FloorDiv(ms_, kMsPerDay) - FloorDiv(DateTime(y, 1, 1).ms_, kMsPerDay)) + 1;
}

DateTime DateTime::Date() const { return FromTicks(FloorDiv(ms_, kMsPerDay) * kMsPerDay); }

DateTime DateTime::AddMilliseconds(int64_t ms) const { return FromTicks(ms_ + ms); }
// Fractions are rounded to the nearest millisecond, so 0.5 days adds 43200000.
DateTime DateTime::AddDays(double days) const { return AddMilliseconds(std::llround(days * kMsPerDay)); }
DateTime DateTime::AddHours(double hours) const { return AddMilliseconds(std::llround(hours * 3600000.0)); }
DateTime DateTime::AddMinutes(double minutes) const {
  return AddMilliseconds(std::llround(minutes * 60000.0));
}
DateTime DateTime::AddSeconds(double seconds) const {
  return AddMilliseconds(std::llround(seconds * 1000.0));
}

DateTime DateTime::AddMonths(int months) const {
  // Counts months from zero so that division splits year and month. 1/31/2024 plus 1 gives 24289,
  // hence year 2024, month 2, and the day clamped to 29.
  int total = Year() * 12 + (Month() - 1) + months;
  int y = total / 12;
  int m = total % 12 + 1;
  int d = std::min(Day(), DaysInMonth(y, m));
  int64_t timeOfDay = ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay;
  return DateTime(y, m, d).AddMilliseconds(timeOfDay);
}

DateTime DateTime::FromTicks(int64_t ms) {
  DateTime t;
  t.ms_ = ms;
  return t;
}

// Floors, so a moment 1 ms before 1970 is second -1 rather than 0.
int64_t DateTime::ToUnixSeconds() const { return FloorDiv(ms_ - kUnixEpochDays * kMsPerDay, 1000); }

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  return FromTicks(kUnixEpochDays * kMsPerDay + seconds * 1000);
}

std::string DateTime::Format(std::string_view p) const {
  std::string out;
  int hour = Hour();
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  size_t i = 0;
  auto starts = [&](std::string_view token) { return p.substr(i, token.size()) == token; };
  while (i < p.size()) {
    // Longer tokens must be tested before their own prefixes, or "MM" would be taken as two "M".
    // There is no quoting, so a letter such as "d" or "s" in literal text is read as a token.
    if (starts("yyyy")) {
      AppendNumber(out, Year(), 4);
      i += 4;
    } else if (starts("MM")) {
      AppendNumber(out, Month(), 2);
      i += 2;
    } else if (starts("M")) {
      AppendNumber(out, Month(), 1);
      i += 1;
    } else if (starts("dd")) {
      AppendNumber(out, Day(), 2);
      i += 2;
    } else if (starts("d")) {
      AppendNumber(out, Day(), 1);
      i += 1;
    } else if (starts("HH")) {
      AppendNumber(out, hour, 2);
      i += 2;
    } else if (starts("H")) {
      AppendNumber(out, hour, 1);
      i += 1;
    } else if (starts("hh")) {
      AppendNumber(out, hour12, 2);
      i += 2;
    } else if (starts("h")) {
      AppendNumber(out, hour12, 1);
      i += 1;
    } else if (starts("mm")) {
      AppendNumber(out, Minute(), 2);
      i += 2;
    } else if (starts("m")) {
      AppendNumber(out, Minute(), 1);
      i += 1;
    } else if (starts("ss")) {
      AppendNumber(out, Second(), 2);
      i += 2;
    } else if (starts("s")) {
      AppendNumber(out, Second(), 1);
      i += 1;
    } else if (starts("tt")) {
      out += hour < 12 ? "AM" : "PM";
      i += 2;
    } else {
      out.push_back(p[i]);
      ++i;
    }
  }
  return out;
}

// Milliseconds are dropped, so a value parsed back from this text is cut to the whole second.
std::string DateTime::ToString() const { return Format("M/d/yyyy h:mm:ss tt"); }

bool DateTime::TryParse(std::string_view text, DateTime& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t pos = 0;
  int month = 0, day = 0, year = 0;
  if (!ReadInt(text, pos, 2, month) || !Expect(text, pos, '/') || !ReadInt(text, pos, 2, day) ||
      !Expect(text, pos, '/') || !ReadInt(text, pos, 4, year))
    return false;
  if (!IsValid(year, month, day)) return false;
  int hour = 0, minute = 0, second = 0;
  // The time is optional; a date alone means midnight.
  if (pos < text.size()) {
    if (!Expect(text, pos, ' ') || !ReadInt(text, pos, 2, hour) || !Expect(text, pos, ':') ||
        !ReadInt(text, pos, 2, minute) || !Expect(text, pos, ':') || !ReadInt(text, pos, 2, second))
      return false;
    // No lower bound is needed because ReadInt accepts digits only, never a sign.
    if (minute > 59 || second > 59) return false;
    if (pos < text.size()) {
      if (!Expect(text, pos, ' ')) return false;
      // Takes all the remaining text, so anything after AM or PM fails the comparison.
      std::string_view marker = text.substr(pos);
      // With a marker the hour is on the 12-hour clock: 12 AM becomes 0, 12 PM stays 12 and 3 PM
      // becomes 15. Without one, 0 to 23 is accepted.
      if (hour < 1 || hour > 12) return false;
      if (marker == "AM")
        hour = hour == 12 ? 0 : hour;
      else if (marker == "PM")
        hour = hour == 12 ? 12 : hour + 12;
      else
        return false;
    } else if (hour > 23) {
      return false;
    }
  }
  // Written only after every check has passed, which keeps `out` untouched on failure.
  out = DateTime(year, month, day, hour, minute, second);
  return true;
}

DateTime Clock::Now() {
  ClockState& c = ClockG();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.frozenLocal) return *c.frozenLocal;
  DateTime utc = SystemUtcNow();
  // The offset is looked up for the same instant that was just read, not by a second clock
  // reading.
  return utc.AddMilliseconds(SystemOffsetMs(static_cast<std::time_t>(utc.ToUnixSeconds())));
}

DateTime Clock::UtcNow() {
  ClockState& c = ClockG();
  std::lock_guard<std::mutex> lock(c.mutex);
  // Undoes the offset stored with the frozen time, so both clocks stay the same distance apart
  // while frozen.
  if (c.frozenLocal) return c.frozenLocal->AddMilliseconds(-c.frozenOffsetMs);
  return SystemUtcNow();
}

void Clock::Set(const DateTime& localNow) {
  ClockState& c = ClockG();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.frozenLocal = localNow;
  c.frozenOffsetMs = SystemOffsetMs(static_cast<std::time_t>(localNow.ToUnixSeconds()));
}

void Clock::Advance(double seconds) {
  // Must come before the lock below: IsFrozen, Now and Set each take the same non-recursive mutex.
  if (!IsFrozen()) Set(Now());
  ClockState& c = ClockG();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.frozenLocal = c.frozenLocal->AddSeconds(seconds);
}

void Clock::UseSystemTime() {
  ClockState& c = ClockG();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.frozenLocal.reset();
}

bool Clock::IsFrozen() {
  ClockState& c = ClockG();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.frozenLocal.has_value();
}

}  // namespace tavlo
