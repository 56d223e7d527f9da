// The storage keys of the level in progress, built in one place for a language and a game mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavlo {

enum class GameMode : int32_t { Normal = 0, Daily = 1 };

// "Normal" or "Daily", as the mode-and-level keys spell it.
const char* GameModeName(GameMode mode);

// Every key of a level in progress, and the daily keys, for one language and mode. Players' stored games
// live under these texts, so nothing else spells them. The functions carry the progress store's property
// names. Keys with a daily twin take the daily name in Daily mode; the others are the same in both modes.
class LevelKeys {
 public:
  LevelKeys(std::string language, GameMode mode);
  // The current language's keys in the progress store's current mode.
  static LevelKeys Current();

  const std::string& language() const { return language_; }
  GameMode mode() const { return mode_; }

  // ---- with a daily twin ----
  std::string unmatchLevelWordKey() const;
  std::string matchLevelWordKey() const;
  std::string bonusDictionaryWordKey() const;
  std::string TavloLevelLayoutKey() const;
  std::string TavloColorKey() const;
  std::string TavloWholeWordKey() const;
  std::string TavloHintWordKey() const;

  // ---- the same in both modes ----
  std::string HintWordSaveKey() const;
  std::string FanWordSaveKey() const;
  // No language prefix in English.
  std::string SaveLayoutStr() const;
  std::string LevelWordHash() const;
  std::string RotateSaveKey() const;
  std::string WordColorSaveKey() const;

  // ---- "{language}_{mode}_{level}_..." with level "0" ----
  std::string RevealLevelWordKey() const;
  std::string WordLetterRevealIndexKey() const;
  std::string RewardLetterInfo_Key() const;
  // The level is `levelOrder` in Normal mode and "0" in Daily mode.
  std::string RewardLetterCount_Key(int levelOrder) const;

  // ---- the daily challenge ----
  std::string IsDailyComplete_Key() const;
  std::string DailyLevelIndexKey() const;

  // The language's daily keys, whatever the mode: the two above, the daily twins and the four
  // mode-and-level keys of the daily level. A new day clears exactly these.
  std::vector<std::string> DailyKeys() const;

 private:
  bool daily() const { return mode_ == GameMode::Daily; }
  std::string Twin(const char* normalSuffix, const char* dailySuffix) const;
  std::string ModeLevelKey(const std::string& level, const char* name) const;

  std::string language_;
  GameMode mode_;
};

}  // namespace tavlo
