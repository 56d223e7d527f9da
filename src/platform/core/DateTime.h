// Calendar date and time of day, with the en-US text forms stored by the game, and the settable clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlo {

// A span of time in milliseconds.
struct TimeSpan {
  int64_t milliseconds = 0;
  double TotalDays() const { return milliseconds / 86400000.0; }
  double TotalHours() const { return milliseconds / 3600000.0; }
  double TotalMinutes() const { return milliseconds / 60000.0; }
  double TotalSeconds() const { return milliseconds / 1000.0; }
  // Whole days, truncated toward zero.
  int Days() const { return static_cast<int>(milliseconds / 86400000); }
  auto operator<=>(const TimeSpan&) const = default;
};

// A civil date and time without a time zone (the clock hands out local time).
class DateTime {
 public:
  DateTime() = default;  // 1/1/0001 0:00:00
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfWeek() const;  // 0 = Sunday … 6 = Saturday
  int DayOfYear() const;  // 1-based
  DateTime Date() const;  // the same day at midnight

  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(int64_t ms) const;
  DateTime AddMonths(int months) const;  // clamps the day to the target month's length

  TimeSpan operator-(const DateTime& other) const { return {ms_ - other.ms_}; }
  auto operator<=>(const DateTime&) const = default;

  // "M/d/yyyy h:mm:ss AM" — the en-US general format the game stores dates in.
  std::string ToString() const;
  // Pattern tokens: yyyy, MM, M, dd, d, HH, H, hh, h, mm, m, ss, s, tt; other characters are copied.
  std::string Format(std::string_view pattern) const;
  // Parses the general format and its date-only form "M/d/yyyy". False (and `out` untouched) on bad text.
  static bool TryParse(std::string_view text, DateTime& out);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  static bool IsValid(int year, int month, int day);

  // Milliseconds since 1/1/0001; the stable numeric form.
  int64_t Ticks() const { return ms_; }
  static DateTime FromTicks(int64_t ms);
  // Seconds since 1/1/1970 (treating this value as UTC).
  int64_t ToUnixSeconds() const;
  static DateTime FromUnixSeconds(int64_t seconds);

 private:
  int64_t ms_ = 0;
};

// The one source of "now". Tests and tools freeze or move it; the game only reads it.
class Clock {
 public:
  static DateTime Now();  // local time
  static DateTime UtcNow();
  // Freezes the clock at `localNow` (UTC is derived with the system's offset at that moment).
  static void Set(const DateTime& localNow);
  static void Advance(double seconds);  // moves a frozen clock; freezes the system time first otherwise
  static void UseSystemTime();
  static bool IsFrozen();
};

}  // namespace tavlo
