// The draw of the day's level: only beyond the first hundred levels, only with ten words or more, kept
// for the day, and no endless draw when the level list has no such level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/ProgressFixtures.h"
#include "screens/CalendarView.h"

namespace tavlo::testing {
namespace {

// `count` levels of two words, except the levels named in `tenWords`, which have ten.
std::string Levels(int count, const std::vector<int>& tenWords) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    const bool ten = std::find(tenWords.begin(), tenWords.end(), i) != tenWords.end();
    for (int w = 0; w < (ten ? 10 : 2); ++w)
      text += std::string(w ? ";" : "") + "W" + std::to_string(i) + static_cast<char>('A' + w);
    text += "#Level " + std::to_string(i) + "\n";
  }
  return text;
}

class DailyLevelDraw : public ProgressScene {
 protected:
  void Start(int count, const std::vector<int>& tenWords) {
    content.WriteLevels("en", Levels(count, tenWords));
    content.WriteCatalogue({{"en", kTwelveLevelCatalogue}});
    StartObjects();
    ASSERT_EQ(LevelData::Instance->allLevelsData.size(), static_cast<size_t>(count));
  }
};

struct DrawCase {
  const char* what;
  int levels;
  std::vector<int> tenWords;
  int expected;  // the 0-based index, −1 for none
};

TEST_F(DailyLevelDraw, OnlyALevelAfterTheFirstHundredWithTenWordsIsDrawn) {
  const std::vector<DrawCase> cases = {
      {"one level qualifies", 150, {7, 50, 100, 131}, 130},
      {"the 101st is the first that may", 101, {101}, 100},
      {"no level beyond the hundredth", 100, {20, 100}, -1},
      {"none has ten words", 150, {}, -1},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameGlobals();
    PlayerPrefs::UseInMemory();
    ASSERT_NO_FATAL_FAILURE(Start(c.levels, c.tenWords));
    LogCapture log;
    EXPECT_EQ(CalendarViewManager::GetDaliyLevelIndex(), c.expected);
    if (c.expected >= 0) {
      EXPECT_EQ(PlayerPrefs::GetInt("en_DailyLevelIndex", 0), c.expected + 1);
    } else {
      EXPECT_FALSE(PlayerPrefs::HasKey("en_DailyLevelIndex"));
      EXPECT_TRUE(log.Contains("there is no daily level", LogLevel::Warning));
    }
  }
}

TEST_F(DailyLevelDraw, TheStoredLevelStaysAndAStoredNumberOutsideTheListIsDrawnAgain) {
  ASSERT_NO_FATAL_FAILURE(Start(150, {120, 140}));
  PlayerPrefs::SetInt("en_DailyLevelIndex", 5);
  EXPECT_EQ(CalendarViewManager::GetDaliyLevelIndex(), 4) << "a stored level is used as it is";
  PlayerPrefs::SetInt("en_DailyLevelIndex", 9999);
  LogCapture log;
  const int drawn = CalendarViewManager::GetDaliyLevelIndex();
  EXPECT_TRUE(drawn == 119 || drawn == 139) << drawn;
  EXPECT_TRUE(log.Contains("a new daily level is drawn", LogLevel::Warning));
  EXPECT_EQ(PlayerPrefs::GetInt("en_DailyLevelIndex", 0), drawn + 1);
  EXPECT_EQ(CalendarViewManager::GetDaliyLevelIndex(), drawn);
}

}  // namespace
}  // namespace tavlo::testing
