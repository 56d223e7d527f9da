// The texts of the level-in-progress keys and of the daily keys.
#include "progress/LevelKeys.h"

#include <utility>

#include "content/LanguageService.h"
#include "progress/GameData.h"

namespace tavlo {

// Builds each key by joining the language to fixed text. Twin picks one of two suffixes by mode,
// ModeLevelKey spells the mode and a level into the key, and the remaining keys ignore the mode.
// The results name data already in players' stores, so changing a single character, even an uneven
// underscore, leaves that data unreachable.
const char* GameModeName(GameMode mode) { return mode == GameMode::Daily ? "Daily" : "Normal"; }

LevelKeys::LevelKeys(std::string language, GameMode mode) : language_(std::move(language)), mode_(mode) {}

LevelKeys LevelKeys::Current() {
  // Language and mode are copied here, so an instance kept across a change of either goes on
  // naming the old keys; call Current() again after a switch.
  return LevelKeys(LanguageService::GetLanguageName(), GameData::curGameMode);
}

std::string LevelKeys::Twin(const char* normalSuffix, const char* dailySuffix) const {
  return language_ + (daily() ? dailySuffix : normalSuffix);
}

std::string LevelKeys::ModeLevelKey(const std::string& level, const char* name) const {
  // For "en" in Normal mode with level "0", RevealLevelWordKey becomes
  // "en_Normal_0_RevealLevelWord_Key".
  return language_ + "_" + GameModeName(mode_) + "_" + level + "_" + name;
}

std::string LevelKeys::unmatchLevelWordKey() const {
  return Twin("_unmatched_level_word", "_daily_unmatched_level_word");
}
std::string LevelKeys::matchLevelWordKey() const {
  return Twin("_matched_level_word", "_daily_matched_level_word");
}
std::string LevelKeys::bonusDictionaryWordKey() const {
  // The double underscore in the daily name is part of the stored key.
  return Twin("_bonus_Dictionary_Word", "_daily__bonus_Dictionary_Word");
}
std::string LevelKeys::TavloLevelLayoutKey() const {
  return Twin("_Tavlo_CurrentLevelLayout", "_daily_Tavlo_CurrentLevelLayout");
}
std::string LevelKeys::TavloColorKey() const { return Twin("_Tavlo_WordColor", "_daily_Tavlo_WordColor"); }
std::string LevelKeys::TavloWholeWordKey() const {
  return Twin("_Tavlo_WholeWord", "_daily__Tavlo_WholeWord");
}
std::string LevelKeys::TavloHintWordKey() const { return Twin("_Tavlo_HintWord", "_daily_Tavlo_HintWord"); }

std::string LevelKeys::HintWordSaveKey() const { return language_ + "_save_hint_word"; }
std::string LevelKeys::FanWordSaveKey() const { return language_ + "_save_fan_word"; }
std::string LevelKeys::SaveLayoutStr() const {
  // Only this key drops the prefix for "en"; the others keep it, as in "en_save_hint_word".
  return language_ == "en" ? std::string("CurrentLevelLetterLayout")
                           : language_ + "_CurrentLevelLetterLayout";
}
std::string LevelKeys::LevelWordHash() const { return language_ + "_Level_Word_Hash"; }
std::string LevelKeys::RotateSaveKey() const { return language_ + "_Rotate_State"; }
std::string LevelKeys::WordColorSaveKey() const { return language_ + "_Word_Color_Index"; }

std::string LevelKeys::RevealLevelWordKey() const { return ModeLevelKey("0", "RevealLevelWord_Key"); }
std::string LevelKeys::WordLetterRevealIndexKey() const {
  return ModeLevelKey("0", "WordLetterRevealIndex_Key");
}
std::string LevelKeys::RewardLetterInfo_Key() const { return ModeLevelKey("0", "RewardLetterInfo_Key"); }
std::string LevelKeys::RewardLetterCount_Key(int levelOrder) const {
  // In Normal mode each level has its own count, such as "en_Normal_12_RewardLetterCount_Key" for
  // level 12, while RewardLetterInfo_Key is shared by all levels.
  return ModeLevelKey(daily() ? "0" : std::to_string(levelOrder), "RewardLetterCount_Key");
}

std::string LevelKeys::IsDailyComplete_Key() const { return language_ + "_IsDailyComplete"; }
std::string LevelKeys::DailyLevelIndexKey() const { return language_ + "_DailyLevelIndex"; }

std::vector<std::string> LevelKeys::DailyKeys() const {
  // A Daily copy is needed because on a Normal instance the twin functions would return the normal
  // names, and clearing the list would wipe the normal level in progress.
  const LevelKeys d(language_, GameMode::Daily);
  // The 0 given to RewardLetterCount_Key has no effect, since Daily mode writes "0" whatever the
  // order.
  return {d.IsDailyComplete_Key(),     d.DailyLevelIndexKey(),     d.unmatchLevelWordKey(),
          d.matchLevelWordKey(),       d.bonusDictionaryWordKey(), d.TavloLevelLayoutKey(),
          d.TavloColorKey(),           d.TavloWholeWordKey(),      d.TavloHintWordKey(),
          d.RewardLetterInfo_Key(),    d.RewardLetterCount_Key(0), d.RevealLevelWordKey(),
          d.WordLetterRevealIndexKey()};
}

}  // namespace tavlo
