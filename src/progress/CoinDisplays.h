// The booster price badges, the coin counter and the brilliance counter.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace tavlo {

class RectTransform;
class SceneObject;
class Text;

// A coin amount as the counters and badges show it: shortest exact text, unrounded ("12.5", "25").
std::string CoinText(float coins);

// The hint button's badges: free uses ("X2"), or the price at the current multiplier with the
// half-price countdown while the multiplier is not 1.
class HintPriceObject : public Behaviour {
 public:
  WeakRef<Text> freeText;
  WeakRef<Text> priceText;
  WeakRef<Text> coundDownText;
  WeakRef<SceneObject> FreeGo;
  WeakRef<SceneObject> PriceGo;
  WeakRef<SceneObject> coundDownObject;

  void Start() override;
  void OnFreeCountChange();
  void onHintCostMultiplyChange();
  void onCountDownUpdateAction(int64_t m, int64_t s);
  Routine setup();
  void GuideFree(const std::string& type);
  void OriginalPrice(const std::string& type);
};

// Shuffle and whole-word badges: free uses or the fixed price; no half price.
class FixedPriceObject : public Behaviour {
 public:
  WeakRef<Text> freeText;
  WeakRef<Text> priceText;
  WeakRef<Text> countDownText;
  WeakRef<SceneObject> FreeGo;
  WeakRef<SceneObject> PriceGo;
  WeakRef<SceneObject> countDownObject;

  void Start() override;
  void OnFreeCountChange();
  Routine setup();
  void GuideFree(const std::string& type);
  void OriginalPrice(const std::string& type);

 protected:
  virtual const char* Tag() const = 0;
  virtual int FreeCount() const = 0;
  virtual float Price() const = 0;
  virtual Event<>& FreeCountChanged() const = 0;
};

class ShufflePriceObject : public FixedPriceObject {
 protected:
  const char* Tag() const override { return "Shuffle"; }
  int FreeCount() const override;
  float Price() const override;
  Event<>& FreeCountChanged() const override;
};

class FanPriceObject : public FixedPriceObject {
 protected:
  const char* Tag() const override { return "Fan"; }
  int FreeCount() const override;
  float Price() const override;
  Event<>& FreeCountChanged() const override;
};

// On every coin counter: shows the balance once the configuration is ready, pulsing on gains only.
class PlayerCoinText : public Behaviour {
 public:
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseUp = 0.3f;
  static constexpr float kPulseDown = 0.2f;

  WeakRef<Text> coinText;
  float lastCoinValue = 0;
  WeakRef<RectTransform> rt;  // the counter's frame, two levels above the text
  TweenPtr scaleTween;

  void Awake() override;
  void Start() override;
  void OnCoinBalanceChange();

 private:
  Routine WaitReady();
};

// The brilliance counter: counts up to the total over frames while shown.
class BrilliancePointText : public Behaviour {
 public:
  WeakRef<Text> pointText;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  int shownValue() const { return shown_; }

 private:
  Routine WaitReady();
  Routine CountUp(int from, int to);
  void OnBrilliancePointChange();

  int shown_ = 0;
  Subscription change_;
  RoutineHandle countUp_;
  RoutineHandle wait_;
};

}  // namespace tavlo
