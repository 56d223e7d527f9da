// The bonus-word button: its counter, the flight of a new bonus word into it, its shake and its coin payout.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Singleton.h"
#include "platform/ui/Graphic.h"
#include "uikit/ElementRef.h"
#include "uikit/GameEventController.h"

namespace tavlo {

class PickupedLetterHandler;

// Scene singleton on the bonus-word button. It hears the hub's onBonusWordReveal (a new bonus word:
// its letters fly in, rings spread, the counter rises) and the selection handler's
// onPickupExistedDictionaryWord (the button shakes); it follows each selection handler a new board
// brings. The bonus words are the word dictionary's list of the current level.
class BonusWordBtn : public SingleInstance<BonusWordBtn> {
 public:
  static constexpr const char* kCoinTemplatePath = "UI/Coin";
  static constexpr const char* kRingTemplatePath = "UI/BonusRing";
  static constexpr int kRingCount = 5;
  static constexpr float kRingSeconds = 0.3f, kRingStagger = 0.05f, kRingScale = 1.5f;
  static constexpr float kShakeDistance = 25, kShakeSeconds = 0.1f;
  static constexpr int kMaxCoins = 5;
  static constexpr float kCoinStagger = 0.1f, kCoinSoundStagger = 0.02f;
  static constexpr float kCoinStartScale = 0.5f, kCoinMidScale = 0.7f, kCoinStartAlpha = 0.5f;
  static constexpr float kCoinDestroyDelay = 0.1f;
  static constexpr int kPathSegments = 10;
  // While the first-bonus-word tutorial is on screen the button's parent draws above it.
  static constexpr const char* kTutorialType = "FirstFoundBonusWord";
  static constexpr int kTutorialSortingOrder = 12;

  ElementRef<Text> bonusWordNumberText;
  // What shakes and where the letters land; the button's own object when unset.
  ElementRef<RectTransform> self;
  std::string coinPrefab = kCoinTemplatePath;
  // Where the coins fly to; the toolbar's coin when unset.
  ElementRef<RectTransform> coinAnimationDestination;
  std::string CircelPrefab = kRingTemplatePath;
  // The coins' parent and starting point; the button's own object when unset.
  ElementRef<RectTransform> selfTransform;
  int BonusWordNumber = 0;
  float coinAnimationDuration = 0.5f;

  // The counter: empty without bonus words, else their number (which BonusWordNumber takes).
  void UpdateText();
  // The newest bonus word flies into the button; when it is in, the rings spread and the counter rises.
  void FoundNewBonusWord();
  void OnBonusAnimOver();
  // A bonus word found again: the button shakes sideways.
  void BonusWordAlreadyExist(const std::string& str);
  // The level-complete payout: the coins fly, then bonus_coins per counted word are credited, with
  // `afterPaid` in the same store transaction.
  void DeliverBonusCredit(std::function<void()> afterPaid = nullptr);
  // Flies min(BonusWordNumber, 5) coins to the destination; after the last one `callback` runs and the
  // counter is cleared. Nothing flies, and `callback` never runs, without counted words. Coins asked
  // for again while coins fly are refused (the words are counted once).
  void PlayCoinAnimation(std::function<void()> callback);
  bool coinsFlying() const { return coinsFlying_; }
  // The tutorial controller's present and dismiss events, each with the tutorial's type.
  void OnGuideViewPresent(const std::string& type);
  void OnGuideViewDismiss(const std::string& type);

  void Awake() override;
  void OnEnable() override { Instance = this; }
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  RectTransform* Self();
  RectTransform* SelfTransform();
  RectTransform* Destination();
  void FollowSelectionHandler();
  // The coins' flight is over: the callback runs and the counter is cleared.
  void CoinsLanded(const std::function<void()>& callback);

  GameEventLink hub_;
  WeakRef<PickupedLetterHandler> followed_;
  Subscription existedWord_;
  bool coinsFlying_ = false;
};

}  // namespace tavlo
