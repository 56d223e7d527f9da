// Tests of the progress store: key names per language and mode, progress rules, lists, combos, daily keys.
#include "progress/GameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "progress/ProgressFixtures.h"
#include "support/ListedStore.h"
#include "uikit/GUIEventHandler.h"

namespace tavlo {
namespace {

using testing::ListedStore;
using testing::ProgressScene;

// Plants raw PlayerPrefs values, calls GameData, and then checks both its answers and the raw keys
// left behind. The key names are spelled out as literals because they are the save format: a
// changed name would lose a player's stored progress. They depend on the current language and on
// GameData::curGameMode, which are shared, so a check has to set the mode it means before asking
// for a key. Rules that need the catalogue or the `data` object come after StartScene, which
// brings up twelve levels; the remaining tests work on the static functions alone.
class GameDataTest : public ProgressScene {};

// English stores these two values without a prefix, although its other keys, such as
// en_DailyLevelIndex, carry one. Adding the prefix for the sake of order would send English
// players back to level 1.
TEST_F(GameDataTest, FreshInstallReadsTheLanguagesUnlockKeyWithoutWriting) {
  struct Case {
    LanguageType language;
    const char* unlockKey;
    const char* layoutKey;
  };
  const Case cases[] = {
      {LanguageType::EN, "current_unlock_level", "CurrentLevelLetterLayout"},
      {LanguageType::DE, "de_current_unlock_level", "de_CurrentLevelLetterLayout"},
      {LanguageType::TH, "th_current_unlock_level", "th_CurrentLevelLetterLayout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unlockKey);
    // Removes what the previous language planted, so that each one starts like a new install.
    PlayerPrefs::DeleteAll();
    LanguageService::SetCurrentLanguage(c.language);
    EXPECT_EQ(GameData::UnlockLevelKey(), c.unlockKey);
    EXPECT_EQ(GameData::SaveLayoutStr(), c.layoutKey);
    EXPECT_EQ(GameData::UnlockLevel(), 1);
    EXPECT_EQ(GameData::LastPlayingLevelOrder(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(c.unlockKey)) << "a read must not write the default";
    // Another language's progress is not this one's.
    PlayerPrefs::SetInt(c.language == LanguageType::EN ? "en_current_unlock_level" : "current_unlock_level",
                        30);
    // The planted 30 is a decoy. For English it sits under the prefixed name that English does not
    // use, for the others under the English key, so a wrong prefix rule would return 30 here
    // instead of 1.
    EXPECT_EQ(GameData::UnlockLevel(), 1);
    PlayerPrefs::SetInt(c.unlockKey, 7);
    EXPECT_EQ(GameData::UnlockLevel(), 7);
  }
}

TEST_F(GameDataTest, LevelInProgressKeysAndTheirDailyTwins) {
  LanguageService::SetCurrentLanguage(LanguageType::FR);
  struct Case {
    const char* what;
    // Held as a function and called again in each mode, because the name is built from the mode at
    // the time of the call.
    std::function<std::string()> key;
    const char* normal;
    const char* daily;
  };
  // The daily names follow no single rule. Some insert daily_, the bonus words and the whole word
  // insert daily__ with two underscores, and the reveal and reward keys swap Normal_0 for Daily_0.
  // The rest, such as the saved hint and the rotation, use one key for both modes, so a write in
  // one mode is seen in the other. The uneven spellings have to stay, as they name stored values.
  const Case cases[] = {
      {"unmatched", GameData::unmatchLevelWordKey, "fr_unmatched_level_word",
       "fr_daily_unmatched_level_word"},
      {"matched", GameData::matchLevelWordKey, "fr_matched_level_word", "fr_daily_matched_level_word"},
      {"bonus", GameData::bonusDictionaryWordKey, "fr_bonus_Dictionary_Word",
       "fr_daily__bonus_Dictionary_Word"},
      {"layout", GameData::TavloLevelLayoutKey, "fr_Tavlo_CurrentLevelLayout",
       "fr_daily_Tavlo_CurrentLevelLayout"},
      {"colour", GameData::TavloColorKey, "fr_Tavlo_WordColor", "fr_daily_Tavlo_WordColor"},
      {"whole word", GameData::TavloWholeWordKey, "fr_Tavlo_WholeWord", "fr_daily__Tavlo_WholeWord"},
      {"hint word", GameData::TavloHintWordKey, "fr_Tavlo_HintWord", "fr_daily_Tavlo_HintWord"},
      {"saved hint", GameData::HintWordSaveKey, "fr_save_hint_word", "fr_save_hint_word"},
      {"saved fan", GameData::FanWordSaveKey, "fr_save_fan_word", "fr_save_fan_word"},
      {"hash", GameData::LevelWordHash, "fr_Level_Word_Hash", "fr_Level_Word_Hash"},
      {"rotate", GameData::RotateSaveKey, "fr_Rotate_State", "fr_Rotate_State"},
      {"colour index", GameData::WordColorSaveKey, "fr_Word_Color_Index", "fr_Word_Color_Index"},
      {"reveal", GameData::RevealLevelWordKey, "fr_Normal_0_RevealLevelWord_Key",
       "fr_Daily_0_RevealLevelWord_Key"},
      {"letter reveal", GameData::WordLetterRevealIndexKey, "fr_Normal_0_WordLetterRevealIndex_Key",
       "fr_Daily_0_WordLetterRevealIndex_Key"},
      {"reward info", GameData::RewardLetterInfo_Key, "fr_Normal_0_RewardLetterInfo_Key",
       "fr_Daily_0_RewardLetterInfo_Key"},
      {"daily complete", GameData::IsDailyComplete_Key, "fr_IsDailyComplete", "fr_IsDailyComplete"},
      {"all complete", GameData::IsAllLevelComplete, "fr_IsAllLevelComplete", "fr_IsAllLevelComplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameData::curGameMode = GameMode::Normal;
    EXPECT_EQ(c.key(), c.normal);
    GameData::curGameMode = GameMode::Daily;
    EXPECT_EQ(c.key(), c.daily);
  }
}

// With level 5 current, the normal key contains 5, so the count belongs to that level. The daily
// key has a fixed 0 in the same place, whatever the level.
TEST_F(GameDataTest, RewardLetterCountKeyTakesTheCurrentLevelInNormalModeOnly) {
  StartScene();
  PlaceOn(5, 5);
  EXPECT_EQ(GameData::RewardLetterCount_Key(), "en_Normal_5_RewardLetterCount_Key");
  GameData::curGameMode = GameMode::Daily;
  EXPECT_EQ(GameData::RewardLetterCount_Key(), "en_Daily_0_RewardLetterCount_Key");
}

TEST_F(GameDataTest, LastPlayingLevelOrderRaisesUnlockOnlyForwardAndWithinTheCatalogue) {
  StartScene();
  int unlockEvents = 0;
  auto sub = GameData::onUnlockLevelChange.Subscribe([&] { ++unlockEvents; });
  struct Case {
    const char* what;
    int unlock, playing, write;
    int wantUnlock, wantPlaying;
    bool daily;
  };
  // From 5 with 5 unlocked, writing 6 moves both numbers to 6. Writing 3 with 9 unlocked moves
  // just the playing level, since a replay must not lock levels again. The catalogue ends at 12,
  // so 12 is taken and 13 is dropped without touching either number.
  const Case cases[] = {
      {"frontier moves on", 5, 5, 6, 6, 6, false},
      {"replay moves back", 9, 9, 3, 9, 3, false},
      {"zero ignored", 4, 4, 0, 4, 4, false},
      {"negative ignored", 4, 4, -2, 4, 4, false},
      {"beyond the catalogue ignored", 12, 12, 13, 12, 12, false},
      {"the last level is allowed", 11, 11, 12, 12, 12, false},
      {"daily mode ignored", 4, 4, 6, 4, 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Planted straight into the store, because going through the setters would apply the very
    // rules under test and could raise events.
    PlayerPrefs::SetInt(GameData::UnlockLevelKey(), c.unlock);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), c.playing);
    GameData::curGameMode = c.daily ? GameMode::Daily : GameMode::Normal;
    unlockEvents = 0;
    GameData::SetLastPlayingLevelOrder(c.write);
    // The reads need normal mode again: in daily mode UnlockLevel answers from the daily index,
    // and the check would look at the wrong number.
    GameData::curGameMode = GameMode::Normal;
    EXPECT_EQ(GameData::UnlockLevel(), c.wantUnlock);
    EXPECT_EQ(GameData::LastPlayingLevelOrder(), c.wantPlaying);
    // Listeners hear of a real raise once, and of nothing when the unlock level stays where it
    // was, as in a replay or a refused write.
    EXPECT_EQ(unlockEvents, c.wantUnlock != c.unlock ? 1 : 0);
  }
}

// In daily mode the getter and the setter use different keys, so a value just set is not read
// back: after SetUnlockLevel(41) the normal key holds 41 while the daily index is still 17. Code
// that sets and then reads has to know the mode.
TEST_F(GameDataTest, DailyModeUnlockReadsTheDailyIndexButWritesTheNormalKey) {
  PlayerPrefs::SetInt("en_DailyLevelIndex", 17);
  PlayerPrefs::SetInt("current_unlock_level", 40);
  GameData::curGameMode = GameMode::Daily;
  EXPECT_EQ(GameData::UnlockLevel(), 17);
  GameData::SetUnlockLevel(41);
  EXPECT_EQ(PlayerPrefs::GetInt("current_unlock_level"), 41);
  EXPECT_EQ(PlayerPrefs::GetInt("en_DailyLevelIndex"), 17);
}

TEST_F(GameDataTest, ResetMatchedWordClearsOnlyTheCurrentModesLevel) {
  // This store can list its whole content, so the test compares everything that is left and also
  // notices a key that was deleted or written by mistake.
  ListedStore store;
  // The key list is built inside the loop, after the mode is set, since the functions name the key
  // of the current mode. Built earlier, it would plant the same mode twice.
  const auto plantBothModes = [] {
    for (GameMode mode : {GameMode::Normal, GameMode::Daily}) {
      GameData::curGameMode = mode;
      for (const std::string& key :
           {GameData::TavloColorKey(), GameData::TavloLevelLayoutKey(), GameData::TavloWholeWordKey(),
            GameData::matchLevelWordKey(), GameData::unmatchLevelWordKey(),
            GameData::bonusDictionaryWordKey(), GameData::RewardLetterInfo_Key(),
            GameData::RevealLevelWordKey(), GameData::WordLetterRevealIndexKey()})
        PlayerPrefs::SetString(key, "x");
    }
  };
  plantBothModes();
  PlayerPrefs::SetString(GameData::HintWordSaveKey(), "x");
  PlayerPrefs::SetString(GameData::SaveLayoutStr(), "x");
  PlayerPrefs::SetInt(GameData::WordColorSaveKey(), 3);
  PlayerPrefs::SetInt(GameData::RotateSaveKey(), 2);

  GameData::curGameMode = GameMode::Daily;
  GameData::ResetMatchedWord();
  const PrefsMap after = store.All();
  // The nine normal keys stay and seven of the nine daily ones go. The saved hint, the letter
  // layout and the colour index have no mode in their names and are removed as well, so a reset in
  // daily mode also takes them from the normal level. The rotation is not removed but written as
  // 0.
  const PrefsMap expected = {
      {"en_Tavlo_WordColor", "x"},
      {"en_Tavlo_CurrentLevelLayout", "x"},
      {"en_Tavlo_WholeWord", "x"},
      {"en_matched_level_word", "x"},
      {"en_unmatched_level_word", "x"},
      {"en_bonus_Dictionary_Word", "x"},
      {"en_Normal_0_RewardLetterInfo_Key", "x"},
      {"en_Normal_0_RevealLevelWord_Key", "x"},
      {"en_Normal_0_WordLetterRevealIndex_Key", "x"},
      // The daily level keeps its unmatched and bonus lists; the shared keys go.
      {"en_daily_unmatched_level_word", "x"},
      {"en_daily__bonus_Dictionary_Word", "x"},
      {"en_Rotate_State", 0},
  };
  EXPECT_EQ(after, expected);
}

// The test never switches language, so the German and Thai keys can go only if the clearing visits
// the languages itself instead of using the current one.
TEST_F(GameDataTest, ClearDailyPlayerPersClearsEveryLanguagesDailyKeysOnly) {
  ListedStore store;
  for (const char* language : {"en", "de", "th"}) {
    // The names are put together by hand because GameData's key functions answer for the current
    // language alone.
    const std::string l = language;
    for (const std::string& key :
         {l + "_IsDailyComplete", l + "_DailyLevelIndex", l + "_daily_unmatched_level_word",
          l + "_daily_matched_level_word", l + "_daily__bonus_Dictionary_Word",
          l + "_daily_Tavlo_CurrentLevelLayout", l + "_daily_Tavlo_WordColor", l + "_daily__Tavlo_WholeWord",
          l + "_daily_Tavlo_HintWord", l + "_Daily_0_RewardLetterInfo_Key",
          l + "_Daily_0_RewardLetterCount_Key", l + "_Daily_0_RevealLevelWord_Key",
          l + "_Daily_0_WordLetterRevealIndex_Key"})
      PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::SetInt(l + "_matched_level_word", 1);
    PlayerPrefs::SetInt(l + "_Normal_0_RewardLetterInfo_Key", 1);
  }
  PlayerPrefs::SetInt("current_unlock_level", 9);
  GameData::ClearDailyPlayerPers();
  // Thirteen daily keys in each of three languages make 39, and they are gone. The two normal keys
  // per language and the unlock level are the seven that remain.
  const PrefsMap expected = {
      {"current_unlock_level", 9},  {"de_Normal_0_RewardLetterInfo_Key", 1},
      {"de_matched_level_word", 1}, {"en_Normal_0_RewardLetterInfo_Key", 1},
      {"en_matched_level_word", 1}, {"th_Normal_0_RewardLetterInfo_Key", 1},
      {"th_matched_level_word", 1},
  };
  EXPECT_EQ(store.All(), expected);
}

TEST(GameDataLists, StringToListAndBack) {
  using List = std::vector<std::string>;
  struct Case {
    const char* text;
    List list;
  };
  // A comma separates items and does not end them: "CAT,DOG," has a third, blank item, and a lone
  // comma has two. Dropping blank items would break the way back, which must rebuild the same
  // text.
  const Case cases[] = {
      {"", {}},
      {"CAT", {"CAT"}},
      {"CAT,DOG", {"CAT", "DOG"}},
      {"CAT,DOG,", {"CAT", "DOG", ""}},
      {",", {"", ""}},
      {"A,,B", {"A", "", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GameData::stringToList(c.text), c.list);
    EXPECT_EQ(GameData::arrayToString(c.list), c.text);
  }
}

TEST_F(GameDataTest, CombosEarnTheirStepOfTheBrillianceTableAndAreBankedOnCompletion) {
  StartScene();
  GameData::configSource = [] {
    ProgressConfig config;
    config.brilliance_number = {5, 10, 20, 40, 80};
    return std::optional<ProgressConfig>(config);
  };
  GameData::SetPlayingGameCombos(7);  // beyond the table: its last entry
  EXPECT_EQ(GameData::PlayingGameBrilliancePoint(), 80);
  GameData::SetPlayingGameCombos(0);  // a broken streak earns nothing
  GameData::SetPlayingGameCombos(1);
  GameData::SetPlayingGameCombos(2);
  // 80 + 5 + 10: each call adds to a running total. One combo earns the first entry of the table,
  // two the second, and a count past the end earns the last.
  EXPECT_EQ(GameData::PlayingGameBrilliancePoint(), 95);

  int changes = 0;
  auto sub = data->onBrilliancePointChange.Subscribe([&] { ++changes; });
  data->SetBrilliancePoint(100);
  // Banking moves the running points into the lasting total, 100 + 95 = 195, and then clears both
  // the points and the combo count, so that a second call cannot bank them again.
  data->UpdateBrilliancePointAfterPlayingANewLevel();
  EXPECT_EQ(data->BrilliancePoint(), 195);
  EXPECT_EQ(GameData::PlayingGameCombos(), 0);
  EXPECT_EQ(GameData::PlayingGameBrilliancePoint(), 0);
  // One change comes from setting 100 and one from banking the 95.
  EXPECT_EQ(changes, 2);
}

TEST_F(GameDataTest, FirstBalanceReadWaitsForTheConfiguration) {
  StartScene();
  EXPECT_EQ(data->CoinBalance(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("player_own_coins")) << "0 must not become the stored starting balance";
  GameData::configSource = [] {
    ProgressConfig config;
    config.init_coins = 200;
    return std::optional<ProgressConfig>(config);
  };
  // The first read with a configuration present does more than answer: it also stores the 200 as
  // the starting balance, which the next line checks.
  EXPECT_EQ(data->CoinBalance(), 200);
  EXPECT_EQ(PlayerPrefs::GetFloat("player_own_coins"), 200);
  // Both 12.5 and 187.5 are exact in binary floating point, so the plain equality below is
  // reliable.
  data->SpendCoin(12.5f);
  EXPECT_EQ(data->CoinBalance(), 187.5f);
}

// A balance of NaN or infinity would stick for good (every charge and credit keeps it), so it is
// never kept: a stored one is replaced by the last sane balance of this run, or the starting balance.
TEST_F(GameDataTest, NonFiniteBalanceIsNeverKept) {
  StartScene();
  GameData::configSource = [] {
    ProgressConfig config;
    config.init_coins = 200;
    return std::optional<ProgressConfig>(config);
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
    SCOPED_TRACE(bad);
    // A new component for each value, because the last sane balance is remembered per object. A
    // reused one would still remember the 150 from the round before and answer that instead of
    // 200.
    GameData* fresh = SceneObject::Create("GameData")->AddComponent<GameData>();
    PlayerPrefs::SetFloat("player_own_coins", bad);
    EXPECT_EQ(fresh->CoinBalance(), 200);  // nothing sane read yet in this run
    EXPECT_EQ(PlayerPrefs::GetFloat("player_own_coins"), 200);

    PlayerPrefs::SetFloat("player_own_coins", 150);
    // This read is also a step of the test: it makes 150 the remembered balance, to which the next
    // bad value falls back.
    EXPECT_EQ(fresh->CoinBalance(), 150);
    PlayerPrefs::SetFloat("player_own_coins", bad);
    EXPECT_EQ(fresh->CoinBalance(), 150);
    EXPECT_EQ(PlayerPrefs::GetFloat("player_own_coins"), 150);

    int changes = 0;
    Subscription counted = fresh->onCoinBalanceChange.Subscribe([&] { ++changes; });
    // The three ways to change the balance are tried with the bad value. Each has to drop it
    // whole, leaving the stored 150 as it is and raising no event.
    fresh->SetCoinBalance(bad);
    fresh->GetCoin(bad);
    fresh->SpendCoin(bad);
    EXPECT_EQ(PlayerPrefs::GetFloat("player_own_coins"), 150);
    EXPECT_EQ(fresh->CoinBalance(), 150);
    EXPECT_EQ(changes, 0);
  }
}

TEST_F(GameDataTest, CompleteAdDisplayCountIsReadOnceAndUnchangedWritesSkipTheStore) {
  StartScene();
  PlayerPrefs::SetInt("Complete_AdDisplay_Count", 4);
  // The first read fills the object's own copy, and later reads answer from that copy without
  // asking the store.
  EXPECT_EQ(data->CompleteAdDisplayCount(), 4);
  PlayerPrefs::SetInt("Complete_AdDisplay_Count", 9);  // changed behind the cache's back
  EXPECT_EQ(data->CompleteAdDisplayCount(), 4);
  // The setter compares with its own copy, 4, and not with the stored 9, so this write is skipped.
  // The 5 below differs from the copy and goes through.
  data->SetCompleteAdDisplayCount(4);
  EXPECT_EQ(PlayerPrefs::GetInt("Complete_AdDisplay_Count"), 9) << "an unchanged value must not be written";
  data->SetCompleteAdDisplayCount(5);
  EXPECT_EQ(PlayerPrefs::GetInt("Complete_AdDisplay_Count"), 5);
}

// Two kinds of flag are covered. One counts as set when its key exists, so turning it off deletes
// the key. The other is true for exactly 1, so a stored 2 does not count as rated.
TEST_F(GameDataTest, PresenceFlagsAndFlagsThatAreTrueOnlyForOne) {
  GameData::SetHaveShowInterstitial(true);
  EXPECT_TRUE(GameData::HaveShowInterstitial());
  GameData::SetHaveShowInterstitial(false);
  EXPECT_FALSE(PlayerPrefs::HasKey("HaveShowInterstitial"));
  PlayerPrefs::SetInt("did_rate_flag", 2);
  EXPECT_FALSE(GameData::isRated());
  GameData::RateCompleted();
  EXPECT_EQ(PlayerPrefs::GetInt("did_rate_flag"), 1);
  EXPECT_EQ(GameData::CountryCode(), "unknown");
  PlayerPrefs::SetInt("en_IsAllLevelComplete", 0);  // presence alone counts
  EXPECT_TRUE(GameData::AllLevelsComplete());
}

TEST_F(GameDataTest, AFinishedRatingIsRecorded) {
  // The test does not call GameData::RateCompleted itself: the call on the handler has to reach
  // the store. The handler is created before StartScene, so it is already there when the store
  // starts.
  auto* events = SceneObject::Create("GUIEventHandler")->AddComponent<GUIEventHandler>();
  StartScene();
  EXPECT_FALSE(GameData::isRated());
  events->RateCompleted();
  EXPECT_TRUE(GameData::isRated());
}

// A store with no view set answers "Home". Listeners get the new view's name as the argument and
// need not ask the store for it.
TEST_F(GameDataTest, ViewChangesAreAnnounced) {
  StartScene();
  EXPECT_EQ(data->CurrentView(), "Home");
  std::string seen;
  auto sub = data->ViewChangedEvent.Subscribe([&](const std::string& view) { seen = view; });
  data->SetCurrentView("GamePlay");
  EXPECT_EQ(seen, "GamePlay");
}

TEST(GameDataUnlock, DerivedStatesOfLevelsSeriesAndChapters) {
  WordSeries series;
  series.firstLevelAtSet = 5;
  series.lastLevelAtSet = 8;
  WordChapter chapter;
  chapter.firstLevelAtChapter = 1;
  chapter.lastLevelAtChapter = 8;
  // The unlock level is the furthest level reached, and the flag says that the whole game is done.
  // The expected states are for level 6, the series 5 to 8 and the chapter 1 to 8.
  struct Case {
    int unlock;
    bool allComplete;
    UnlockState level6, series, chapter;
  };
  using S = UnlockState;
  // A level below the unlock level is completed, the one equal to it is being played, and one
  // above it is locked. For the series 5 to 8 this means locked at 1, playing from 5 to 8 and
  // completed at 9. The flag is needed because finishing the last level cannot raise the unlock
  // level any further: with 6 unlocked and the flag set, level 6 and its chapter count as
  // completed.
  const Case cases[] = {
      {1, false, S::Locked, S::Locked, S::Playing},     {5, false, S::Locked, S::Playing, S::Playing},
      {6, false, S::Playing, S::Playing, S::Playing},   {6, true, S::Completed, S::Playing, S::Completed},
      {8, false, S::Completed, S::Playing, S::Playing}, {9, false, S::Completed, S::Completed, S::Completed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "U=" << c.unlock << " F=" << c.allComplete);
    EXPECT_EQ(GameData::LevelUnlockState(6, c.unlock, c.allComplete), c.level6);
    // The series state takes no completion flag, so it stays Playing at 6 even when the level and
    // the chapter are already Completed.
    EXPECT_EQ(GameData::SeriesUnlockState(series, c.unlock), c.series);
    EXPECT_EQ(GameData::ChapterUnlockState(chapter, c.unlock, c.allComplete), c.chapter);
  }
  // The chapter above begins at level 1 and so is never locked. This one begins at 9, just past
  // the unlock level of 8.
  WordChapter later;
  later.firstLevelAtChapter = 9;
  later.lastLevelAtChapter = 12;
  EXPECT_EQ(GameData::ChapterUnlockState(later, 8, false), S::Locked);
}

}  // namespace
}  // namespace tavlo
