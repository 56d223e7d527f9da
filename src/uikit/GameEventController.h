// The game-wide event hub: events that the board, the screens and the progress store raise and hear.
#pragma once

#include <functional>

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class TavloLetter;

// Scene singleton at the bottom of the game's layers, so every layer can raise and hear its events
// without including the layers above. It knows none of its listeners: each one subscribes itself,
// and since handlers run in subscription order, the order below is kept by when each listener
// subscribes (its Start, ordered by the kExecutionOrder values named here). Every event is raised
// only when it has listeners.
//
// Each event: who raises it → who hears it, in subscription order.
// - onWordCollectCompleted: MatchedWordHandler, when the last answer is found → GestureController (Start);
//   ApplicationSceneManager (OnLevelCompleted, Start at its kExecutionOrder 1000).
// - onWordReveal: MatchedWordHandler, for each new answer → PickupedLetterHandler (combo).
// - onBonusWordReveal: WordDictionary and the bonus-word stand-in → PickupedLetterHandler (combo);
//   BonusWordBtn (FoundNewBonusWord, Start at 0).
// - onLevelCompleted: GameController::checkCompletedWord, LevelCompleted →
//   GameInfoHolder::saveCompletedLevelInfo (Start at -50); GameData::ResetMatchedWord and
//   ResetDictionaryBonus (Start at -48); PickupedLetterHandler (Start at -45); GestureController (Start
//   at 0). The progress is stored before the level's keys go, and both before the board.
// - onBeforeGotoNextLevel: GameInfoHolder (next level, chapter select) → GameData::ResetMatchedWord,
//   ResetDictionaryBonus.
// - afterAddWordAnimation: the board, when a found word's animation ends →
//   GameController::checkCompletedWord.
// - onAddWord: GestureController, when the swipe reaches a block → PickupedLetterHandler.
// - onFingerLeftScreen: GestureController → PickupedLetterHandler.
// - onCleanAllSelectWord: CleanAllAnchorPoints → none. onRemoveAnchorPoint: RemoveAnchorPoint → none.
// - OnFailToHint, OnFailToFan, OnFailToShuffle: the board's letter reveal, word reveal and shuffle it
//   cannot pay for → GameNofitication (the "Not_enough_coins" notice, from its Start).
// - onPlayerUseHint: the board, after a paid letter reveal → GameData::OnHintSuccess.
// - OnCardChange: the trivia card move → every TavloLetter.
//
// UIViewController (the screen controller base) subscribes in its Awake, ahead of every listener
// above: onWordCollectCompleted → disableButtonOnGameComplete, onBonusWordReveal → ShowBonusWordBtn.
// CompleteLevelViewController subscribes in its Awake too: onLevelCompleted → RecordOwed, which reads
// the level in progress and the unlock level before GameInfoHolder moves them on.
//
// Listeners that may outlive the scene's hub, or start before it exists, hold a GameEventLink,
// which moves their handlers to each hub that publishes itself.
class GameEventController : public SingleInstance<GameEventController> {
 public:
  Event<> onWordCollectCompleted;
  Event<> onWordReveal;
  Event<> onBonusWordReveal;
  Event<> onLevelCompleted;
  Event<> onBeforeGotoNextLevel;
  Event<> afterAddWordAnimation;
  Event<TavloLetter*> onAddWord;
  Event<> onFingerLeftScreen;
  Event<> onCleanAllSelectWord;
  Event<bool> onRemoveAnchorPoint;
  Event<> OnFailToHint;
  Event<> OnFailToFan;
  Event<> OnFailToShuffle;
  Event<> onPlayerUseHint;
  Event<int> OnCardChange;

  // Raised when a hub becomes Instance (created, or enabled again while another one was current).
  static inline Event<GameEventController&> onPublished;

  void Awake() override { Publish(); }
  void OnEnable() override { Publish(); }

  void WordCollectCompleted() { Raise(onWordCollectCompleted); }
  void WordReveal() { Raise(onWordReveal); }
  void BonusWordReveal() { Raise(onBonusWordReveal); }
  void LevelCompleted() { Raise(onLevelCompleted); }
  void BeforeGoToNextLevel() { Raise(onBeforeGotoNextLevel); }
  void OnAddWordAnimationComplete() { Raise(afterAddWordAnimation); }
  void InvokeAfterAddWordAnimation() { Raise(afterAddWordAnimation); }
  void AddWord(TavloLetter* wordReceiver) {
    if (onAddWord.HasListeners()) onAddWord(wordReceiver);
  }
  void FingerLeftScreen() { Raise(onFingerLeftScreen); }
  void CleanAllAnchorPoints() { Raise(onCleanAllSelectWord); }
  void RemoveAnchorPoint(bool atLastIndex) {
    if (onRemoveAnchorPoint.HasListeners()) onRemoveAnchorPoint(atLastIndex);
  }
  void FailToHint() { Raise(OnFailToHint); }
  void FailToFan() { Raise(OnFailToFan); }
  void FailToShuffle() { Raise(OnFailToShuffle); }
  void PlayerUseHint() { Raise(onPlayerUseHint); }
  void CardChange(int aimIndex) {
    if (OnCardChange.HasListeners()) OnCardChange(aimIndex);
  }

 private:
  void Publish();
  static void Raise(Event<>& e) {
    if (e.HasListeners()) e();
  }
};

// A listener's hold on the hub. Follow attaches the listener's handlers to the current hub, if there
// is one, and again to every hub published later, dropping the ones on the previous hub, so that a
// listener never runs twice for one raise and follows the hub that raisers reach through Instance.
// Copies start unlinked: a copied component subscribes for itself.
class GameEventLink {
 public:
  using Attach = std::function<void(GameEventController& hub, Subscriptions& handlers)>;

  GameEventLink() = default;
  GameEventLink(const GameEventLink&) {}
  GameEventLink& operator=(const GameEventLink&) { return *this; }

  void Follow(Attach attach);
  void Clear();

 private:
  Subscription published_;
  Subscriptions handlers_;
};

}  // namespace tavlo
