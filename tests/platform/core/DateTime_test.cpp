// Civil dates, the en-US general text form, and the settable clock.
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Fixed dates with known results pin down the text form, the calendar arithmetic and the clock.
// Each date is written out and parsed back, so writer and reader must agree with the literal and
// not merely with each other.
TEST(DateTime, GeneralFormatRoundTrips) {
  struct Case {
    DateTime value;
    const char* text;
  } cases[] = {
      {DateTime(2026, 12, 23, 15, 4, 5), "12/23/2026 3:04:05 PM"},
      {DateTime(2024, 2, 29, 0, 0, 0), "2/29/2024 12:00:00 AM"},
      {DateTime(2025, 1, 1, 12, 30, 0), "1/1/2025 12:30:00 PM"},
      {DateTime(1999, 7, 4, 23, 59, 59), "7/4/1999 11:59:59 PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToString(), c.text);
    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
    EXPECT_EQ(parsed, c.value) << c.text;
  }
}

TEST(DateTime, BadTextIsRejectedAndLeavesTheOutputAlone) {
  // Covers impossible dates, broken times and stray characters. With a marker the hour runs from 1
  // to 12, so 13 PM and 0 AM both fail, though 17:05:00 without a marker is accepted below.
  const char* bad[] = {"",
                       "13/1/2025",
                       "2/30/2025",
                       "1/1/2025 13:00:00 PM",
                       "1/1/2025 1:60:00 AM",
                       "1/1/2025 1:00:00 XM",
                       "1/1/2025 1:00",
                       "x/1/2025",
                       "1/1/2025 0:00:00 AM",
                       "1/1/20251"};
  for (const char* text : bad) {
    // Starts from a date found in none of the texts, so a partial write would show.
    DateTime out(2000, 5, 5);
    EXPECT_FALSE(DateTime::TryParse(text, out)) << text;
    EXPECT_EQ(out, DateTime(2000, 5, 5)) << text;
  }
  DateTime dateOnly;
  ASSERT_TRUE(DateTime::TryParse("3/9/2026", dateOnly));
  EXPECT_EQ(dateOnly, DateTime(2026, 3, 9));
  DateTime h24;
  ASSERT_TRUE(DateTime::TryParse("3/9/2026 17:05:00", h24));
  EXPECT_EQ(h24.Hour(), 17);
}

TEST(DateTime, CalendarArithmetic) {
  DateTime d(2026, 1, 31, 10, 0, 0);
  EXPECT_EQ(d.AddMonths(1), DateTime(2026, 2, 28, 10, 0, 0)) << "the day is clamped to the month";
  EXPECT_EQ(d.AddDays(1).Month(), 2);
  // Days of the week count from Sunday as 0.
  EXPECT_EQ(DateTime(2026, 12, 23).DayOfWeek(), 3) << "a Wednesday";
  // In a leap year the last day is number 366.
  EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ((DateTime(2026, 3, 1) - DateTime(2026, 2, 1)).Days(), 28);
  EXPECT_EQ(d.Date(), DateTime(2026, 1, 31));
  EXPECT_EQ(DateTime(2026, 12, 23, 8, 5, 0).Format("yyyy-MM-dd HH:mm"), "2026-12-23 08:05");
  EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime(1970, 1, 1));
  EXPECT_EQ(DateTime(2001, 9, 9, 1, 46, 40).ToUnixSeconds(), 1000000000);
}

TEST(Clock, CanBeFrozenMovedAndReleased) {
  Clock::Set(DateTime(2026, 12, 31, 23, 59, 0));
  EXPECT_EQ(Clock::Now(), DateTime(2026, 12, 31, 23, 59, 0));
  // 120 seconds from 23:59:00 lead to 0:01:00, across day, month and year at once.
  Clock::Advance(120);
  EXPECT_EQ(Clock::Now(), DateTime(2027, 1, 1, 0, 1, 0));
  // The clock is shared, so the test must release it for the tests after it.
  Clock::UseSystemTime();
  EXPECT_FALSE(Clock::IsFrozen());
  EXPECT_GT(Clock::Now().Year(), 2000);
}

}  // namespace
}  // namespace tavlo
