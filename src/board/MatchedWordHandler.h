// The level's answer words: which are found, which are missing, and the lengths a word may have.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Singleton.h"

namespace tavlo {

class WordLevel;

// Scene singleton. Found words are kept in the store under the matched and unmatched keys of the
// language and the progress store's game mode, so a level left half-played comes back with its words
// found, and the daily level keeps its own.
class MatchedWordHandler : public SingleInstance<MatchedWordHandler> {
 public:
  std::vector<std::string> levelWord;
  std::vector<std::string> matchedLevelWord;
  std::vector<std::string> unMatchedLevelWord;
  std::vector<int> wordLengthList;

  // The level being played (the progress store's current level once it is wired in).
  std::shared_ptr<WordLevel> currentLevel;
  // The level-complete step of the game controller, run for a level that was already complete.
  std::function<void()> checkCompletedWord;

  bool levelCompleted() const { return !levelWord.empty() && levelWord.size() == matchedLevelWord.size(); }

  void Awake() override;
  void OnEnable() override;

  // Reads the level again (the next level, or the level's keys were cleared) and checks it 0.15 s later.
  void OnNextBtnClick();
  void ResetLevel();
  void CheckOnEnable();

  bool Match(const std::string& word) const;
  bool isNewMatchWord(const std::string& word) const;
  // n counts characters as the blocks show them.
  bool isWordLengthWrong(int n) const;
  void AddWord(const std::string& word);
  void SaveLastResourdBonusWord();

  std::string MatchLevelWordKey() const;
  std::string UnMatchLevelWordKey() const;
  std::string BonusDictionaryWordKey() const;
};

}  // namespace tavlo
