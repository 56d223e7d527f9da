// The progress store's properties over the preference store, its level-in-progress keys and the
// half-price hint card.
#include "progress/GameData.h"

#include <algorithm>
#include <cmath>

#include "content/ChapterData.h"
#include "content/LevelData.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GUICountDown.h"
#include "progress/GUIPlayerPrefs.h"
#include "progress/GameConfig.h"
#include "progress/GameInfoHolder.h"
#include "uikit/GUIEventHandler.h"

namespace tavlo {
namespace {

using GUI::DevPackage::GUIPlayerPrefs;

// Keeps the player's progress, coins, boosters and the state of the level in play in the
// preference store, partly under keys that depend on language and game mode. The ad count and the
// last finite coin balance are also held in memory. Setters with an event store first and raise it
// afterwards, so listeners can read the new value. Prices, starting balance and combo points come
// through configSource, which may not have a document yet. Start ties the per-level resets to game
// events and resumes a half-price card left from an earlier run.
constexpr const char* kNeverPlayBeforeKey = "play_before";
constexpr const char* kBrilliancePointKey = "brilliance_point";
constexpr const char* kPlayingGameCombosKey = "playing_Game_Combo_Key";
constexpr const char* kPlayingGameBrilliancePointKey = "playing_Game_Brilliance_Point_Key";
constexpr const char* kCompleteGameCountKey = "Complete_Game_Count";
constexpr const char* kCompleteAdDisplayCountKey = "Complete_AdDisplay_Count";
constexpr const char* kHintTimesKey = "player_Hint_time";
constexpr const char* kIsRatedKey = "did_rate_flag";
constexpr const char* kHaveShowInterstitialKey = "HaveShowInterstitial";
constexpr const char* kFreeHintKey = "FreeHintKey";
constexpr const char* kFreeShuffleKey = "FreeShuffletKey";
constexpr const char* kFreeWholeWordKey = "FreeWholeWordKey";
constexpr const char* kCountryCodeKey = "countryCode";

// Derived from the last language's value, so the loop in ClearDailyPlayerPers runs from 0 up to
// and including TH. A language added after TH is skipped until this line names it.
constexpr int kLanguageCount = static_cast<int>(LanguageType::TH) + 1;

void Raise(Event<>& event) {
  if (event.HasListeners()) event();
}

bool IsEnglish() { return GameData::LanguageName() == "en"; }

}  // namespace

// An empty result means either that no source is installed or that the source has no document yet.
// Callers treat both alike. The source is asked on each call, so nothing goes stale here.
std::optional<ProgressConfig> GameData::Config() {
  if (!configSource) return std::nullopt;
  return configSource();
}

// ---- key names ----

std::string GameData::UnlockLevelKey() {
  // English uses the key without a prefix, while a language named "fr" gets
  // "fr_current_unlock_level". Adding a prefix for English would detach the progress already
  // stored under the plain key.
  return IsEnglish() ? std::string("current_unlock_level") : LanguageName() + "_current_unlock_level";
}
std::string GameData::DailyLevelIndexKey() { return LevelKeys::Current().DailyLevelIndexKey(); }
std::string GameData::LastPlayingLevelOrderKey() { return LanguageName() + "_last_playing_order"; }
std::string GameData::IsAllLevelComplete() { return LanguageName() + "_IsAllLevelComplete"; }
std::string GameData::IsDailyComplete_Key() { return LevelKeys::Current().IsDailyComplete_Key(); }

// The names are requested from LevelKeys::Current() on each call and not stored, so they follow
// whatever it returns at that moment.
std::string GameData::unmatchLevelWordKey() { return LevelKeys::Current().unmatchLevelWordKey(); }
std::string GameData::matchLevelWordKey() { return LevelKeys::Current().matchLevelWordKey(); }
std::string GameData::bonusDictionaryWordKey() { return LevelKeys::Current().bonusDictionaryWordKey(); }
std::string GameData::TavloLevelLayoutKey() { return LevelKeys::Current().TavloLevelLayoutKey(); }
std::string GameData::TavloColorKey() { return LevelKeys::Current().TavloColorKey(); }
std::string GameData::TavloWholeWordKey() { return LevelKeys::Current().TavloWholeWordKey(); }
std::string GameData::TavloHintWordKey() { return LevelKeys::Current().TavloHintWordKey(); }
std::string GameData::HintWordSaveKey() { return LevelKeys::Current().HintWordSaveKey(); }
std::string GameData::FanWordSaveKey() { return LevelKeys::Current().FanWordSaveKey(); }
std::string GameData::SaveLayoutStr() { return LevelKeys::Current().SaveLayoutStr(); }
std::string GameData::LevelWordHash() { return LevelKeys::Current().LevelWordHash(); }
std::string GameData::RotateSaveKey() { return LevelKeys::Current().RotateSaveKey(); }
std::string GameData::WordColorSaveKey() { return LevelKeys::Current().WordColorSaveKey(); }

std::string GameData::RevealLevelWordKey() { return LevelKeys::Current().RevealLevelWordKey(); }
std::string GameData::WordLetterRevealIndexKey() { return LevelKeys::Current().WordLetterRevealIndexKey(); }
std::string GameData::RewardLetterInfo_Key() { return LevelKeys::Current().RewardLetterInfo_Key(); }
// The level order is part of the key. It comes from the level now held by GameInfoHolder, and from
// the last level played when there is no holder or no level, so a key can be built outside a
// running level too.
std::string GameData::RewardLetterCount_Key() {
  auto* holder = GameInfoHolder::Instance;
  const int level =
      holder && holder->currentLevel() ? holder->currentLevel()->order : LastPlayingLevelOrder();
  return LevelKeys::Current().RewardLetterCount_Key(level);
}

// ---- progress ----

int GameData::UnlockLevel() {
  // Both modes start at level 1 when nothing is stored. In daily mode the number is the daily
  // index, so it must not be compared with orders from the normal level list.
  return IsDailyMode() ? PlayerPrefs::GetInt(DailyLevelIndexKey(), 1)
                       : PlayerPrefs::GetInt(UnlockLevelKey(), 1);
}

// Writes the normal progress key whatever the mode. SetLastPlayingLevelOrder leaves early in daily
// mode, so its comparison with UnlockLevel() concerns the same key that is written here.
void GameData::SetUnlockLevel(int value) {
  PlayerPrefs::SetInt(UnlockLevelKey(), value);
  Raise(onUnlockLevelChange);
}

int GameData::LastPlayingLevelOrder() { return PlayerPrefs::GetInt(LastPlayingLevelOrderKey(), 1); }

void GameData::SetLastPlayingLevelOrder(int value) {
  // Without a catalogue (missing or unreadable content, logged by ChapterData) the level list alone
  // bounds progress, so the player still moves on instead of being held on one level for good.
  int last = LastLevelAtAll();
  if (last < 1 && LevelData::Instance) last = static_cast<int>(LevelData::Instance->allLevelsData.size());
  // Out-of-range orders are ignored, not clamped: with 100 levels, 0 and 101 change nothing and
  // 100 is stored. With neither catalogue nor level list `last` is 0, so no order is accepted.
  if (value <= 0 || IsDailyMode() || value > last) return;
  PlayerPrefs::SetInt(LastPlayingLevelOrderKey(), value);
  // The unlock level only moves up here. Replaying level 5 with level 12 unlocked stores 5 as last
  // played and leaves 12 unlocked.
  if (value > UnlockLevel()) SetUnlockLevel(value);
}

// Takes the end of the last chapter in the list, so the chapters must be in level order. A result
// of 0 stands for "no catalogue", which SetLastPlayingLevelOrder tests for.
int GameData::LastLevelAtAll() {
  if (!ChapterData::Instance || ChapterData::Instance->allChapters.empty()) return 0;
  return ChapterData::Instance->allChapters.back()->lastLevelAtChapter;
}

// The presence of the key is the flag; its value is not read.
bool GameData::AllLevelsComplete() { return PlayerPrefs::HasKey(IsAllLevelComplete()); }

bool GameData::IsLastPlayingLevel() {
  auto* holder = GameInfoHolder::Instance;
  if (!holder || !holder->currentLevel()) return false;
  // False when an earlier level is replayed, and also for the final level once all levels are
  // marked complete.
  return holder->currentLevel()->order == UnlockLevel() && !AllLevelsComplete();
}

// With unlock level 7, level 8 is Locked, 6 is Completed and 7 is Playing. The final level has no
// successor to push the unlock level past it, so allComplete is what turns it into Completed.
UnlockState GameData::LevelUnlockState(int32_t level, int32_t unlockLevel, bool allComplete) {
  if (level > unlockLevel) return UnlockState::Locked;
  if (level < unlockLevel || allComplete) return UnlockState::Completed;
  return UnlockState::Playing;
}

// Both ends of the range are inclusive. For a series of levels 5 to 8, unlock level 4 gives
// Locked, 5 to 8 give Playing and 9 gives Completed.
UnlockState GameData::SeriesUnlockState(const WordSeries& series, int32_t unlockLevel) {
  if (series.lastLevelAtSet < unlockLevel) return UnlockState::Completed;
  if (unlockLevel < series.firstLevelAtSet) return UnlockState::Locked;
  return UnlockState::Playing;
}

UnlockState GameData::ChapterUnlockState(const WordChapter& chapter, int32_t unlockLevel, bool allComplete) {
  // allComplete is tested first because the last chapter ends at the highest unlock level, so the
  // comparison alone would leave it Playing.
  if (allComplete || chapter.lastLevelAtChapter < unlockLevel) return UnlockState::Completed;
  if (unlockLevel < chapter.firstLevelAtChapter) return UnlockState::Locked;
  return UnlockState::Playing;
}

UnlockState GameData::LevelUnlockState(int32_t level) {
  return LevelUnlockState(level, UnlockLevel(), AllLevelsComplete());
}
UnlockState GameData::SeriesUnlockState(const WordSeries& series) {
  return SeriesUnlockState(series, UnlockLevel());
}
UnlockState GameData::ChapterUnlockState(const WordChapter& chapter) {
  return ChapterUnlockState(chapter, UnlockLevel(), AllLevelsComplete());
}

// An absent key reads as 1, so a fresh store counts as never played before.
int GameData::NeverPlayBefore() { return PlayerPrefs::GetInt(kNeverPlayBeforeKey, 1); }
void GameData::SetNeverPlayBefore(int value) { PlayerPrefs::SetInt(kNeverPlayBeforeKey, value); }
int GameData::CompleteGameCount() { return PlayerPrefs::GetInt(kCompleteGameCountKey, 0); }
void GameData::SetCompleteGameCount(int value) { PlayerPrefs::SetInt(kCompleteGameCountKey, value); }
int GameData::HintTimes() { return PlayerPrefs::GetInt(kHintTimesKey, 0); }
void GameData::SetHintTimes(int value) { PlayerPrefs::SetInt(kHintTimesKey, value); }
bool GameData::isRated() { return GUIPlayerPrefs::GetBool(kIsRatedKey, false); }
void GameData::SetIsRated(bool value) { GUIPlayerPrefs::SetBool(kIsRatedKey, value); }
// Stored as presence, not as a number: the setter deletes the key for false, since writing 0 would
// still read as true here.
bool GameData::HaveShowInterstitial() { return PlayerPrefs::HasKey(kHaveShowInterstitialKey); }
void GameData::SetHaveShowInterstitial(bool value) {
  if (value)
    PlayerPrefs::SetInt(kHaveShowInterstitialKey, 1);
  else
    PlayerPrefs::DeleteKey(kHaveShowInterstitialKey);
}
std::string GameData::CountryCode() { return PlayerPrefs::GetString(kCountryCodeKey, "unknown"); }
void GameData::SetCountryCode(const std::string& value) { PlayerPrefs::SetString(kCountryCodeKey, value); }
bool GameData::IsNewDailyCompelte() { return PlayerPrefs::GetInt(IsDailyComplete_Key(), 0) == 1; }

int GameData::CompleteAdDisplayCount() {
  // A negative cached value means the store has not been read yet. Later reads use the member, so
  // the key must be changed through the setter to stay in step.
  if (completeAdDisplayCount_ < 0)
    completeAdDisplayCount_ = PlayerPrefs::GetInt(kCompleteAdDisplayCountKey, 0);
  return completeAdDisplayCount_;
}

void GameData::SetCompleteAdDisplayCount(int value) {
  // This comparison also loads the cached count on first use. An unchanged value causes no write.
  if (CompleteAdDisplayCount() == value) return;
  PlayerPrefs::SetInt(kCompleteAdDisplayCountKey, value);
  completeAdDisplayCount_ = value;
}

// ---- brilliance points ----

int GameData::BrilliancePoint() const { return PlayerPrefs::GetInt(kBrilliancePointKey, 0); }

void GameData::SetBrilliancePoint(int value) {
  PlayerPrefs::SetInt(kBrilliancePointKey, value);
  Raise(onBrilliancePointChange);
}

// Goes through the setter, so the change is announced after it is stored.
void GameData::UpdateBrilliancePoint(int increasement) {
  SetBrilliancePoint(BrilliancePoint() + increasement);
}

int GameData::PlayingGameCombos() { return PlayerPrefs::GetInt(kPlayingGameCombosKey, 0); }

// Storing a positive combo also earns points for the level in play, so passing the same combo
// twice pays twice. The points stay in the per-level total until
// UpdateBrilliancePointAfterPlayingANewLevel moves them over.
void GameData::SetPlayingGameCombos(int value) {
  PlayerPrefs::SetInt(kPlayingGameCombosKey, value);
  // Zero resets the combo without earning anything. Leaving here also keeps value - 1 from going
  // negative before the conversion to size_t below, where it would become a huge index.
  if (value <= 0) return;
  std::optional<ProgressConfig> config = Config();
  if (!config || config->brilliance_number.empty()) {
    Debug::LogWarning("[GameData] no brilliance_number table configured; combo " + std::to_string(value) +
                      " earns no brilliance points");
    return;
  }
  const auto& table = config->brilliance_number;
  // Combo 1 takes the first entry, and combos beyond the table keep earning the last one. With
  // three entries, combo 2 uses index 1 and combo 5 uses min(4, 2) = 2.
  const size_t index = std::min(static_cast<size_t>(value - 1), table.size() - 1);
  SetPlayingGameBrilliancePoint(PlayingGameBrilliancePoint() + table[index]);
}

int GameData::PlayingGameBrilliancePoint() { return PlayerPrefs::GetInt(kPlayingGameBrilliancePointKey, 0); }
void GameData::SetPlayingGameBrilliancePoint(int value) {
  PlayerPrefs::SetInt(kPlayingGameBrilliancePointKey, value);
}

void GameData::UpdateBrilliancePointAfterPlayingANewLevel() {
  // The level's points must be added before they are cleared: 30 in total and 12 from the level
  // give 42. Resetting the combo to 0 earns nothing, and a second call adds 0.
  SetBrilliancePoint(BrilliancePoint() + PlayingGameBrilliancePoint());
  SetPlayingGameCombos(0);
  SetPlayingGameBrilliancePoint(0);
}

// ---- coins and boosters ----

float GameData::CoinBalance() {
  // The balance comes from the stored value if it is finite, then from the last finite one seen in
  // this run, then from the configured starting balance. A repair here raises no event.
  if (PlayerPrefs::HasKey(GameConfig::kCoinBalanceKey)) {
    const float stored = PlayerPrefs::GetFloat(GameConfig::kCoinBalanceKey, 0);
    if (std::isfinite(stored)) {
      lastSaneCoinBalance_ = stored;
      return stored;
    }
    // Every charge and credit would keep a NaN or an infinity, so it is never kept.
    if (lastSaneCoinBalance_) {
      Debug::LogError("[GameData] stored coin balance " + std::to_string(stored) + " reset to " +
                      std::to_string(*lastSaneCoinBalance_));
      PlayerPrefs::SetFloat(GameConfig::kCoinBalanceKey, *lastSaneCoinBalance_);
      return *lastSaneCoinBalance_;
    }
    Debug::LogError("[GameData] stored coin balance " + std::to_string(stored) +
                    " reset to the starting balance");
    // Removed instead of overwritten, so if the configuration is not ready yet, the next read
    // finds no key and tries the starting balance again.
    PlayerPrefs::DeleteKey(GameConfig::kCoinBalanceKey);
  }
  std::optional<ProgressConfig> config = Config();
  if (!config) {
    // Writing 0 here would lose the starting balance for good; wait for the configuration instead.
    Debug::LogWarning("[GameData] coin balance read before the configuration is ready; showing 0");
    return 0;
  }
  // Storing the starting balance creates the key, so it is granted once and a later document with
  // another init_coins does not change it.
  PlayerPrefs::SetFloat(GameConfig::kCoinBalanceKey, config->init_coins);
  lastSaneCoinBalance_ = config->init_coins;
  return config->init_coins;
}

void GameData::SetCoinBalance(float value) {
  // A refused value leaves the store as it was, so listeners are not told of a change that did not
  // happen.
  if (StoreCoinBalance(value)) Raise(onCoinBalanceChange);
}

bool GameData::StoreCoinBalance(float value) {
  // Both public ways of changing the balance end here, so the result of a charge or credit that is
  // not finite is stopped before it reaches the store.
  if (!std::isfinite(value)) {
    Debug::LogError("[GameData] coin balance " + std::to_string(value) + " refused; the balance stays");
    return false;
  }
  PlayerPrefs::SetFloat(GameConfig::kCoinBalanceKey, value);
  lastSaneCoinBalance_ = value;
  return true;
}

// Does not compare the cost with the balance, which can therefore go below zero; the caller has to
// check first.
void GameData::SpendCoin(float cost) { SetCoinBalance(CoinBalance() - cost); }
void GameData::GetCoin(float increase) { SetCoinBalance(CoinBalance() + increase); }
// Credits the store at once but tells no listener. AnnounceCoinBalance does that later, so a
// display can hold the old number until the caller is ready.
void GameData::GetCoinUnannounced(float increase) { StoreCoinBalance(CoinBalance() + increase); }
void GameData::AnnounceCoinBalance() { Raise(onCoinBalanceChange); }

// Prices are read anew on each call and follow the document in force, or the defaults of
// ProgressConfig without one. The half-price factor is not applied here.
float GameData::priceForHint() { return Config().value_or(ProgressConfig{}).hint_coins; }
float GameData::priceForFan() { return Config().value_or(ProgressConfig{}).wholeword_coins; }
float GameData::priceForShuffle() { return Config().value_or(ProgressConfig{}).shuffle_coins; }

int GameData::FreeHintCount() { return PlayerPrefs::GetInt(kFreeHintKey, 0); }
// The count is stored as given, without a lower limit, and the event is raised even when it has
// not changed.
void GameData::SetFreeHintCount(int value) {
  PlayerPrefs::SetInt(kFreeHintKey, value);
  Raise(OnFreeHintCountChange);
}
int GameData::FreeShuffleCount() { return PlayerPrefs::GetInt(kFreeShuffleKey, 0); }
void GameData::SetFreeShuffleCount(int value) {
  PlayerPrefs::SetInt(kFreeShuffleKey, value);
  Raise(OnFreeShuffleCountChange);
}
int GameData::FreeWholeWordCount() { return PlayerPrefs::GetInt(kFreeWholeWordKey, 0); }
void GameData::SetFreeWholeWordCount(int value) {
  PlayerPrefs::SetInt(kFreeWholeWordKey, value);
  Raise(OnFreeWholeWordCountChange);
}

// ---- level in progress ----

std::string GameData::UnMatchLevelWordString() { return PlayerPrefs::GetString(unmatchLevelWordKey(), ""); }
void GameData::SetUnMatchLevelWordString(const std::string& value) {
  PlayerPrefs::SetString(unmatchLevelWordKey(), value);
}
std::string GameData::MatchLevelWordString() { return PlayerPrefs::GetString(matchLevelWordKey(), ""); }
void GameData::SetMatchLevelWordString(const std::string& value) {
  PlayerPrefs::SetString(matchLevelWordKey(), value);
}
std::string GameData::BonusDictionaryWordString() {
  return PlayerPrefs::GetString(bonusDictionaryWordKey(), "");
}
void GameData::SetBonusDictionaryWordString(const std::string& value) {
  PlayerPrefs::SetString(bonusDictionaryWordKey(), value);
}

void GameData::ResetMatchedWord() {
  // Clears the saved state under the keys that are current now, so it has to run before the
  // language or mode changes. Bonus words are left alone; ResetDictionaryBonus removes those.
  for (const std::string& key :
       {TavloColorKey(), TavloLevelLayoutKey(), TavloWholeWordKey(), matchLevelWordKey(), HintWordSaveKey(),
        FanWordSaveKey(), SaveLayoutStr(), LevelWordHash()})
    PlayerPrefs::DeleteKey(key);
  PlayerPrefs::DeleteKey(WordColorSaveKey());
  // Written as 0, not deleted, so the key still exists after a reset.
  PlayerPrefs::SetInt(RotateSaveKey(), 0);
  for (const std::string& key : {RewardLetterInfo_Key(), RevealLevelWordKey(), WordLetterRevealIndexKey()})
    PlayerPrefs::DeleteKey(key);
}

void GameData::ClearSaveKey() {
  // A smaller set than in ResetMatchedWord: layout, colour and reveal keys outside this list
  // survive. Listeners are called after the deletions, so they find the keys gone.
  for (const std::string& key : {HintWordSaveKey(), FanWordSaveKey(), SaveLayoutStr(), matchLevelWordKey()})
    PlayerPrefs::DeleteKey(key);
  if (onSaveKeyCleared.HasListeners()) onSaveKeyCleared();
}

void GameData::ResetDictionaryBonus() { PlayerPrefs::DeleteKey(bonusDictionaryWordKey()); }

void GameData::ClearDailyPlayerPers() {
  // Builds the key set for each language in daily mode explicitly, so the result does not depend
  // on the language or mode now in use.
  for (int i = 0; i < kLanguageCount; ++i) {
    const LevelKeys keys(LanguageService::GetLanguageName(static_cast<LanguageType>(i)), GameMode::Daily);
    for (const std::string& key : keys.DailyKeys()) PlayerPrefs::DeleteKey(key);
  }
}

// Commas inside an item are not escaped, so such an item would come back as two from stringToList.
// An empty list and a list with one empty item both give empty text.
std::string GameData::arrayToString(const std::vector<std::string>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += list[i];
  }
  return out;
}

std::vector<std::string> GameData::stringToList(const std::string& str) {
  std::vector<std::string> out;
  // Without this exit an empty text would give a list with one empty item instead of an empty
  // list.
  if (str.empty()) return out;
  size_t begin = 0;
  for (;;) {
    size_t comma = str.find(',', begin);
    // Empty pieces are kept: "A,,B" gives "A", "" and "B", and "A," gives "A" and "". The last
    // piece has no comma after it and runs to the end of the text.
    out.push_back(str.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  return out;
}

// ---- screens and the half-price card ----

void GameData::SetCurrentView(const std::string& value) {
  currentView_ = value;
  // Raised even when the same view is set again, so listeners should not assume a change.
  if (ViewChangedEvent.HasListeners()) ViewChangedEvent(currentView_);
}

void GameData::SetHintCostMultiply(float value) {
  hintCostMultiply_ = value;
  Raise(onHintCostMultiplyChange);
}

void GameData::StartHalfPriceCountdown(int duration) {
  // The duration is kept so that CheckCountDown can resume the card with the same length after a
  // restart.
  PlayerPrefs::SetInt(kHalfPriceDurationKey, duration);
  SetHintCostMultiply(0.5f);
  // A card started while another is running reuses the component. Subscribing again would make
  // each tick and the expiry arrive twice.
  if (!cardActiveCountDown_) {
    cardActiveCountDown_ = gameObject->AddComponent<GUICountDown>();
    countDownSubscriptions_ += cardActiveCountDown_->onCountDownUpdate.Subscribe(
        [this](int64_t m, int64_t s) { CountDownUpdateAction(m, s); });
    countDownSubscriptions_ +=
        cardActiveCountDown_->onCountDownFinished.Subscribe([this] { CardExpiredAction(); });
  }
  // Started after the handlers are attached and the multiplier is set, so if the countdown
  // finishes during this call, CardExpiredAction is heard and its price of 1 is the one that
  // stays.
  cardActiveCountDown_->StartCountDown(kHalfPriceStartKey, duration);
}

void GameData::CheckCountDown() {
  // The start key marks a card that has not been closed. CardExpiredAction deletes it, so a
  // finished card is not resumed.
  if (PlayerPrefs::HasKey(kHalfPriceStartKey))
    StartHalfPriceCountdown(PlayerPrefs::GetInt(kHalfPriceDurationKey, 0));
}

void GameData::CardExpiredAction() {
  SetHintCostMultiply(1);
  PlayerPrefs::DeleteKey(kHalfPriceStartKey);
  PlayerPrefs::DeleteKey(kHalfPriceDurationKey);
  // The subscriptions go together with the component. Once the pointer is null, the next
  // StartHalfPriceCountdown creates a new component and subscribes afresh.
  countDownSubscriptions_.Clear();
  if (cardActiveCountDown_) {
    cardActiveCountDown_->StopCountDown();
    Destroy(cardActiveCountDown_);
    cardActiveCountDown_ = nullptr;
  }
}

void GameData::CountDownUpdateAction(int64_t m, int64_t s) {
  if (onCountDownUpdateAction.HasListeners()) onCountDownUpdateAction(m, s);
}

void GameData::OnHintSuccess() { SetHintTimes(HintTimes() + 1); }
void GameData::RateCompleted() { SetIsRated(true); }

void GameData::Start() {
  if (GUIEventHandler::Instance)
    Listen(GUIEventHandler::Instance->onRateCompleted.Subscribe([] { RateCompleted(); }));
  else
    Debug::LogWarning("[GameData] no GUIEventHandler in the scene; a finished rating will not be recorded");
  hub_.Follow([](GameEventController& hub, Subscriptions& handlers) {
    // Two handlers are needed because neither reset covers the other's keys. Both events clear the
    // same state, so when they follow one another the second finds little left to delete.
    handlers += hub.onLevelCompleted.Subscribe([] { ResetMatchedWord(); });
    handlers += hub.onLevelCompleted.Subscribe([] { ResetDictionaryBonus(); });
    handlers += hub.onBeforeGotoNextLevel.Subscribe([] { ResetMatchedWord(); });
    handlers += hub.onBeforeGotoNextLevel.Subscribe([] { ResetDictionaryBonus(); });
    handlers += hub.onPlayerUseHint.Subscribe([] { OnHintSuccess(); });
  });
  // Resuming waits one second, and until then a card left from an earlier run does not yet halve
  // the hint price.
  Invoke("CheckCountDown", 1.0f, [this] { CheckCountDown(); });
}

}  // namespace tavlo
