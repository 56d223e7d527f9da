// Coins and boosters: the first balance, charges preferring free uses, rewards, combos, half price.
#include "progress/PlayerCoinManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "progress/GameConfig.h"
#include "progress/ProgressFixtures.h"
#include "uikit/GUIEventHandler.h"

namespace tavlo {
namespace {

// Hint 25 (odd, so half price leaves a fraction), series 50, video 25, combo table 5, 10, 20.
constexpr const char* kDocument =
    R"({"init_coins": 200, "hint_coins": 25, "wholeword_coins": 75, "shuffle_coins": 10,
        "bonus_coins": 2, "video_reward_coins": 25, "chapter_reward_coins": 50,
        "brilliance_number": [5, 10, 20], "Update": {}})";

// Puts the installed configuration, the event hub and the coin manager on top of the scene that
// ProgressScene builds. A test body starts with all of them running and with no balance stored
// yet.
class Coins : public testing::ProgressScene {
 protected:
  void SetUp() override {
    ProgressScene::SetUp();
    // The configuration goes in after the base SetUp, which resets the game globals, and before
    // StartScene creates the objects, so the prices and the starting balance are in place when
    // those objects start.
    GameConfig::config = GameConfig::Accept(kDocument);
    GameConfig::InstallConfigSource();
    StartScene();
    SceneObject* hub = SceneObject::Create("GUIEventHandler");
    events = hub->AddComponent<GUIEventHandler>();
    coins = SceneObject::Create("PlayerCoinManager")->AddComponent<PlayerCoinManager>();
    // The hub and the coin manager are added after the step inside StartScene, so they need a step
    // of their own before a test calls them.
    engine.Step(0.05);
  }
  void TearDown() override { ProgressScene::TearDown(); }

  GUIEventHandler* events = nullptr;
  PlayerCoinManager* coins = nullptr;
};

// Reading the balance has a side effect: it stores the starting amount. The key check must
// therefore come before the first CoinBalance call, and it also shows that starting the scene
// reads no balance.
TEST_F(Coins, FirstBalanceReadWritesStartingBalance) {
  EXPECT_FALSE(PlayerPrefs::HasKey("player_own_coins"));
  EXPECT_FLOAT_EQ(data->CoinBalance(), 200);
  // The fallback of 0 differs from the expected 200, so a missing key fails here.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player_own_coins", 0), 200);
}

// Runs the same two uses for three boosters. The first use takes the free one and leaves 200
// coins; the second is charged, leaving 175 after a hint, 125 after a fan and 190 after a shuffle.
TEST_F(Coins, BoostersUseFreeUsesBeforeCoins) {
  // `use` is a plain function: GCC 12's undefined-behaviour sanitizer miscompiles tables of
  // member-function pointers.
  struct Case {
    const char* name;
    void (*use)(PlayerCoinManager&);
    int (*free)();
    void (*setFree)(int);
    float price;
  };
  const Case cases[] = {
      {"hint", [](PlayerCoinManager& m) { m.PlayerUseAHint(); }, &GameData::FreeHintCount,
       &GameData::SetFreeHintCount, 25},
      {"fan", [](PlayerCoinManager& m) { m.PlayerUseAFan(); }, &GameData::FreeWholeWordCount,
       &GameData::SetFreeWholeWordCount, 75},
      {"shuffle", [](PlayerCoinManager& m) { m.PlayerUseAShuffle(); }, &GameData::FreeShuffleCount,
       &GameData::SetFreeShuffleCount, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refills the balance on each pass; otherwise the shuffle case would start from what the fan
    // left.
    data->SetCoinBalance(200);
    c.setFree(1);
    c.use(*coins);
    EXPECT_EQ(c.free(), 0);
    EXPECT_FLOAT_EQ(data->CoinBalance(), 200);
    // With no free use left, the count must stay at 0 and not go to -1 while the coins pay.
    c.use(*coins);
    EXPECT_EQ(c.free(), 0);
    EXPECT_FLOAT_EQ(data->CoinBalance(), 200 - c.price);
  }
}

// The charge is 25 * 0.5 = 12.5, so 100 becomes 87.5. Rounding the price or the balance to whole
// coins would fail here, and the stored value has to keep the fraction too.
TEST_F(Coins, HalfPriceHintLeavesUnroundedBalance) {
  data->SetCoinBalance(100);
  data->SetHintCostMultiply(0.5f);
  coins->PlayerUseAHint();
  EXPECT_FLOAT_EQ(data->CoinBalance(), 87.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player_own_coins", 0), 87.5f);
}

// Three bonus words at 2 coins give 6, then the series reward adds 50 for 56. The second check
// builds on the first balance.
TEST_F(Coins, RewardsCreditConfiguredAmounts) {
  data->SetCoinBalance(0);
  coins->PlayerFindBonusWord(3);
  EXPECT_FLOAT_EQ(data->CoinBalance(), 6);
  coins->PlayerFinishChapter(false);
  EXPECT_FLOAT_EQ(data->CoinBalance(), 56);
}

// The doubling video pays 25 through the hub, the doubled claim 75: twice the series reward in all.
TEST_F(Coins, DoubledSeriesRewardTotalsTwiceTheReward) {
  data->SetCoinBalance(0);
  // The test raises this on the hub and calls nothing on the coin manager, so the 25 shows that
  // the event itself leads to the credit.
  events->RewardVideoCompleted();
  EXPECT_FLOAT_EQ(data->CoinBalance(), 25);
  coins->PlayerFinishChapter(true);
  EXPECT_FLOAT_EQ(data->CoinBalance(), 100);
}

// StartScene writes 12 levels by default, so an unlock level of 11 is still short of the end and
// must leave the completion key absent. The same call at MaxLevel() sets it to 1.
TEST_F(Coins, FinishingAtLastLevelMarksLanguageComplete) {
  PlayerPrefs::SetInt(GameData::UnlockLevelKey(), 11);
  coins->PlayerFinishChapter(false);
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::IsAllLevelComplete()));
  PlayerPrefs::SetInt(GameData::UnlockLevelKey(), LevelData::MaxLevel());
  coins->PlayerFinishChapter(false);
  EXPECT_EQ(PlayerPrefs::GetInt(GameData::IsAllLevelComplete(), 0), 1);
}

// Combos 1 to 3 earn 5, 10 and 20, and combo 4 earns the last entry again: 5 + 10 + 20 + 20 = 55.
// Setting the combo count is what adds the points, so the loop passes through each count in turn.
TEST_F(Coins, CombosEarnTableEntriesAndLastEntryBeyond) {
  data->SetBrilliancePoint(0);
  for (int combo = 1; combo <= 4; ++combo) GameData::SetPlayingGameCombos(combo);
  EXPECT_EQ(GameData::PlayingGameBrilliancePoint(), 55);
  // Moves the level's 55 points into the lasting total and clears both per-level values, so the
  // next level starts from zero.
  data->UpdateBrilliancePointAfterPlayingANewLevel();
  EXPECT_EQ(data->BrilliancePoint(), 55);
  EXPECT_EQ(GameData::PlayingGameCombos(), 0);
  EXPECT_EQ(GameData::PlayingGameBrilliancePoint(), 0);
}

// Steps engine time and the wall clock together, collecting the countdown's updates.
class HalfPrice : public Coins {
 protected:
  void Advance(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest step, so a quotient that falls just below a
    // whole number does not lose one. For 0.1 s this gives 2 steps, for 1800 s it gives 36000.
    const int steps = static_cast<int>(seconds / 0.05 + 0.5);
    for (int i = 0; i < steps; ++i) {
      // The 50 ms here and the 0.05 s step below must stay equal, or the wall clock and the engine
      // time drift apart. The clock moves first, so the frame already sees the new time.
      now = now.AddMilliseconds(50);
      Clock::Set(now);
      engine.Step(0.05);
    }
  }
  std::string Last() const {
    if (shown.empty()) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(shown.back().first),
                  static_cast<long long>(shown.back().second));
    return text;
  }
  void Listen() {
    // The handler writes to `shown` through `this`. Since `sub` is declared after `shown`, it is
    // destroyed before it.
    sub = data->onCountDownUpdateAction.Subscribe([this](int64_t m, int64_t s) { shown.emplace_back(m, s); });
  }
  // Must be the same instant that ProgressScene::SetUp gives the clock; otherwise the first
  // Advance would make the wall clock jump.
  DateTime now = DateTime(2026, 3, 10, 12, 0, 0);
  std::vector<std::pair<int64_t, int64_t>> shown;
  Subscription sub;
};

// After 0.1 s the display still reads the full 30:00. At 1800.1 s it reads 00:00 with the half
// price still on, and by 1801.1 s the price is back to 1 and both stored keys are gone.
TEST_F(HalfPrice, PeriodShowsFullTimeFirstAndEndsOneTickAfterZero) {
  Listen();
  data->StartHalfPriceCountdown(1800);
  EXPECT_FLOAT_EQ(data->HintCostMultiply(), 0.5f);
  Advance(0.1);
  EXPECT_EQ(Last(), "30:00");
  Advance(1800);
  EXPECT_EQ(Last(), "00:00");
  EXPECT_FLOAT_EQ(data->HintCostMultiply(), 0.5f);
  Advance(1);
  EXPECT_FLOAT_EQ(data->HintCostMultiply(), 1.0f);
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::kHalfPriceStartKey));
  EXPECT_FALSE(PlayerPrefs::HasKey(GameData::kHalfPriceDurationKey));
}

// 3700 s is 61 minutes 40 seconds. The minutes passed to the listener leave out the full hour, so
// the text is 01:40 and not 61:40.
TEST_F(HalfPrice, LongPeriodShowsMinutesWithinTheHour) {
  Listen();
  data->StartHalfPriceCountdown(3700);
  Advance(0.1);
  EXPECT_EQ(Last(), "01:40");
}

}  // namespace
}  // namespace tavlo
