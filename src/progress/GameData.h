// The player's progress in the preference store: typed properties over its keys, the current game
// mode, the level-in-progress key names and the half-price hint card.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/LanguageService.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "progress/LevelKeys.h"
#include "uikit/GameEventController.h"

namespace tavlo {

class GUICountDown;
class WordSeries;
class WordChapter;

// What the selection screens draw for a level, a series or a chapter ("current" for a chapter).
enum class UnlockState : int32_t { Locked = 0, Playing = 1, Completed = 2 };

// The configured numbers the progress store needs. The configuration holder installs
// GameData::configSource; until it reports a document (nullopt), prices read 0, the first balance
// read writes nothing and combos earn nothing.
struct ProgressConfig {
  float init_coins = 0;
  float hint_coins = 0;
  float wholeword_coins = 0;
  float shuffle_coins = 0;
  std::vector<int32_t> brilliance_number;
};

// Scene singleton. Properties read and write the store on every call (no caching except
// CompleteAdDisplayCount), so every write is durable when it returns and nothing is left for pause
// or quit to save. Getters are named as the properties; setters carry a "Set" prefix. Most keys
// begin with the current language's name; the level-in-progress keys have daily twins used while
// curGameMode is Daily.
//
// Members that need no instance state are static, so the board and the screens can use them
// whether or not the GameData object exists yet.
class GameData : public SingleInstance<GameData> {
 public:
  // Starts (and so subscribes to the hub) after GameInfoHolder and before the board's handlers: see
  // the event table in GameEventController.h.
  static constexpr int kExecutionOrder = -48;
  GameData() { executionOrder = kExecutionOrder; }

  // ---- configuration and mode ----
  static inline std::function<std::optional<ProgressConfig>()> configSource;
  static std::optional<ProgressConfig> Config();

  // In memory only; Normal at every launch. The one record of the mode: the board, the found words and
  // every level-in-progress key read it here.
  static inline GameMode curGameMode = GameMode::Normal;
  static bool IsDailyMode() { return curGameMode == GameMode::Daily; }

  // ---- key names ----
  static constexpr const char* isInvariantCultureUser_Key = "is_Invariant_CultureUser_Key";
  static constexpr const char* kHalfPriceStartKey = "count_down_for_half_price";
  static constexpr const char* kHalfPriceDurationKey = "cound_down_time";

  static std::string LanguageName() { return LanguageService::GetLanguageName(); }
  // "current_unlock_level" in English, "{0}_current_unlock_level" otherwise.
  static std::string UnlockLevelKey();
  static std::string DailyLevelIndexKey();        // "{0}_DailyLevelIndex"
  static std::string LastPlayingLevelOrderKey();  // "{0}_last_playing_order"
  static std::string IsAllLevelComplete();        // the key name "{0}_IsAllLevelComplete"
  static std::string HasShowDailyGuide() { return "HasShowDailyGuide"; }
  static std::string AppLastLoginTime_Key() { return "AppLastLoginTime"; }
  static std::string IsDailyComplete_Key();  // "{0}_IsDailyComplete"

  // Level in progress, in the current mode (LevelKeys::Current()).
  static std::string unmatchLevelWordKey();
  static std::string matchLevelWordKey();
  static std::string bonusDictionaryWordKey();
  static std::string TavloLevelLayoutKey();
  static std::string TavloColorKey();
  static std::string TavloWholeWordKey();
  static std::string TavloHintWordKey();
  static std::string HintWordSaveKey();
  static std::string FanWordSaveKey();
  static std::string SaveLayoutStr();
  static std::string LevelWordHash();
  static std::string RotateSaveKey();
  static std::string WordColorSaveKey();
  // "{0}_{1}_{2}_..._Key": language, mode name, "0" (the reward-letter count in Normal mode takes the
  // current level's number as {2}; without a current level, LastPlayingLevelOrder).
  static std::string RevealLevelWordKey();
  static std::string WordLetterRevealIndexKey();
  static std::string RewardLetterInfo_Key();
  static std::string RewardLetterCount_Key();

  // ---- progress ----
  // Normal mode: the highest level reached. Daily mode: the daily level's 1-based index.
  static int UnlockLevel();
  // Always writes the Normal key, then raises onUnlockLevelChange.
  static void SetUnlockLevel(int value);
  static int LastPlayingLevelOrder();
  // Ignored for value <= 0, in Daily mode and beyond LastLevelAtAll (beyond the level list when no
  // catalogue is there); raises UnlockLevel when passed.
  static void SetLastPlayingLevelOrder(int value);
  // lastLevelAtChapter of the catalogue's last chapter; 0 without a catalogue.
  static int LastLevelAtAll();
  // The all-levels-complete flag: only its presence counts.
  static bool AllLevelsComplete();
  // The current level is the frontier level and the game is not finished.
  static bool IsLastPlayingLevel();

  // The selection screens' rules, with U = UnlockLevel and F = the all-levels-complete flag.
  static UnlockState LevelUnlockState(int32_t level, int32_t unlockLevel, bool allComplete);
  static UnlockState SeriesUnlockState(const WordSeries& series, int32_t unlockLevel);
  static UnlockState ChapterUnlockState(const WordChapter& chapter, int32_t unlockLevel, bool allComplete);
  static UnlockState LevelUnlockState(int32_t level);
  static UnlockState SeriesUnlockState(const WordSeries& series);
  static UnlockState ChapterUnlockState(const WordChapter& chapter);

  static int NeverPlayBefore();
  static void SetNeverPlayBefore(int value);
  static int CompleteGameCount();
  static void SetCompleteGameCount(int value);
  static int HintTimes();
  static void SetHintTimes(int value);
  static bool isRated();
  static void SetIsRated(bool value);
  static bool HaveShowInterstitial();
  // True stores 1; false deletes the key.
  static void SetHaveShowInterstitial(bool value);
  static std::string CountryCode();  // "unknown" when absent
  static void SetCountryCode(const std::string& value);
  static bool IsNewDailyCompelte();

  // Read once, then served from memory; a write of the value already held does not touch the store.
  int CompleteAdDisplayCount();
  void SetCompleteAdDisplayCount(int value);

  // ---- brilliance points ----
  int BrilliancePoint() const;
  void SetBrilliancePoint(int value);
  void UpdateBrilliancePoint(int increasement);
  static int PlayingGameCombos();
  // Stores the combo; a positive combo v adds brilliance_number[min(v - 1, last)] to the level's points.
  static void SetPlayingGameCombos(int value);
  static int PlayingGameBrilliancePoint();
  static void SetPlayingGameBrilliancePoint(int value);
  void UpdateBrilliancePointAfterPlayingANewLevel();

  // ---- coins and boosters ----
  // The first read of a missing balance writes and returns the configured starting balance. A stored
  // NaN or infinity is replaced by the last sane balance of this run, or the starting balance; such a
  // value is never written.
  float CoinBalance();
  void SetCoinBalance(float value);
  void SpendCoin(float cost);
  void GetCoin(float increase);
  // Credits coins the player is shown only later (a coin still in flight): the balance is stored now,
  // the counter hears of it at AnnounceCoinBalance.
  void GetCoinUnannounced(float increase);
  void AnnounceCoinBalance();
  static float priceForHint();
  static float priceForFan();
  static float priceForShuffle();
  static int FreeHintCount();
  static void SetFreeHintCount(int value);
  static int FreeShuffleCount();
  static void SetFreeShuffleCount(int value);
  static int FreeWholeWordCount();
  static void SetFreeWholeWordCount(int value);

  // ---- level in progress ----
  static std::string UnMatchLevelWordString();
  static void SetUnMatchLevelWordString(const std::string& value);
  static std::string MatchLevelWordString();
  static void SetMatchLevelWordString(const std::string& value);
  static std::string BonusDictionaryWordString();
  static void SetBonusDictionaryWordString(const std::string& value);

  // Clears the saved state of the level in progress of the current mode.
  static void ResetMatchedWord();
  // Clears the saved layout keys before a fresh layout and raises onSaveKeyCleared, on which the
  // board's matched-word handler resets its level.
  static void ClearSaveKey();
  static inline Event<> onSaveKeyCleared;
  static void ResetDictionaryBonus();
  // Clears every language's daily keys (a new day began).
  static void ClearDailyPlayerPers();

  // Comma-joined lists: "" for none; a text without a comma is one element.
  static std::string arrayToString(const std::vector<std::string>& list);
  static std::vector<std::string> stringToList(const std::string& str);

  // ---- screens and the half-price card ----
  const std::string& CurrentView() const { return currentView_; }
  void SetCurrentView(const std::string& value);
  float HintCostMultiply() const { return hintCostMultiply_; }
  void SetHintCostMultiply(float value);

  void StartHalfPriceCountdown(int duration);
  void CheckCountDown();
  void CardExpiredAction();
  void CountDownUpdateAction(int64_t m, int64_t s);
  // The card's countdown while one exists.
  GUICountDown* CardActiveCountDown() const { return cardActiveCountDown_; }

  static void OnHintSuccess();
  static void RateCompleted();

  // ---- events ----
  static inline Event<> onUnlockLevelChange;
  static inline Event<> OnFreeHintCountChange;
  static inline Event<> OnFreeShuffleCountChange;
  static inline Event<> OnFreeWholeWordCountChange;
  Event<> onBrilliancePointChange;
  Event<> onCoinBalanceChange;
  Event<> onHintCostMultiplyChange;
  Event<int64_t, int64_t> onCountDownUpdateAction;
  Event<const std::string&> ViewChangedEvent;

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
  // Follows the rating event and the hub's level events, and resumes a half-price card 1 s later.
  void Start() override;

 private:
  std::string currentView_ = "Home";
  float hintCostMultiply_ = 1;
  // The last finite balance read or written in this run.
  std::optional<float> lastSaneCoinBalance_;
  // False (logged) for a balance that is not finite, which is never stored.
  bool StoreCoinBalance(float value);
  int completeAdDisplayCount_ = -1;
  GUICountDown* cardActiveCountDown_ = nullptr;
  Subscriptions countDownSubscriptions_;
  GameEventLink hub_;
};

}  // namespace tavlo
