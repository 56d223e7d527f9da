// The daily challenge in the composed game: the day's level from the home screen, the month grid, the
// star landing on today's cell, the chests and the way back once today's daily is done.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/DateTime.h"
#include "platform/core/Files.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/DailySave.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/LevelKeys.h"
#include "screens/CalendarView.h"
#include "screens/CompleteGameView.h"
#include "screens/DailyReward.h"
#include "screens/HomeView.h"
#include "screens/PackagedPlayScreen.h"

namespace tavlo::testing {
namespace {

// SetUp is emptied because each test first chooses its day and stored calendar; the game starts
// only when the test calls LaunchOn, which can run several times to act out restarts.
class DailyChallenge : public PackagedPlayScreen {
 protected:
  DailyChallenge() { firstScreen = SceneType::Home; }
  void SetUp() override {}
  void TearDown() override {
    PackagedPlayScreen::TearDown();
    // The fixed day must not leak into later tests. It is undone after the base class has torn the
    // game down, so the game never sees the date jump while closing.
    Clock::UseSystemTime();
  }

  // A player past level 14 starts the game on `day`: the process before it has ended, and the stored
  // calendar file is then `calendar` (nullopt keeps the one there, "" removes it).
  void LaunchOn(const DateTime& day, const std::optional<std::string>& calendar = std::nullopt) {
    if (launched_) {
      // Destroying the engine and building a new one stands for a restart: the stored preferences
      // and the data folder survive, while everything held in memory is gone. view and board
      // pointed into the old engine, so they are cleared.
      engine_.reset();
      engine_.emplace();
      view = nullptr;
      board = nullptr;
    } else {
      // Done on the first launch only, since repeating it would wipe what a second launch is meant
      // to find. The in-memory store has to be in place before any of the values below are
      // written.
      PlayerPrefs::UseInMemory();
      LanguageService::ResetToFirstUse();
      IntroduceEveryBooster();
      GameData::SetUnlockLevel(20);
      PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), 20);
      GameData::SetNeverPlayBefore(0);
    }
    const std::filesystem::path file = dataFolder.dir() / "CalendarJson_en";
    if (calendar && calendar->empty()) std::filesystem::remove(file);
    if (calendar && !calendar->empty()) {
      ASSERT_TRUE(WriteFileAtomically(file, *calendar));
    }
    // The date has to be set before the start, because the launch itself compares days and forgets
    // yesterday's level.
    Clock::Set(day);
    // A fatal assertion leaves only the function it stands in, so this helper checks for one after
    // StartGame, and the tests wrap their calls to the helper in the same way.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    launched_ = true;
    ASSERT_EQ(current(), SceneType::Home);
  }

  // Gives null when there is no calendar controller. Shown takes that as not shown, but the tests
  // that read a component straight from the result need the calendar to be open.
  SceneObject* CalendarElement(const std::string& path) const {
    auto* controller = SceneObject::FindObjectOfType<CalendarViewController>(true);
    return controller ? controller->gameObject->FindChild(path) : nullptr;
  }
  bool Shown(SceneObject* element) const { return element && element->activeInHierarchy(); }
  // Presses the screen at the element's position instead of calling its handler, so the press
  // takes the same road as a player's.
  void Tap(SceneObject* element) {
    ASSERT_TRUE(Shown(element));
    h.Tap(element->rectTransform()->position().xy());
  }
  // Two seconds let the change of screen finish. Where it leads depends on whether today's daily
  // is done, so the caller checks the screen.
  void TapDaily() {
    HomeViewManager* home = SceneObject::FindObjectOfType<HomeViewManager>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(Shown(home->dailyBtn->gameObject));
    h.Tap(home->dailyBtn->rectTransform()->position().xy());
    h.RunFor(2);
  }
  // Goes straight to the calendar, without the home button that would start the level while
  // today's daily is still open.
  void OpenCalendar() {
    ApplicationSceneManager::Instance->SwitchToCalendarScene();
    h.RunFor(1);
    ASSERT_EQ(current(), SceneType::Calendar);
  }
  CalendarPanel* panel() const { return SceneObject::FindObjectOfType<CalendarPanel>(); }
  CalendarViewManager* calendar() const { return SceneObject::FindObjectOfType<CalendarViewManager>(); }
  RewardItem* chest(int i) const {
    return CalendarElement("Reward/Chests/Chest" + std::to_string(i))->GetComponent<RewardItem>();
  }
  std::string PlayLabel() const { return calendar()->playText->text; }
  // The fallback of -1 tells a balance that was never stored from a balance of zero.
  static float StoredCoins() { return PlayerPrefs::GetFloat(LanguageService::kCoinBalanceKey, -1); }
  int CurrentOrder() const { return GameInfoHolder::Instance->currentLevel()->order; }

  bool launched_ = false;
};

TEST_F(DailyChallenge, OneLevelADayBeyondTheFirstHundredTheSameForEveryLaunchOfTheDay) {
  ASSERT_NO_FATAL_FAILURE(LaunchOn(DateTime(2026, 5, 14, 8, 0, 0)));
  ASSERT_NO_FATAL_FAILURE(TapDaily());
  ASSERT_EQ(current(), SceneType::GamePlay);
  EXPECT_EQ(GameData::curGameMode, GameMode::Daily);
  const int order = CurrentOrder();
  EXPECT_GT(order, 100);
  // Orders count from 1 and the vector from 0, hence the minus one.
  EXPECT_GE(LevelData::Instance->allLevelsData[static_cast<size_t>(order - 1)]->LevelWords().size(), 10u);
  EXPECT_EQ(PlayerPrefs::GetInt("en_DailyLevelIndex", 0), order);
  EXPECT_EQ(GameData::UnlockLevel(), order) << "the daily mode reads the daily level";

  // A key of another language, planted by hand: it must survive a second launch on the same day
  // and vanish with the next day's, which shows that the daily reset is not limited to the
  // language being played.
  PlayerPrefs::SetString("de_daily_matched_level_word", "HAUS");
  ASSERT_NO_FATAL_FAILURE(LaunchOn(DateTime(2026, 5, 14, 21, 0, 0)));
  ASSERT_NO_FATAL_FAILURE(TapDaily());
  EXPECT_EQ(CurrentOrder(), order) << "a second launch of the day plays the same level";
  EXPECT_TRUE(PlayerPrefs::HasKey("de_daily_matched_level_word"));

  ASSERT_NO_FATAL_FAILURE(LaunchOn(DateTime(2026, 5, 15, 8, 0, 0)));
  EXPECT_FALSE(PlayerPrefs::HasKey("en_DailyLevelIndex")) << "the new day's launch forgot yesterday's level";
  EXPECT_FALSE(PlayerPrefs::HasKey("de_daily_matched_level_word"));
  ASSERT_NO_FATAL_FAILURE(TapDaily());
  // The new level is not compared with yesterday's; only its range and its stored index are
  // checked.
  EXPECT_GT(CurrentOrder(), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("en_DailyLevelIndex", 0), CurrentOrder()) << "and drew today's";
}

// firstday is the column of the 1st, with Sunday as 0. The rows follow from it: August 2026 has 6
// + 31 = 37 cells, so 6 rows; June has 1 + 30 = 31, so 5; February has 0 + 28, exactly 4. scroll
// is one row height, 138, when today falls in the sixth row, otherwise 0.
struct GridCase {
  DateTime today;
  int firstday, rows;
  float scroll;
};

TEST_F(DailyChallenge, TheMonthGridStartsOnItsWeekdayAndScrollsTodayIntoSight) {
  const std::vector<GridCase> cases = {
      {DateTime(2026, 8, 30), 6, 6, 138},  // the 1st a Saturday: 31 days need 6 rows
      {DateTime(2026, 8, 29), 6, 6, 0},    // the 29th is still in the fifth row
      {DateTime(2026, 5, 31), 5, 6, 138}, {DateTime(2026, 6, 30), 1, 5, 0}, {DateTime(2026, 2, 15), 0, 4, 0},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.today.Format("yyyy-MM-dd"));
    // Each case a calendar of its own: the day before another case's would count as a clock set back.
    ASSERT_NO_FATAL_FAILURE(LaunchOn(c.today, ""));
    ASSERT_NO_FATAL_FAILURE(OpenCalendar());
    CalendarPanel* grid = panel();
    const int days = DateTime::DaysInMonth(c.today.Year(), c.today.Month());
    EXPECT_EQ(grid->rows, c.rows);
    EXPECT_FLOAT_EQ(grid->Content->anchoredPosition.y, c.scroll);
    EXPECT_FLOAT_EQ(grid->Content->sizeDelta.y, 138.f * static_cast<float>(c.rows));
    int shown = 0;
    // The array can hold more cells than the month has days, so only the active ones are counted.
    for (CalendarItem* item : grid->dayarr) shown += item->gameObject->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, days);
    CalendarItem* first = grid->dayarr[0];
    EXPECT_EQ(first->text->text, "1");
    // Columns are 132 wide: with the 1st on a Saturday the first cell sits at 6 * 132 = 792.
    EXPECT_FLOAT_EQ(first->rectTransform()->anchoredPosition.x, 132.f * static_cast<float>(c.firstday));
    EXPECT_FLOAT_EQ(first->rectTransform()->anchoredPosition.y, 0);
    CalendarItem* last = grid->dayarr[static_cast<size_t>(days - 1)];
    // Rows run downwards, so y is negative: in a month of 6 rows the last day sits at -690.
    EXPECT_FLOAT_EQ(last->rectTransform()->anchoredPosition.y, -138.f * static_cast<float>(c.rows - 1));
    // Past days show an empty star slot, today is the current cell, days to come have no slot.
    const int today = c.today.Day();
    // Cells are indexed by day minus one, so today - 2 is yesterday's cell and today is
    // tomorrow's. The two guards below cover the 1st, which has no yesterday in the grid, and the
    // last of the month, which has no tomorrow, as with 31 May.
    ASSERT_EQ(grid->curItem, grid->dayarr[static_cast<size_t>(today - 1)]);
    if (today > 1) {
      EXPECT_EQ(grid->dayarr[static_cast<size_t>(today - 2)]->starState, CalendarItem::Empty);
    }
    if (today < days) {
      EXPECT_EQ(grid->dayarr[static_cast<size_t>(today)]->starState, CalendarItem::NoSlot);
    }
    EXPECT_EQ(CalendarElement("Month/Header/Day")->GetComponent<Text>()->text, std::to_string(today));
    EXPECT_EQ(CalendarElement("Month/Header/Month")->GetComponent<Text>()->text,
              std::to_string(c.today.Month()));
  }
}

// The whole road: home's daily button, the level, the level-complete screen's star landing on today's
// cell, and the chest the second star of May opens.
TEST_F(DailyChallenge, TodaysDailyEarnsItsStarOnTheCalendarAndTheSecondStarOpensTheFirstChest) {
  // The stored month already has the star of 1 May and no chest waiting, so today's star is the
  // second one. NewestDate is written month first.
  ASSERT_NO_FATAL_FAILURE(LaunchOn(
      DateTime(2026, 5, 2, 10, 0, 0),
      R"({"Years":[{"yearNum":2026,"Months":[{"MonthNum":5,"Days":[{"Day":1,"xing":1}],"Getxing":[]}]}],)"
      R"("NewestDate":"5/1/2026"})"));
  ASSERT_NO_FATAL_FAILURE(TapDaily());
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
  for (int w = 0; w < static_cast<int>(board->levelWords.size()); ++w) SpellWord(w);
  ASSERT_TRUE(h.RunUntil([this] { return current() == SceneType::GameComplete; }, 5));
  EXPECT_EQ(PlayerPrefs::GetInt("en_IsDailyComplete", 0), 1);
  // Gives the level-complete screen time to bring in its buttons before one is pressed.
  h.RunFor(4.5);
  auto* complete = SceneObject::FindObjectOfType<CompleteGameView>();
  ASSERT_NE(complete, nullptr);
  h.Tap(complete->gameObject->FindChild("Tools/Buttons/Daily/Button")->rectTransform()->position().xy());
  ASSERT_TRUE(h.RunUntil([this] { return current() == SceneType::Calendar; }, 3));
  h.RunFor(0.5);
  CalendarItem* today = panel()->curItem;
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->day, 2);
  // The completion is already stored at this point, yet cell and counter still show the old state;
  // they may change only once the star has arrived.
  EXPECT_EQ(today->starState, CalendarItem::Empty) << "the star is still on its way";
  EXPECT_EQ(CalendarElement("Reward/Bar/Count")->GetComponent<Text>()->text, "1/31");
  // 0.6 s of waiting and a 1 s flight after the screen appeared: the star is on today's slot.
  h.RunFor(1.3);
  // The star belongs to the level-complete view although the calendar is the current screen, so
  // that view has to stay alive during the flight. By now 0.5 + 1.3 = 1.8 s have passed, just
  // beyond the landing at 1.6 s.
  RectTransform* star = complete->completeStar->Rect();
  ASSERT_TRUE(star->gameObject->activeInHierarchy());
  EXPECT_LT((star->position().xy() - today->StarSlot()->position().xy()).magnitude(), 1.f);
  EXPECT_GT(star->localScale.x, 0.9f) << "the star is in sight as it lands";
  EXPECT_FLOAT_EQ(complete->completeStar->image->color.a, 1);
  h.RunFor(2);
  // Only now does the cell change, and the bar with it: 2 of May's 31 days.
  EXPECT_EQ(today->starState, CalendarItem::Earned);
  EXPECT_EQ(panel()->dayarr[0]->starState, CalendarItem::Earned);
  EXPECT_EQ(CalendarElement("Reward/Bar/Count")->GetComponent<Text>()->text, "2/31");
  EXPECT_NEAR(CalendarElement("Reward/Bar/Fill")->GetComponent<Image>()->fillAmount, 2.f / 31.f, 1e-4);
  EXPECT_FALSE(complete->completeStar->gameObject->activeSelf()) << "the star went home";
  EXPECT_EQ(PlayLabel(), "BACK");
  EXPECT_TRUE(Shown(CalendarElement("Tip")));

  // Two stars are enough for the first chest but not for the second.
  EXPECT_EQ(chest(0)->State(), RewardState::CanReceive);
  EXPECT_EQ(chest(1)->State(), RewardState::CantReceive);
  const float coins = StoredCoins();  // the level's own coins are paid by now
  ASSERT_NO_FATAL_FAILURE(Tap(chest(0)->gameObject));
  h.RunFor(1);
  EXPECT_EQ(chest(0)->State(), RewardState::Received);
  EXPECT_FLOAT_EQ(StoredCoins(), coins + 100);
  std::string why;
  // Read back from the file, not from the running game, so it proves that the second day and the
  // collected chest were both saved.
  const std::optional<Calendar> saved =
      CalendarFromJson(*ReadFileText(dataFolder.dir() / "CalendarJson_en"), why);
  ASSERT_TRUE(saved) << why;
  const MonthBean& may = saved->Years[0].Months[0];
  EXPECT_EQ(may.Days.size(), 2u);
  EXPECT_TRUE(may.Getxing.empty()) << "the chest is collected for good";
}

// Getxing lists the chests that are earned but not yet collected, by index, so [0,1] leaves both
// open to a press. Ten starred days up to yesterday go with it.
TEST_F(DailyChallenge, TwoPendingChestsPayOnceEachNeverTwiceForQuickPresses) {
  std::string days;
  for (int d = 1; d <= 10; ++d)
    days += std::string(d > 1 ? "," : "") + R"({"Day":)" + std::to_string(d) + R"(,"xing":1})";
  ASSERT_NO_FATAL_FAILURE(LaunchOn(DateTime(2026, 5, 11, 9, 0, 0),
                                   R"({"Years":[{"yearNum":2026,"Months":[{"MonthNum":5,"Days":[)" + days +
                                       R"(],"Getxing":[0,1]}]}],"NewestDate":"5/10/2026"})"));
  ASSERT_NO_FATAL_FAILURE(OpenCalendar());
  const float coins = StoredCoins();
  ASSERT_EQ(chest(0)->State(), RewardState::CanReceive);
  ASSERT_EQ(chest(1)->State(), RewardState::CanReceive);
  ASSERT_NO_FATAL_FAILURE(Tap(chest(0)->gameObject));
  h.RunFor(0.2);
  ASSERT_NO_FATAL_FAILURE(Tap(chest(1)->gameObject));
  h.RunFor(0.2);
  // The second press comes 0.2 s after the first, while the first payout is still running: it must
  // be ignored without using up the chest, which therefore stays collectable.
  EXPECT_FLOAT_EQ(StoredCoins(), coins + 100) << "the quick second press pays nothing";
  EXPECT_EQ(chest(1)->State(), RewardState::CanReceive);
  h.RunFor(1.5);
  ASSERT_NO_FATAL_FAILURE(Tap(chest(1)->gameObject));
  h.RunFor(0.2);
  // After the wait the same chest pays its own 200, making 100 + 200 = 300 above the starting
  // balance.
  EXPECT_FLOAT_EQ(StoredCoins(), coins + 300);
  EXPECT_EQ(chest(1)->State(), RewardState::Received);
}

TEST_F(DailyChallenge, OnceTodaysDailyIsDoneTheDailyButtonOpensTheCalendarAndBackGoesHome) {
  ASSERT_NO_FATAL_FAILURE(LaunchOn(DateTime(2026, 5, 20, 9, 0, 0)));
  // Set by hand after the launch, so the day counts as done without playing the level.
  PlayerPrefs::SetInt("en_IsDailyComplete", 1);
  ASSERT_NO_FATAL_FAILURE(TapDaily());
  ASSERT_EQ(current(), SceneType::Calendar);
  // The daily button must not leave the game in daily mode when it only opens the calendar, since
  // the level getters read the daily level in that mode.
  EXPECT_EQ(GameData::curGameMode, GameMode::Normal);
  EXPECT_EQ(PlayLabel(), "BACK");
  EXPECT_TRUE(Shown(CalendarElement("Tip")));
  // The same button that starts the daily elsewhere acts as the way back here, matching its label.
  ASSERT_NO_FATAL_FAILURE(Tap(calendar()->playBtn->gameObject));
  h.RunFor(1.5);
  EXPECT_EQ(current(), SceneType::Home);
  EXPECT_EQ(GameData::curGameMode, GameMode::Normal);
}

TEST_F(DailyChallenge, BeforeTodaysDailyThePlayButtonSaysPlayAndStartsIt) {
  ASSERT_NO_FATAL_FAILURE(LaunchOn(DateTime(2026, 5, 20, 9, 0, 0)));
  ASSERT_NO_FATAL_FAILURE(OpenCalendar());
  EXPECT_EQ(PlayLabel(), "PLAY");
  EXPECT_FALSE(Shown(CalendarElement("Tip")));
  ASSERT_NO_FATAL_FAILURE(Tap(calendar()->playBtn->gameObject));
  h.RunFor(2);
  EXPECT_EQ(current(), SceneType::GamePlay);
  EXPECT_EQ(GameData::curGameMode, GameMode::Daily);
  // Starting from the calendar uses the same stored daily index as starting from the home screen,
  // so both ways lead to one level a day.
  EXPECT_EQ(CurrentOrder(), PlayerPrefs::GetInt("en_DailyLevelIndex", 0));
}

}  // namespace
}  // namespace tavlo::testing
