// The daily calendar's store: stars and chests through a month, a clock gone back, the launch reset of
// the daily keys, unreadable calendar files and a write that a kill cannot tear.
#include "progress/DailySave.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameGlobals.h"
#include "content/LanguageService.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSandbox.h"
#include "progress/GameData.h"
#include "progress/LevelKeys.h"
#include "support/ForkedGame.h"

namespace tavlo::testing {
namespace {

// These tests play the calendar store as a series of launches: the clock is frozen on a date, the
// calendar is opened with init and resetCurrent, and CompleteToday earns that day's star. Between
// launches Reset drops the calendar in memory, so whatever the next launch knows has come through
// the file. SetUp puts the preferences in memory and points the data path at the fixture's sandbox
// before the store is used, since the calendar's file lies under that path. The launch reset of
// the daily keys is a separate call and works on the preferences alone.
class DailyStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    PlayerPrefs::UseInMemory();
    Application::SetPersistentDataPath(sandbox.dir().string());
  }
  void TearDown() override {
    ResetGameGlobals();
    // A frozen clock is shared by the whole process and would carry its date into later tests.
    Clock::UseSystemTime();
  }
  // One launch of the game on `date` that opens the calendar.
  static void OpenOn(int year, int month, int day) {
    // The date has to be set before init, because opening the calendar takes the present day from
    // the clock.
    Clock::Set(DateTime(year, month, day, 9, 30, 0));
    DailySave::init();
    DailySave::resetCurrent();
  }
  // That launch finishes the daily level, as a new process does: nothing in memory but the file.
  static void CompleteOn(int year, int month, int day) {
    DailySave::Reset();
    OpenOn(year, month, day);
    DailySave::CompleteToday();
  }
  // Returns a copy of the present month's chest indexes, 0 to 3. CurrentMonth is dereferenced
  // unchecked, so a calendar must have been opened first.
  static std::vector<int> Pending() { return DailySave::CurrentMonth->Getxing; }
  StoreSandbox sandbox;
};

// The number of days serves twice: as the last day to play and as the star count that opens the
// fourth chest.
struct MonthCase {
  int year, month, days;
};

TEST_F(DailyStore, StarsOfAMonthOpenTheChestsAtTwoTenTwentyAndTheMonthsLength) {
  // One month of each possible length; 2028 is a leap year, so its February has 29 days.
  for (const MonthCase& c :
       std::vector<MonthCase>{{2026, 5, 31}, {2026, 6, 30}, {2026, 2, 28}, {2028, 2, 29}}) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    // Each case starts without a file, so the stars of the previous month cannot count here.
    std::filesystem::remove(DailySave::FilePath());
    CompleteOn(c.year, c.month, 1);
    EXPECT_EQ(DailySave::GetStarNum(), 1);
    EXPECT_TRUE(Pending().empty()) << "one star opens no chest";
    // GetCollectNum turns a number of stars into a number of chests: 0 for one star, 4 for a full
    // month.
    EXPECT_EQ(DailySave::GetCollectNum(1), 0);
    CompleteOn(c.year, c.month, 2);
    EXPECT_EQ(Pending(), std::vector<int>{0}) << "the second star opens the first chest";
    // Stops one day short of the month's end. May then has 30 stars, past the marks at 2, 10 and
    // 20 but below its own 31.
    for (int day = 3; day < c.days; ++day) CompleteOn(c.year, c.month, day);
    EXPECT_EQ(Pending(), (std::vector<int>{0, 1, 2})) << "the last chest waits for the month's last day";
    CompleteOn(c.year, c.month, c.days);
    EXPECT_EQ(DailySave::GetStarNum(), c.days);
    EXPECT_EQ(Pending(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(DailySave::GetCollectNum(c.days), 4);
    // The fourth mark follows the length of the month, while the other three stay the same.
    EXPECT_EQ(DailySave::jinduStarsNum[3], c.days);
  }
}

TEST_F(DailyStore, ANewMonthStartsItsOwnRecordAndAYearItsOwnYear) {
  // Two neighbouring days across New Year change month and year at once, so both levels of the
  // record must grow.
  CompleteOn(2026, 12, 31);
  CompleteOn(2027, 1, 1);
  const Calendar& calendar = DailySave::calendarNow;
  ASSERT_EQ(calendar.Years.size(), 2u);
  EXPECT_EQ(calendar.Years[0].yearNum, 2026);
  EXPECT_EQ(calendar.Years[1].yearNum, 2027);
  ASSERT_EQ(calendar.Years[1].Months.size(), 1u);
  EXPECT_EQ(calendar.Years[1].Months[0].Days.size(), 1u);
  EXPECT_EQ(DailySave::GetStarNum(), 1) << "January counts its own stars";
  // The earliest stored month stays December 2026 although January is now the present one.
  EXPECT_EQ(DailySave::first, (point{2026, 12}));
  // The argument is a day of the present month: 0 means today, the 1st, and 1 means a day still to
  // come.
  EXPECT_EQ(DailySave::CompareNew(1), 0);
  EXPECT_EQ(DailySave::CompareNew(2), 1);
}

TEST_F(DailyStore, AClockSetBackAMonthKeepsTheNewestDayAndLocksTheDaily) {
  Clock::Set(DateTime(2026, 6, 3, 8, 0, 0));
  // Stores June 3 as the last login day, which the launch with the earlier clock is measured
  // against.
  DailySave::ResetDailyAtLaunch();
  CompleteOn(2026, 6, 3);
  PlayerPrefs::DeleteKey("en_IsDailyComplete");  // as a new day would have left it

  Clock::Set(DateTime(2026, 5, 28, 8, 0, 0));
  DailySave::ResetDailyAtLaunch();
  // The lock reaches languages that were never played here, not just the current one.
  for (const char* language : {"en", "de", "th"})
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(language) + "_IsDailyComplete", 0), 1) << language;
  // With the memory dropped, June can only come back from the file.
  DailySave::Reset();
  OpenOn(2026, 5, 28);
  EXPECT_EQ(DailySave::Current, (point{2026, 6})) << "the newest stored month stays the present one";
  EXPECT_EQ(DailySave::now, (point{2026, 6}));
  // The day comes from the stored June 3, not from the clock's 28, and the month length is June's
  // 30, not May's 31.
  EXPECT_EQ(DailySave::GetNowDay(), 3);
  EXPECT_EQ(DailySave::curMonthDays, 30);
  EXPECT_EQ(DailySave::CompareNew(3), 0);
  EXPECT_EQ(DailySave::GetStarNum(), 1);
  EXPECT_EQ(DailySave::calendarNow.NewestDate, "6/3/2026");

  // The stored day comes round again: a new day opens the daily once more.
  Clock::Set(DateTime(2026, 6, 4, 8, 0, 0));
  DailySave::ResetDailyAtLaunch();
  EXPECT_FALSE(PlayerPrefs::HasKey("en_IsDailyComplete"));
}

TEST_F(DailyStore, TheFirstLaunchOfADayClearsTheDailyKeysOfEveryLanguageAndLaterOnesKeepThem) {
  // The reset goes by calendar day, not by hours passed: 7:00 to 23:59 on May 1 keeps the keys,
  // while the two minutes from 23:59 to 0:01 clear them.
  Clock::Set(DateTime(2026, 5, 1, 7, 0, 0));
  DailySave::ResetDailyAtLaunch();
  EXPECT_EQ(PlayerPrefs::GetString(GameData::AppLastLoginTime_Key(), ""), "5/1/2026");
  std::vector<std::string> keys;
  for (const char* language : {"en", "de", "jp"})
    for (const std::string& key : LevelKeys(language, GameMode::Daily).DailyKeys()) {
      // Only the presence of the key is tested later, so one value does for all of them.
      PlayerPrefs::SetString(key, "1");
      keys.push_back(key);
    }
  PlayerPrefs::SetInt("en_UnlockLevel_probe", 7);  // not a daily key

  Clock::Set(DateTime(2026, 5, 1, 23, 59, 0));
  DailySave::ResetDailyAtLaunch();
  for (const std::string& key : keys) EXPECT_TRUE(PlayerPrefs::HasKey(key)) << "same day keeps " << key;

  Clock::Set(DateTime(2026, 5, 2, 0, 1, 0));
  DailySave::ResetDailyAtLaunch();
  for (const std::string& key : keys) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << "a new day clears " << key;
  EXPECT_EQ(PlayerPrefs::GetInt("en_UnlockLevel_probe", 0), 7);
  EXPECT_EQ(PlayerPrefs::GetString(GameData::AppLastLoginTime_Key(), ""), "5/2/2026");
}

struct BadFile {
  const char* what;
  std::string text;
};

TEST_F(DailyStore, AnUnreadableCalendarIsLoggedKeptAsideAndANewOneStarts) {
  CompleteOn(2026, 5, 1);
  CompleteOn(2026, 5, 2);
  // The optional is dereferenced unchecked; the two completed days before it have written the
  // file.
  const std::string good = *ReadFileText(DailySave::FilePath());
  // The first half of a JSON object never closes its braces, so it cannot parse. The garbage
  // passes its length, 8 + 2 + 7 = 17 bytes, because a plain literal would end at the first zero
  // byte. The last two cases are valid JSON with wrong content: a number in place of a year, and
  // chest 7 where indexes run from 0 to 3.
  const std::vector<BadFile> cases = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 17)},
      {"a list where a year belongs", R"({"Years": [3], "NewestDate": "5/2/2026"})"},
      {"a chest that does not exist", R"({"Years": [{"yearNum": 2026, "Months": [{"MonthNum": 5, "Days": [],
          "Getxing": [7]}]}], "NewestDate": "5/2/2026"})"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a copy set aside by the previous case could stand in for the one expected now.
    std::filesystem::remove(DailySave::FilePath() + ".bad");
    ASSERT_TRUE(WriteFileAtomically(DailySave::FilePath(), c.text));
    LogCapture log;
    DailySave::Reset();
    OpenOn(2026, 5, 3);
    EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Warning));
    EXPECT_EQ(ReadFileText(DailySave::FilePath() + ".bad").value_or(""), c.text) << "kept as it was";
    ASSERT_EQ(DailySave::calendarNow.Years.size(), 1u);
    EXPECT_EQ(DailySave::GetStarNum(), 0);
    EXPECT_EQ(DailySave::Current, (point{2026, 5}));
    DailySave::CompleteToday();
    std::string why;
    // Reads the saved text back through the parser, so the check covers the file and not the
    // calendar in memory.
    const std::optional<Calendar> saved = CalendarFromJson(*ReadFileText(DailySave::FilePath()), why);
    ASSERT_TRUE(saved) << why;
    EXPECT_EQ(saved->Years[0].Months[0].Days.size(), 1u) << "the new calendar is what is stored now";
  }
}

TEST_F(DailyStore, AMissingOrEmptyCalendarStartsANewOneWithoutComplaint) {
  // Missing, empty, and a calendar without a month (its first and last month are what init reads).
  const std::vector<std::optional<std::string>> files = {
      std::nullopt, "", "{}", R"({"Years":[{"yearNum":2026,"Months":[]}],"NewestDate":"8/1/2026"})"};
  // No value means that no file is written at all, which differs from a file with empty text.
  for (const std::optional<std::string>& stored : files) {
    SCOPED_TRACE(stored.value_or("(no file)"));
    std::filesystem::remove(DailySave::FilePath());
    if (stored) {
      ASSERT_TRUE(WriteFileAtomically(DailySave::FilePath(), *stored));
    }
    LogCapture log;
    DailySave::Reset();
    OpenOn(2026, 8, 9);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_FALSE(std::filesystem::exists(DailySave::FilePath() + ".bad"));
    // Opening alone sets the newest date, with no level completed; in the last case it replaces
    // the stored 8/1/2026.
    EXPECT_EQ(DailySave::calendarNow.NewestDate, "8/9/2026");
    EXPECT_EQ(DailySave::GetNowDay(), 9);
    EXPECT_EQ(DailySave::curMonthDays, 31);
  }
}

TEST_F(DailyStore, TheFileIsOneCalendarPerLanguageWithTheRecordsFieldNames) {
  CompleteOn(2026, 5, 1);
  CompleteOn(2026, 5, 2);
  const std::string path = sandbox.path("CalendarJson_en");
  EXPECT_EQ(DailySave::FilePath(), path);
  // The text is compared byte for byte, so field order and spacing count too. Two stars have
  // opened the first chest, hence the single 0 in Getxing.
  EXPECT_EQ(
      ReadFileText(path).value_or(""),
      R"({"Years":[{"yearNum":2026,"Months":[{"MonthNum":5,"Days":[{"Day":1,"xing":1},{"Day":2,"xing":1}],)"
      R"("Getxing":[0]}]}],"NewestDate":"5/2/2026"})");
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  EXPECT_EQ(DailySave::FilePath(), sandbox.path("CalendarJson_de"));
  // The English calendar is still in memory and has to go before the German one is opened.
  DailySave::Reset();
  OpenOn(2026, 5, 2);
  EXPECT_EQ(DailySave::GetStarNum(), 0) << "German has a calendar of its own";
  LanguageService::Reset();
}

// A game killed while it saves its calendar again and again leaves one whole calendar or the other.
TEST_F(DailyStore, AKillDuringASaveLeavesTheOldOrTheNewCalendarNeverATornOne) {
  const std::string path = sandbox.path("CalendarJson_en");
  // Large enough that a write takes many system calls.
  std::string a = "{\"Years\":[],\"NewestDate\":\"" + std::string(400000, 'a') + "\"}";
  // The texts differ in letter and length, so a mixture equals neither: a shorter b written over a
  // in place would leave 100000 letters of a behind it.
  std::string b = "{\"Years\":[],\"NewestDate\":\"" + std::string(300000, 'b') + "\"}";
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(WriteFileAtomically(path, a));
    std::string report;
    // The lambda never returns; SIGKILL ends its process, and as that signal cannot be caught, no
    // cleanup code runs there.
    ASSERT_TRUE(PlayedAndEnded(
        path,
        [&](const std::string& file, int reportFd) {
          // The report comes in the middle of the saves, so the kill lands in one of them.
          for (int i = 0;; ++i) {
            WriteFileAtomically(file, i % 2 ? a : b);
            if (i == 8) WriteReport(reportFd, "saving");
          }
        },
        &report, SIGKILL));
    // A missing file becomes an empty text, which matches neither calendar and fails the check.
    const std::string left = ReadFileText(path).value_or("");
    EXPECT_TRUE(left == a || left == b) << "round " << round << ": " << left.size() << " bytes";
  }
}

}  // namespace
}  // namespace tavlo::testing
