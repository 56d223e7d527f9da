// The game-wide event hub: events that the board, the screens and the progress store raise and hear.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class TavloLetter;

// Scene singleton. Every event is raised only when it has listeners. Most listeners subscribe
// themselves when their object starts and keep the subscription until they go away. The hub itself
// starts first (kExecutionOrder) and wires the listeners of the progress store and the scene manager,
// so they run ahead of the board's: on the level-completed event GameInfoHolder's
// saveCompletedLevelInfo, then GameData's ResetMatchedWord and ResetDictionaryBonus, then the
// selection handler and the gesture controller.
class GameEventController : public SingleInstance<GameEventController> {
 public:
  // Publishes itself before the board's objects, which subscribe when they start.
  static constexpr int kExecutionOrder = -300;
  GameEventController() { executionOrder = kExecutionOrder; }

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

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
  void Start() override { WireHub(); }

  // Subscribes the listeners the hub is responsible for, in the order they must run, for each of the
  // singletons that exist now: onWordCollectCompleted → ApplicationSceneManager::OnLevelCompleted;
  // onLevelCompleted → GameInfoHolder::saveCompletedLevelInfo, GameData::ResetMatchedWord,
  // GameData::ResetDictionaryBonus; onBeforeGotoNextLevel → GameData::ResetMatchedWord,
  // GameData::ResetDictionaryBonus; onPlayerUseHint → GameData::OnHintSuccess. Wiring again drops the
  // previous wiring first, so no listener runs twice.
  void WireHub();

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
  static void Raise(Event<>& e) {
    if (e.HasListeners()) e();
  }
  Subscriptions wired_;
};

}  // namespace tavlo
