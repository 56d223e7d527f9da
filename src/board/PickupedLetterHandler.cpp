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
#include "board/WordVerdict.h"
#include "content/BonusWordCheck.h"
#include "platform/core/Log.h"
#include "platform/core/TextCase.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "uikit/GameEventController.h"

namespace tavlo {

// Gathers the blocks a swipe picks up and, once the finger lifts, has the spelled word judged and
// carries out the result. Start connects the handler to the event hub; from then on blocks arrive
// through AddWord, and a release runs CheckOnFingerLeftScreen, which fills a WordCheckInput for
// JudgeWord and passes the verdict to ApplyVerdict. The selection in pickupedWords is the shared
// state, and it is emptied before its blocks are cancelled. The combo count lives in the
// preferences and not in a field, so each change goes through SetTempPlayingBrilliancePoint.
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
  // The lambdas capture this, so hub_ keeps the subscriptions and OnDestroy clears them before the
  // handler goes away.
  hub_ += hub->onAddWord.Subscribe([this](TavloLetter* block) { AddWord(block); });
  hub_ += hub->onFingerLeftScreen.Subscribe([this] { CheckOnFingerLeftScreen(); });
  hub_ += hub->onWordReveal.Subscribe([this] { Combo(); });
  hub_ += hub->onBonusWordReveal.Subscribe([this] { Combo(); });
  hub_ += hub->onLevelCompleted.Subscribe([this] { SetTempPlayingBrilliancePoint(0); });
}

void PickupedLetterHandler::OnDestroy() { hub_.Clear(); }

int PickupedLetterHandler::tempPlayingBrilliancePoint() const {
  return PlayerPrefs::GetInt(kBrilliancePointKey, 0);
}

void PickupedLetterHandler::SetTempPlayingBrilliancePoint(int value) {
  PlayerPrefs::SetInt(kBrilliancePointKey, value);
  // Through the progress store's setter: a streak earns its brilliance points there.
  GameData::SetPlayingGameCombos(value);
}

// An unset key reads as 0, so the first reveal stores 1; a stored 2 becomes 3.
void PickupedLetterHandler::Combo() { SetTempPlayingBrilliancePoint(tempPlayingBrilliancePoint() + 1); }

void PickupedLetterHandler::AddWord(TavloLetter* block) {
  if (!block) return;
  pickupedWords.push_back(block);
  // Raised after the push, so listeners receive the word with the new letter already in it.
  RaiseWordChange(CurrentWord());
}

// Raises no word change, unlike AddWord and removeWord; whoever rolls back several blocks calls
// RaiseWordChange itself when listeners should hear the shorter word.
void PickupedLetterHandler::RemoveLetter(TavloLetter* block) {
  auto it = std::find(pickupedWords.begin(), pickupedWords.end(), block);
  if (it != pickupedWords.end()) pickupedWords.erase(it);
}

std::string PickupedLetterHandler::CurrentWord() const {
  std::string word;
  for (const TavloLetter* block : pickupedWords) {
    if (!block) continue;
    // A block whose text splits into no letters adds nothing, so the word can be shorter than the
    // number of picked blocks.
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
  // Only a non-empty selection needs the answer lists. With nothing picked the check goes on
  // without them, and the pointers in the input keep their defaults.
  if (n > 0 && !matched) {
    Debug::LogWarning(
        "[PickupedLetterHandler] no answer-word bookkeeping in the scene; the selection is dropped");
    cleanWords();
    return;
  }
  WordCheckInput in;
  in.letterCount = n;
  in.requested = RequestMatchWord;
  // A word needs at least two blocks, so only then are the spelling, the found words and the
  // dictionary supplied. The input points at the handler's own lists, so judging has to finish
  // before ApplyVerdict adds a word to them.
  if (n > 1) {
    in.spelled = CurrentWord();
    in.answers = &matched->levelWord;
    in.found = &matched->matchedLevelWord;
    in.dictionary = &BonusWordCheck::Dictionary();
    in.onFrontierLevel = isLastPlayingLevel ? isLastPlayingLevel() : OnFrontierLevel();
  } else if (matched) {
    in.answers = &matched->levelWord;
  }
  ApplyVerdict(JudgeWord(in));
}

void PickupedLetterHandler::ApplyVerdict(const WordVerdict& verdict) {
  const std::string& word = verdict.word;
  auto correct = [this] {
    if (onPickupCorrectWord.HasListeners()) onPickupCorrectWord();
  };
  // A requested (tutorial) word plays its sound before it is called correct, any other word after.
  auto correctWith = [&](const char* sound) {
    if (verdict.requested) SoundManager::PlayAudioEffect(sound);
    correct();
    if (!verdict.requested) SoundManager::PlayAudioEffect(sound);
  };
  auto breakCombo = [this] { SetTempPlayingBrilliancePoint(0); };
  // Independent of the outcome: the length event comes before the switch, so listeners hear it
  // ahead of any sound or event of the case below.
  if (verdict.wrongLength && onWordLengthWrong.HasListeners()) onWordLengthWrong();
  switch (verdict.outcome) {
    case WordOutcome::Nothing:
      return;
    case WordOutcome::SingleLetter:
      if (verdict.requested) WrongWord();
      // The cases that return early clean up for themselves. This one also reports an empty word,
      // which the shared cleanWords at the end does not do.
      cleanWords();
      RaiseWordChange("");
      breakCombo();
      return;
    case WordOutcome::WrongForRequest:
      WrongWord();
      breakCombo();
      break;
    case WordOutcome::Wrong:
      breakCombo();
      WrongWord();
      break;
    case WordOutcome::NewBonus: {
      correct();
      SoundManager::PlayAudioEffect("word_bonus");
      // Stored before the event, so a listener that reads the dictionary finds the word in it. A
      // new bonus word leaves the combo alone, while a repeated one resets it to 0.
      BonusWordCheck::Dictionary().AddWord(word);
      if (onPickupNewDictionaryWord.HasListeners()) onPickupNewDictionaryWord(word);
      // Its letters fly to the bonus-word button; the blocks are not shaken back like a wrong word's.
      cleanWords(false);
      return;
    }
    case WordOutcome::ExistingBonus:
      correct();
      SoundManager::PlayAudioEffect("word_already");
      if (onPickupExistedDictionaryWord.HasListeners()) onPickupExistedDictionaryWord(word);
      breakCombo();
      cleanWords(false);
      return;
    case WordOutcome::ExistingAnswer:
      correctWith(verdict.requested ? "word_right" : "word_already");
      if (onPickupExistedLevelWord.HasListeners()) onPickupExistedLevelWord(word);
      breakCombo();
      break;
    case WordOutcome::NewAnswer:
      correctWith("word_right");
      // Listeners run before the word is handed to MatchedWordHandler, and cleanWords comes after
      // both. Cancel plays the success only for a block whose isRightWord is set by then.
      if (onPickupNewLevelWord.HasListeners()) onPickupNewLevelWord(word);
      if (MatchedWordHandler::Instance) MatchedWordHandler::Instance->AddWord(word);
      break;
  }
  cleanWords();
}

void PickupedLetterHandler::cleanWords(bool shake) {
  std::vector<TavloLetter*> blocks = pickupedWords;
  std::stable_sort(blocks.begin(), blocks.end(), [](const TavloLetter* a, const TavloLetter* b) {
    const LetterVertex* va = a ? a->myLetterVertex : nullptr;
    const LetterVertex* vb = b ? b->myLetterVertex : nullptr;
    if (!va || !vb) return false;
    return vb->CompareLetterVertexPos(*va);  // the later cell first
  });
  // Emptied before the first Cancel, so code reached from there sees no selection and cannot
  // disturb the loop, which runs over the copy.
  pickupedWords.clear();
  for (TavloLetter* block : blocks)
    if (block) block->Cancel(shake);
}

void PickupedLetterHandler::removeWord() {
  std::vector<TavloLetter*> blocks = pickupedWords;
  pickupedWords.clear();
  for (TavloLetter* block : blocks)
    if (block) block->Cancel();
  // Sent once the blocks are cancelled, when pickupedWords is already empty and agrees with the
  // word reported.
  RaiseWordChange("");
}

}  // namespace tavlo
