// The selection's word and its check when the finger leaves the screen.
#include "board/PickupedLetterHandler.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "board/GestureController.h"
#include "board/LetterVertex.h"
#include "board/MatchedWordHandler.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "board/WordLetters.h"
#include "content/BonusWordCheck.h"
#include "platform/core/Log.h"
#include "platform/core/TextCase.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "uikit/GameEventController.h"

namespace tavlo {

std::string UpperWord(const std::string& word) { return ToUpperChars(word); }

namespace {
// Bonus words count only on the player's latest level. A board shown without the progress store
// around it (a development run of one level) has no other level, so it counts as the latest.
bool OnFrontierLevel() { return GameInfoHolder::Instance ? GameData::IsLastPlayingLevel() : true; }
}  // namespace

void PickupedLetterHandler::Awake() { Instance = this; }

void PickupedLetterHandler::OnEnable() { Instance = this; }

void PickupedLetterHandler::Start() {
  GameEventController* hub = GameEventController::Instance;
  if (!hub) {
    Debug::LogWarning("[PickupedLetterHandler] no event hub in the scene; swipes will not be checked");
    return;
  }
  hub_ += hub->onAddWord.Subscribe([this](TavloLetter* block) { AddWord(block); });
  hub_ += hub->onFingerLeftScreen.Subscribe([this] { CheckOnFingerLeftScreen(); });
  hub_ += hub->onWordReveal.Subscribe([this] { Combo(); });
  hub_ += hub->onBonusWordReveal.Subscribe([this] { Combo(); });
  hub_ += hub->onLevelCompleted.Subscribe([this] { SetTempPlayingBrilliancePoint(0); });
}

void PickupedLetterHandler::OnDestroy() { hub_.Clear(); }

int PickupedLetterHandler::tempPlayingBrilliancePoint() const { return PlayerPrefs::GetInt(kBrilliancePointKey, 0); }

void PickupedLetterHandler::SetTempPlayingBrilliancePoint(int value) {
  PlayerPrefs::SetInt(kBrilliancePointKey, value);
  // Through the progress store's setter: a streak earns its brilliance points there.
  GameData::SetPlayingGameCombos(value);
}

void PickupedLetterHandler::Combo() { SetTempPlayingBrilliancePoint(tempPlayingBrilliancePoint() + 1); }

void PickupedLetterHandler::AddWord(TavloLetter* block) {
  if (!block) return;
  pickupedWords.push_back(block);
  RaiseWordChange(CurrentWord());
}

void PickupedLetterHandler::RemoveLetter(TavloLetter* block) {
  auto it = std::find(pickupedWords.begin(), pickupedWords.end(), block);
  if (it != pickupedWords.end()) pickupedWords.erase(it);
}

std::string PickupedLetterHandler::CurrentWord() const {
  std::string word;
  for (const TavloLetter* block : pickupedWords) {
    if (!block) continue;
    std::vector<std::string> letters = SplitWordLetters(block->Letter());
    if (!letters.empty()) word += letters.front();
  }
  return word;
}

void PickupedLetterHandler::RaiseWordChange(const std::string& word) {
  if (onPickupWordChange.HasListeners()) onPickupWordChange(word);
}

void PickupedLetterHandler::WrongWord() {
  SoundManager::PlayAudioEffect("word_wrong");
  if (onPickupWrongWord.HasListeners()) onPickupWrongWord();
}

void PickupedLetterHandler::CheckOnFingerLeftScreen() {
  const int n = static_cast<int>(pickupedWords.size());
  MatchedWordHandler* matched = MatchedWordHandler::Instance;
  if (n == 0) {
    if (!RequestMatchWord.empty()) {
      WrongWord();
      SetTempPlayingBrilliancePoint(0);
    }
    return;
  }
  if (!matched) {
    Debug::LogWarning("[PickupedLetterHandler] no answer-word bookkeeping in the scene; the selection is dropped");
    cleanWords();
    return;
  }
  if (matched->isWordLengthWrong(n) && onWordLengthWrong.HasListeners()) onWordLengthWrong();
  if (n == 1) {
    if (!RequestMatchWord.empty()) WrongWord();
    cleanWords();
    RaiseWordChange("");
    SetTempPlayingBrilliancePoint(0);
    return;
  }
  const std::string word = UpperWord(CurrentWord());
  auto correct = [this] {
    if (onPickupCorrectWord.HasListeners()) onPickupCorrectWord();
  };
  auto existedLevelWord = [&] {
    if (onPickupExistedLevelWord.HasListeners()) onPickupExistedLevelWord(word);
    SetTempPlayingBrilliancePoint(0);
    cleanWords();
  };
  if (RequestMatchWord.empty()) {
    if (!matched->Match(word)) {
      IBonusWordDictionary& dictionary = BonusWordCheck::Dictionary();
      const bool frontier = isLastPlayingLevel ? isLastPlayingLevel() : OnFrontierLevel();
      if (frontier && dictionary.Match(word)) {
        correct();
        if (dictionary.isNewMatchWord(word)) {
          SoundManager::PlayAudioEffect("word_bonus");
          dictionary.AddWord(word);
          if (onPickupNewDictionaryWord.HasListeners()) onPickupNewDictionaryWord(word);
        } else {
          SoundManager::PlayAudioEffect("word_already");
          if (onPickupExistedDictionaryWord.HasListeners()) onPickupExistedDictionaryWord(word);
          SetTempPlayingBrilliancePoint(0);
        }
      } else {
        SetTempPlayingBrilliancePoint(0);
        WrongWord();
      }
      cleanWords();
      return;
    }
    correct();
    if (!matched->isNewMatchWord(word)) {
      SoundManager::PlayAudioEffect("word_already");
      existedLevelWord();
      return;
    }
    SoundManager::PlayAudioEffect("word_right");
  } else {
    if (word != UpperWord(RequestMatchWord)) {
      WrongWord();
      SetTempPlayingBrilliancePoint(0);
      cleanWords();
      return;
    }
    SoundManager::PlayAudioEffect("word_right");
    correct();
    if (!matched->isNewMatchWord(word)) {
      existedLevelWord();
      return;
    }
  }
  if (onPickupNewLevelWord.HasListeners()) onPickupNewLevelWord(word);
  matched->AddWord(word);
  cleanWords();
}

void PickupedLetterHandler::cleanWords() {
  std::vector<TavloLetter*> blocks = pickupedWords;
  std::stable_sort(blocks.begin(), blocks.end(), [](const TavloLetter* a, const TavloLetter* b) {
    const LetterVertex* va = a ? a->myLetterVertex : nullptr;
    const LetterVertex* vb = b ? b->myLetterVertex : nullptr;
    if (!va || !vb) return false;
    return vb->CompareLetterVertexPos(*va);  // the later cell first
  });
  pickupedWords.clear();
  for (TavloLetter* block : blocks)
    if (block) block->Cancel();
}

void PickupedLetterHandler::removeWord() {
  std::vector<TavloLetter*> blocks = pickupedWords;
  pickupedWords.clear();
  for (TavloLetter* block : blocks)
    if (block) block->Cancel();
  RaiseWordChange("");
}

}  // namespace tavlo
