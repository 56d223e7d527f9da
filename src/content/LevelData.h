// The level list of the current language and variant (normal or trivia), rebuilt on a language change.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/WordLevel.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace tavlo {

using WordLevelList = std::vector<std::shared_ptr<WordLevel>>;

// Scene singleton. Level n of the current language is allLevelsData[n - 1].
//
// Start builds the list and then subscribes to LanguageService::ChangeLanguageEvent. The catalogue
// (ChapterData) checks this list, so LevelData starts first (kExecutionOrder) and its language handler
// is therefore subscribed, and runs, before the catalogue's.
class LevelData : public SingleInstance<LevelData> {
 public:
  // Starts of one scene batch run in ascending order: the level list, then the catalogue, then
  // whatever holds the current level (give it a value above ChapterData::kExecutionOrder).
  static constexpr int kExecutionOrder = -200;

  LevelData() { executionOrder = kExecutionOrder; }

  WordLevelList allLevelsData;

  // The trivia board's switch, installed by the code that owns the trivia and board-variant groups.
  // Unset means off. LevelData adds the English-only condition itself.
  static inline std::function<bool()> triviaSwitch;
  // True while the trivia file is the one to read: the switch is on and the language is English.
  static bool IsTriviaVariant();

  // The last level number of the current language: 2400 in the trivia variant, else English 2000,
  // Japanese and Thai 1680, every other language 1760. A constant table, independent of the content.
  static int32_t MaxLevel();

  // Empties the list and loads the trivia file when the trivia variant is on, the normal file otherwise.
  void CreateWordLevelArray();
  void InitLevelData_Normal();
  void InitLevelData_Trivia();
  // The level file's text for the current language and variant, or "" (the failure is logged).
  std::string getJsonString();

  // Resource path of the level archive for a language name ("en" -> "Data/Level/en_level").
  static std::string LevelResourcePath(const std::string& languageName, bool trivia);

  // The normal format: one level per non-empty line ("CAT;ACT;TAC#Level 7"), numbered from 1 in line
  // order. Appends to `levels`. A line without "#" stops the parse there with an error logged: the
  // levels before it are kept and false is returned.
  static bool ParseNormalLevels(std::string_view text, WordLevelList& levels);
  // The trivia format: a JSON object whose "LevelItems" array holds the levels. Appends them in file
  // order; unknown keys are ignored and missing or mistyped values keep their defaults (logged once).
  // A document that is not JSON or not an object appends nothing, logs an error and returns false.
  static bool ParseTriviaLevels(std::string_view text, WordLevelList& levels);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Subscription languageSubscription_;
};

}  // namespace tavlo
