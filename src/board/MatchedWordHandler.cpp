// Found and missing answer words of the level, kept in the store, and the all-found event.
#include "board/MatchedWordHandler.h"

#include <algorithm>

#include "board/WordLetters.h"
#include "content/WordLevel.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/LevelKeys.h"
#include "uikit/GameEventController.h"

namespace tavlo {

// Splits the level's answer words into found and missing and keeps both lists in the store.
// ResetLevel rebuilds them from the store, and AddWord moves a word from missing to found, saves,
// and reports to GameEventController. OnEnable and OnNextBtnClick reload and then check, after a
// short delay, whether the level was already complete. The store keys come from
// LevelKeys::Current(), so that and currentLevel must mean the same level before a reload or a
// save.
void MatchedWordHandler::Awake() {
  Instance = this;
  // Only the current handler resets: the store clears the keys of the level that Instance plays.
  Listen(GameData::onSaveKeyCleared.Subscribe([this] {
    if (Instance == this) ResetLevel();
  }));
}

void MatchedWordHandler::OnEnable() {
  Instance = this;
  OnNextBtnClick();
}

// Cancelling first means that quick repeated calls leave a single check waiting, counted from the
// last call.
void MatchedWordHandler::OnNextBtnClick() {
  ResetLevel();
  CancelInvoke("CheckOnEnable");
  Invoke("CheckOnEnable", 0.15f, [this] { CheckOnEnable(); });
}

void MatchedWordHandler::ResetLevel() {
  matchedLevelWord = GameData::stringToList(PlayerPrefs::GetString(MatchLevelWordKey(), ""));
  levelWord.clear();
  unMatchedLevelWord.clear();
  wordLengthList.clear();
  // Without a level the found list stays as stored, unfiltered, and the other three lists are
  // empty.
  if (!currentLevel) return;
  levelWord = currentLevel->LevelWords();
  // A stored word that is not in this level (a list left from another level) would make the level
  // complete too early or never; only the level's own words count as found.
  std::vector<std::string> kept;
  for (const std::string& w : matchedLevelWord) {
    const bool inLevel = std::find(levelWord.begin(), levelWord.end(), w) != levelWord.end();
    const bool repeated = std::find(kept.begin(), kept.end(), w) != kept.end();
    // With answers CAT and DOG and a stored list of CAT, CAT, FOX, only one CAT is kept and DOG is
    // missing.
    if (inLevel && !repeated)
      kept.push_back(w);
    else if (!w.empty())
      Debug::LogWarning("[MatchedWordHandler] stored found word '" + w + "' is not an answer word of level " +
                        std::to_string(currentLevel->order) + "; ignored");
  }
  matchedLevelWord = std::move(kept);
  for (const std::string& w : levelWord) {
    if (std::find(matchedLevelWord.begin(), matchedLevelWord.end(), w) == matchedLevelWord.end())
      unMatchedLevelWord.push_back(w);
    // Lengths count letters as SplitWordLetters cuts them, not bytes, and each length is kept
    // once: words of 3, 4 and 3 letters give 3 and 4.
    const int n = static_cast<int>(SplitWordLetters(w).size());
    if (std::find(wordLengthList.begin(), wordLengthList.end(), n) == wordLengthList.end())
      wordLengthList.push_back(n);
  }
}

// Covers a level whose words were all found before it was loaded, where AddWord will not report
// completion. The checkCompletedWord callback follows 0.35 seconds after the event and may be
// unset.
void MatchedWordHandler::CheckOnEnable() {
  if (!levelCompleted()) return;
  if (GameEventController::Instance) GameEventController::Instance->WordCollectCompleted();
  Invoke("checkCompletedWord", 0.35f, [this] {
    if (checkCompletedWord) checkCompletedWord();
  });
}

bool MatchedWordHandler::Match(const std::string& word) const {
  return std::find(levelWord.begin(), levelWord.end(), word) != levelWord.end();
}

// Tells only that the word is not found yet, also for a word outside the level; AddWord therefore
// asks Match as well.
bool MatchedWordHandler::isNewMatchWord(const std::string& word) const {
  return std::find(matchedLevelWord.begin(), matchedLevelWord.end(), word) == matchedLevelWord.end();
}

// True when no answer has n letters: with lengths 3 and 4, 5 is wrong and 3 is not. With no level
// loaded, every length is wrong.
bool MatchedWordHandler::isWordLengthWrong(int n) const {
  return std::find(wordLengthList.begin(), wordLengthList.end(), n) == wordLengthList.end();
}

// Lists and store are updated before the events go out, so a listener already sees the new word as
// found. For the level's last word WordReveal comes first, then WordCollectCompleted.
void MatchedWordHandler::AddWord(const std::string& word) {
  if (!Match(word) || !isNewMatchWord(word)) {
    Debug::LogWarning("[MatchedWordHandler] '" + word + "' is not a missing answer word; not recorded");
    return;
  }
  matchedLevelWord.push_back(word);
  auto it = std::find(unMatchedLevelWord.begin(), unMatchedLevelWord.end(), word);
  if (it != unMatchedLevelWord.end()) unMatchedLevelWord.erase(it);
  SaveLastResourdBonusWord();
  GameEventController* hub = GameEventController::Instance;
  if (hub) hub->WordReveal();
  if (hub && levelCompleted()) hub->WordCollectCompleted();
}

void MatchedWordHandler::SaveLastResourdBonusWord() {
  if (matchedLevelWord.empty()) {
    PlayerPrefs::DeleteKey(BonusDictionaryWordKey());
    return;
  }
  PlayerPrefs::SetString(MatchLevelWordKey(), GameData::arrayToString(matchedLevelWord));
  PlayerPrefs::SetString(UnMatchLevelWordKey(), GameData::arrayToString(unMatchedLevelWord));
}

// Looked up on each call, so the key follows the current level instead of staying with the one
// loaded earlier.
std::string MatchedWordHandler::MatchLevelWordKey() const { return LevelKeys::Current().matchLevelWordKey(); }

std::string MatchedWordHandler::UnMatchLevelWordKey() const {
  return LevelKeys::Current().unmatchLevelWordKey();
}

std::string MatchedWordHandler::BonusDictionaryWordKey() const {
  return LevelKeys::Current().bonusDictionaryWordKey();
}

}  // namespace tavlo
