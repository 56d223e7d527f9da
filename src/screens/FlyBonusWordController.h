// The flying letters: a found word's letters fly from the board into the bonus-word button or its answer
// slot.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Singleton.h"
#include "platform/ui/Graphic.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class LevelWord;
class RectTransform;
class TavloLetter;

// Scene singleton of the play screen. Its letter slots (wordText, one rectangle each in wordTextRect)
// are placed by the layout; their number bounds the length of a word that can fly. While it is
// enabled, the answer panel's found words fly through it instead of the board's own flight.
//
// Every flight holds the scene manager's word-animation guard from take-off until the last letter
// lands. A flight that is cut short (a new one takes the slots, the controller goes away) lands at
// once, so its callback always runs and the guard is always released.
class FlyBonusWordController : public SingleInstance<FlyBonusWordController> {
 public:
  static constexpr float kLetterDelay = 0.03f;  // between the take-offs of consecutive letters
  static constexpr float kBonusFlightSeconds = 0.8f;
  static constexpr float kAnswerFlightSeconds = 0.6f;
  static constexpr float kAnswerColorSeconds = 0.3f;
  // While the first-game tutorial is on screen the letters fly above it.
  static constexpr const char* kTutorialType = "FirstEnterGame1";
  static constexpr int kTutorialSortingOrder = 13;

  std::vector<ElementRef<Text>> wordText;
  std::vector<ElementRef<RectTransform>> wordTextRect;

  // The letters of a new bonus word fly from the current selection into `target`, shrinking away.
  void OnFoundNewBonusWord(const std::string& word, RectTransform* target, std::function<void()> callback);
  // The letters of found answer word `wordIndex` fly into the squares of its answer slot, from the
  // word's blocks when a hint completed it, else from the current selection. `target` (the slot's
  // hint root) is not needed: each letter lands on its own square.
  void OnNewModeWordMatch(const std::string& word, int wordIndex, RectTransform* target, bool isHintMatch,
                          std::function<void()> callback);

  // The trivia board: the letters of found answer word `wordIndex` always fly from the word's blocks,
  // into the squares of the matched card's answer (`cardAnswer`, the card's own answer slot).
  void OnTriviaModeWordMatch(const std::string& word, int wordIndex, const LevelWord* cardAnswer,
                             bool isHintMatch, std::function<void()> callback);

  // The tutorial controller's present and dismiss events, each with the tutorial's type.
  void OnGuideViewPresent(const std::string& type);
  void OnGuideViewDismiss(const std::string& type);

  // True from take-off until the last letter lands.
  bool flying() const { return flying_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  struct Flight {
    std::vector<TavloLetter*> sources;
    std::vector<RectTransform*> destinations;  // one per letter; a single one for all letters
    float seconds = 0;
    float endScale = 0;
    bool answerWord = false;  // coloured on the way, white again on landing
  };
  void Fly(const std::string& word, Flight flight, std::function<void()> callback);
  // An answer word's letters fly from `sources` into the squares of `slot`, growing or shrinking from
  // the board's letter size to the panel's.
  void FlyIntoAnswer(const std::string& word, const LevelWord* slot, std::vector<TavloLetter*> sources,
                     std::function<void()> callback);
  // Clears every slot's text, puts it back at rest and hides it.
  void ResetSlots();
  // The last letter is down: the slots go, the guard is released, the callback runs.
  void Land();
  int SlotCount();
  Text* SlotText(int k);
  RectTransform* SlotRect(int k);

  bool flying_ = false;
  std::function<void()> callback_;
  int usedSlots_ = 0;
  bool answerWord_ = false;
};

}  // namespace tavlo
