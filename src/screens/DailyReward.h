// The calendar's monthly stars: the progress bar and the four coin chests they open.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/DailySave.h"
#include "uikit/ElementRef.h"

namespace tavlo {

enum class RewardState { CantReceive = 0, CanReceive = 1, Received = 2 };

// One chest button.
class RewardItem : public Behaviour {
 public:
  ElementRef<RectTransform> receivedMark;
  ElementRef<RectTransform> readyMark;
  ElementRef<Button> button;
  ElementRef<Image> chest;
  std::string closedSprite, openSprite;

  RewardState State() const { return state_; }
  void SetState(RewardState state);

  void Start() override;
  void OnDestroy() override { listeners_.Clear(); }

 private:
  void ResolveAll();
  RewardState state_ = RewardState::CantReceive;
  Subscriptions listeners_;
};

class DailyReward : public Behaviour {
 public:
  static inline auto& jinduStarsNum = DailySave::jinduStarsNum;
  static constexpr std::array<int, DailySave::kChestCount> coinNumArr = {100, 200, 300, 500};
  static constexpr float kCollectAgainDelay = 1.5f;

  std::vector<ElementRef<RewardItem>> items;
  ElementRef<Image> progressBar;
  ElementRef<Text> progressText;
  std::string coinPrefab = "UI/Coin";
  float coinScale = 0.4f, coinFlightSeconds = 0.5f, coinFadeInSeconds = 0.4f;
  // The chest the collect action pays; −1 when none is pending.
  int selsetnum = -1;

  void Init();
  static int GetStarNum() { return DailySave::GetStarNum(); }
  static int GetCollectNum(int starsNum) { return DailySave::GetCollectNum(starsNum); }
  // Pays the first pending chest; true when it paid.
  bool getCoin();
  void CoinAnim(int index);
  void IshaveCoinCollect(float delay);
  // The bar and its "{0}/{1}" text at `stars` of the shown month's days.
  void ShowProgress(int stars);
  void FillProgress(int stars, float duration);

  void Start() override { ResolveAll(); }
  void OnDestroy() override;

 private:
  void ResolveAll();
  TweenPtr fill_;
};

}  // namespace tavlo
