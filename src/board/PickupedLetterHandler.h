// The current selection and its check on release: answer word, bonus word, wrong word, wrong length.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class TavloLetter;
struct WordVerdict;

// Scene singleton. Listens to the hub's onAddWord (a block joined the selection), onFingerLeftScreen
// (check the word), onWordReveal and onBonusWordReveal (combo + 1) and onLevelCompleted (combo 0).
class PickupedLetterHandler : public SingleInstance<PickupedLetterHandler> {
 public:
  // Starts before the board, whose creation subscribes it first to onPickupNewLevelWord, and after
  // the progress store, whose level-completed handlers run first (the hub's event table).
  static constexpr int kExecutionOrder = -45;
  static constexpr const char* kBrilliancePointKey = "temp_Playing_BrilliancePointKey";

  PickupedLetterHandler() { executionOrder = kExecutionOrder; }

  std::vector<TavloLetter*> pickupedWords;
  // The only word a tutorial accepts; "" normally.
  std::string RequestMatchWord;
  // Whether the player is on the frontier level, where bonus words count. Unset: the progress
  // store answers (GameData::IsLastPlayingLevel) when the scene holds the current level; a board
  // without it counts as the frontier.
  std::function<bool()> isLastPlayingLevel;

  Event<const std::string&> onPickupWordChange;
  Event<> onWordLengthWrong;
  Event<> onPickupCorrectWord;
  Event<> onPickupWrongWord;
  Event<const std::string&> onPickupNewLevelWord;
  Event<const std::string&> onPickupExistedLevelWord;
  Event<const std::string&> onPickupNewDictionaryWord;
  Event<const std::string&> onPickupExistedDictionaryWord;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  // The combo count, kept in the store; every write also sets the progress store's combo count.
  int tempPlayingBrilliancePoint() const;
  void SetTempPlayingBrilliancePoint(int value);
  void Combo();

  // A block joined the selection.
  void AddWord(TavloLetter* block);
  // A block left the selection during a roll-back.
  void RemoveLetter(TavloLetter* block);
  // The word the selection spells: the first character of each picked block in pick order.
  std::string CurrentWord() const;
  void RaiseWordChange(const std::string& word);

  // Judges the selection (JudgeWord) and applies the verdict.
  void CheckOnFingerLeftScreen();
  // The verdict's sounds, events and stored counts, in the order the listeners rely on.
  void ApplyVerdict(const WordVerdict& verdict);
  // Cancels the selection, the later cells first (found blocks play their success, others shake back
  // unless `shake` is false: a bonus word is not refused).
  void cleanWords(bool shake = true);
  // Cancels in pick order and tells the tray the word is empty.
  void removeWord();

 private:
  void WrongWord();
  Subscriptions hub_;
};

// Every letter to its upper case, one letter for one (the blocks of a word stay its letters).
std::string UpperWord(const std::string& word);

}  // namespace tavlo
