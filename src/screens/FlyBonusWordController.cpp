// The flights of a found word's letters: slots placed on the board's blocks, moved, scaled and coloured.
#include "screens/FlyBonusWordController.h"

#include <algorithm>

#include "board/LevelWord.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetter.h"
#include "board/TavloLetterLayout.h"
#include "board/TestNewModeLayout.h"
#include "board/WordLetter.h"
#include "board/WordLetters.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Graphic.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/TutorialRaise.h"

namespace tavlo {

namespace {
// Carries the letters of a found word from the board's blocks to their target, using a fixed pool
// of text slots. The public word handlers only choose sources and destinations and fill a Flight;
// Fly then places the slots and starts the tweens, and Land hides the slots, releases the scene
// manager's guard and runs the callback. Only one flight exists at a time, so flying_, callback_,
// usedSlots_ and answerWord_ describe the current one. The static hook in TestNewModeLayout is set
// on enable and cleared on disable.
constexpr const char* kLog = "[FlyBonusWordController] ";

// Returns a copy, so a later change of the selection leaves the flight's list alone. Without a
// handler the list is empty, and Fly then lands at once.
std::vector<TavloLetter*> CurrentSelection() {
  return PickupedLetterHandler::Instance ? PickupedLetterHandler::Instance->pickupedWords
                                         : std::vector<TavloLetter*>{};
}
}  // namespace

void FlyBonusWordController::Awake() { Instance = this; }

void FlyBonusWordController::OnEnable() {
  Instance = this;
  // The static hook may be called after this controller is gone. The weak reference lets it notice
  // that and still run the callback, so the caller is not left waiting.
  WeakRef<FlyBonusWordController> self = this;
  TestNewModeLayout::flyingLetters = [self](const std::string& word, int wordIndex, RectTransform* target,
                                            bool isHintMatch, std::function<void()> callback) {
    if (FlyBonusWordController* controller = self.get())
      controller->OnNewModeWordMatch(word, wordIndex, target, isHintMatch, std::move(callback));
    else if (callback)
      callback();
  };
}

void FlyBonusWordController::OnDisable() {
  // Unhooked before landing: the callback that Land runs could report another word, which must not
  // come back to a controller being disabled.
  TestNewModeLayout::flyingLetters = nullptr;
  if (flying()) Land();
}

void FlyBonusWordController::Start() {
  for (size_t k = 0; k < wordText.size(); ++k) wordText[k].Resolve(*this, "FlyBonusWordController.wordText");
  for (size_t k = 0; k < wordTextRect.size(); ++k)
    wordTextRect[k].Resolve(*this, "FlyBonusWordController.wordTextRect");
  if (wordText.size() != wordTextRect.size())
    Debug::LogWarning(std::string(kLog) + std::to_string(wordText.size()) + " letter texts but " +
                      std::to_string(wordTextRect.size()) + " rectangles: only " +
                      std::to_string(SlotCount()) + " letters can fly");
  // A flight may already be under way when Start runs, and a reset would wipe and hide its
  // letters.
  if (!flying()) ResetSlots();
}

void FlyBonusWordController::OnGuideViewPresent(const std::string& type) {
  if (type == kTutorialType) RaiseAboveTutorial(gameObject, kTutorialSortingOrder);
}

void FlyBonusWordController::OnGuideViewDismiss(const std::string& type) {
  if (type == kTutorialType) LowerUnderTutorial(gameObject);
}

// The shorter list decides, so an index below this count is valid in both: 8 texts and 7
// rectangles give 7 slots.
int FlyBonusWordController::SlotCount() {
  return static_cast<int>(std::min(wordText.size(), wordTextRect.size()));
}

Text* FlyBonusWordController::SlotText(int k) {
  return wordText[static_cast<size_t>(k)].Resolve(*this, "FlyBonusWordController.wordText");
}

RectTransform* FlyBonusWordController::SlotRect(int k) {
  return wordTextRect[static_cast<size_t>(k)].Resolve(*this, "FlyBonusWordController.wordTextRect");
}

// The scale matters most here: a bonus flight leaves its slots at 0, and the next word would stay
// invisible without the return to 1. Colour is not touched; Land restores it.
void FlyBonusWordController::ResetSlots() {
  for (int k = 0; k < SlotCount(); ++k) {
    if (Text* text = SlotText(k)) text->text.clear();
    if (RectTransform* rect = SlotRect(k)) {
      rect->anchoredPosition = {0, 0};
      rect->localScale = {1, 1, 1};
      rect->gameObject->SetActive(false);
    }
  }
}

void FlyBonusWordController::OnFoundNewBonusWord(const std::string& word, RectTransform* target,
                                                 std::function<void()> callback) {
  Flight flight;
  flight.sources = CurrentSelection();
  // Without a target the destinations stay empty, so Fly counts no letters and lands at once,
  // which still runs the callback.
  if (target)
    flight.destinations.push_back(target);
  else
    Debug::LogWarning(std::string(kLog) + "no target for the letters of \"" + word + "\"");
  flight.seconds = kBonusFlightSeconds;
  flight.endScale = 0;
  Fly(word, std::move(flight), std::move(callback));
}

void FlyBonusWordController::OnNewModeWordMatch(const std::string& word, int wordIndex, RectTransform*,
                                                bool isHintMatch, std::function<void()> callback) {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  const LevelWord* slot =
      board && wordIndex >= 0 && wordIndex < static_cast<int>(board->levelWordObjList.size())
          ? board->levelWordObjList[static_cast<size_t>(wordIndex)]
          : nullptr;
  std::vector<TavloLetter*> sources;
  if (!slot) {
    Debug::LogWarning(std::string(kLog) + "the answer panel has no slot " + std::to_string(wordIndex) +
                      " for \"" + word + "\"");
  } else if (isHintMatch) {
    // An index the board does not know leaves the sources empty; nothing flies then, but the
    // callback runs.
    if (const auto* blocks = board->wordLayoutDic.Find(wordIndex)) sources = *blocks;
  } else {
    sources = CurrentSelection();
  }
  FlyIntoAnswer(word, slot, std::move(sources), std::move(callback));
}

void FlyBonusWordController::OnTriviaModeWordMatch(const std::string& word, int wordIndex,
                                                   const LevelWord* cardAnswer, bool,
                                                   std::function<void()> callback) {
  TavloLetterLayout* board = TavloLetterLayout::Instance;
  std::vector<TavloLetter*> sources;
  // The index needs no range check, since Find gives null for an unknown one. A missing board is
  // treated the same way.
  if (const auto* blocks = board ? board->wordLayoutDic.Find(wordIndex) : nullptr) sources = *blocks;
  if (!cardAnswer)
    Debug::LogWarning(std::string(kLog) + "no card answer for the letters of \"" + word + "\"");
  FlyIntoAnswer(word, cardAnswer, std::move(sources), std::move(callback));
}

void FlyBonusWordController::FlyIntoAnswer(const std::string& word, const LevelWord* slot,
                                           std::vector<TavloLetter*> sources,
                                           std::function<void()> callback) {
  Flight flight;
  flight.seconds = kAnswerFlightSeconds;
  flight.answerWord = true;
  if (slot) {
    // A missing square is kept as null rather than dropped, so that letter k stays paired with
    // square k; Fly skips that letter.
    for (const WordLetter* square : slot->wordLetterList)
      flight.destinations.push_back(square ? square->myRect : nullptr);
    flight.sources = std::move(sources);
  }
  const float boardLetter = TavloLetterLayout::letterSize;
  // Slots take off at the board's letter size, so this ratio brings them to the panel's: a letter
  // of 120 and a square of 60 give 0.5. A letter size of 0 gives 1 instead of a division by zero.
  flight.endScale = boardLetter > 0 ? TavloLetterLayout::levelWordSize / boardLetter : 1;
  Fly(word, std::move(flight), std::move(callback));
}

void FlyBonusWordController::Fly(const std::string& word, Flight flight, std::function<void()> callback) {
  if (flying()) Land();  // the slots are taken over: the earlier word lands at once
  ResetSlots();
  // Set before anything below can land, because Land does nothing while flying_ is false and would
  // then drop the callback.
  flying_ = true;
  callback_ = std::move(callback);
  answerWord_ = flight.answerWord;
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->OnWordAnimPlaying();

  const std::vector<std::string> letters = SplitWordLetters(word);
  // Each flying letter needs a slot and a source block: 7 letters, 8 slots and 6 blocks let 6 fly.
  size_t count = std::min({letters.size(), static_cast<size_t>(SlotCount()), flight.sources.size()});
  // A single destination is shared by the whole word. Any other number, zero included, caps the
  // count, which keeps the index into destinations in range.
  if (flight.destinations.size() != 1) count = std::min(count, flight.destinations.size());
  if (count < letters.size())
    Debug::LogWarning(std::string(kLog) + "only " + std::to_string(count) + " of the " +
                      std::to_string(letters.size()) + " letters of \"" + word + "\" can fly");
  usedSlots_ = static_cast<int>(count);

  for (int k = 0; k < usedSlots_; ++k) {
    RectTransform* rect = SlotRect(k);
    Text* text = SlotText(k);
    if (rect) rect->gameObject->SetActive(true);
    if (text) text->text = letters[static_cast<size_t>(k)];
  }
  const float size = TavloLetterLayout::letterSize;
  WeakRef<FlyBonusWordController> self = this;
  for (int k = 0; k < usedSlots_; ++k) {
    RectTransform* rect = SlotRect(k);
    const TavloLetter* block = flight.sources[static_cast<size_t>(k)];
    RectTransform* destination = flight.destinations.size() == 1
                                     ? flight.destinations.front()
                                     : flight.destinations[static_cast<size_t>(k)];
    const bool last = k == usedSlots_ - 1;
    // A letter lacking its slot, block or destination stays put. If it is the last one, no tween
    // would bring the landing, so the flight ends here.
    if (!rect || !block || !destination) {
      if (last) Land();
      continue;
    }
    RectTransform* from = block->letterBG ? block->letterBG->rectTransform() : block->rectTransform();
    // World positions, because slot, block and destination need not share a parent.
    rect->SetPosition(from->position());
    rect->sizeDelta = {size, size};
    DOKill(rect);
    TweenPtr move =
        DOMove(rect, destination->position(), flight.seconds)->SetDelay(kLetterDelay * static_cast<float>(k));
    // Not delayed like the move, so the letters change size together while their take-offs are
    // staggered.
    DOScale(rect, flight.endScale, flight.seconds)->SetEase(Ease::InQuad);
    Text* text = SlotText(k);
    if (answerWord_ && text) {
      DOKill(text);
      DOColor(text, LevelWord::revealColor, kAnswerColorSeconds);
    }
    // The last letter takes off latest and all fly equally long, so its arrival ends the flight.
    // In a bonus word of 5 letters it waits 4 x 0.03 = 0.12 s and lands after 0.92 s.
    if (last)
      move->OnComplete([self] {
        if (FlyBonusWordController* controller = self.get()) controller->Land();
      });
  }
  // With no letters the loop never reaches a landing; without this the guard would stay held and
  // the callback would never run.
  if (usedSlots_ == 0) Land();
}

// Reached from the last tween, a new flight, a disable or a flight with nothing to move. The flag
// makes a second call harmless.
void FlyBonusWordController::Land() {
  if (!flying_) return;
  flying_ = false;
  // Taken out of the member before it runs, since the callback may start a new flight that stores
  // its own there.
  std::function<void()> callback = std::move(callback_);
  callback_ = nullptr;
  for (int k = 0; k < SlotCount(); ++k) {
    RectTransform* rect = SlotRect(k);
    Text* text = SlotText(k);
    // A flight cut short leaves no tween behind to move the slots of the next one.
    if (rect) DOKill(rect);
    if (text) DOKill(text);
    if (rect) rect->gameObject->SetActive(false);
    // Must follow the kill, or a running colour tween would tint the text again. answerWord_ and
    // usedSlots_ still describe this flight because the callback has not run yet.
    if (answerWord_ && text && k < usedSlots_) text->color = Color::white();
  }
  // Released before the callback, so a flight started from it takes the guard afresh.
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->OnWordAnimStop();
  if (callback) callback();
}

}  // namespace tavlo
