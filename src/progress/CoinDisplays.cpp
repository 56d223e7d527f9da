// Booster price badges, the coin counter's pulse and the brilliance count-up.
#include "progress/CoinDisplays.h"

#include <charconv>

#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Graphic.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"

namespace tavlo {
namespace {

// Keeps the price badges and the two counters in step with GameData. Badges subscribe in Start and
// refresh once by hand; free uses are shown at once, while a price goes through a setup coroutine
// that waits for GameConfig. The counters also wait for GameData::Instance, show the current total
// and only then subscribe, so the first value appears without a pulse or count-up. Show and
// SetText skip references that are not set.
void Show(const WeakRef<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const WeakRef<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Pads both parts to two digits: 5 and 7 give "05:07". The casts match %lld whatever type int64_t
// is on the platform.
std::string TwoDigits(int64_t m, int64_t s) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(m), static_cast<long long>(s));
  return text;
}

// Without game data the hint costs its plain price.
float Multiply() { return GameData::Instance ? GameData::Instance->HintCostMultiply() : 1.0f; }

}  // namespace

std::string CoinText(float coins) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the range up to `end`.
  auto [end, ec] = std::to_chars(text, text + sizeof text, coins);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// ---- hint ----

void HintPriceObject::Start() {
  // The multiplier and countdown events belong to the instance and need it to exist; the
  // free-count event is static and does not.
  if (GameData::Instance) {
    Listen(GameData::Instance->onHintCostMultiplyChange.Subscribe([this] { onHintCostMultiplyChange(); }));
    Listen(GameData::Instance->onCountDownUpdateAction.Subscribe(
        [this](int64_t m, int64_t s) { onCountDownUpdateAction(m, s); }));
  }
  Listen(GameData::OnFreeHintCountChange.Subscribe([this] { OnFreeCountChange(); }));
  OnFreeCountChange();
}

// Free uses take precedence and hide both price and countdown. At zero the price path takes over
// through setup.
void HintPriceObject::OnFreeCountChange() {
  const int free = GameData::FreeHintCount();
  if (free > 0) {
    Show(FreeGo, true);
    SetText(freeText, "X" + std::to_string(free));
    Show(PriceGo, false);
    Show(coundDownObject, false);
  } else {
    onHintCostMultiplyChange();
  }
}

// While free uses remain the badge is left alone; setup reads the multiplier itself, so a change
// made meanwhile still counts once they run out.
void HintPriceObject::onHintCostMultiplyChange() {
  if (GameData::FreeHintCount() <= 0) StartCoroutine(setup());
}

Routine HintPriceObject::setup() {
  while (!GameConfig::IsReady()) co_await NextFrame{};
  // Read after the wait so that it is current. A price of 25 at a multiplier of 0.5 shows "12.5"
  // along with the countdown.
  const float multiply = Multiply();
  SetText(priceText, CoinText(GameData::priceForHint() * multiply));
  const bool halfPrice = multiply != 1.0f;
  Show(coundDownObject, halfPrice);
  Show(FreeGo, false);
  Show(PriceGo, true);
  // Clears the last time, so the next half-price period does not open with a stale one before its
  // first countdown update.
  if (!halfPrice) SetText(coundDownText, "--:--");
}

void HintPriceObject::onCountDownUpdateAction(int64_t m, int64_t s) {
  SetText(coundDownText, TwoDigits(m, s));
}

// Shows the free badge for the named booster without touching the count or its text; OriginalPrice
// brings the price back.
void HintPriceObject::GuideFree(const std::string& type) {
  if (type != "Hint") return;
  Show(FreeGo, true);
  Show(PriceGo, false);
  Show(coundDownObject, false);
}

void HintPriceObject::OriginalPrice(const std::string& type) {
  if (type == "Hint") StartCoroutine(setup());
}

// ---- shuffle and whole word ----

void FixedPriceObject::Start() {
  // The event, count and price come from the subclass, so one body serves both boosters.
  Listen(FreeCountChanged().Subscribe([this] { OnFreeCountChange(); }));
  OnFreeCountChange();
}

void FixedPriceObject::OnFreeCountChange() {
  const int free = FreeCount();
  if (free > 0) {
    Show(FreeGo, true);
    SetText(freeText, "X" + std::to_string(free));
    Show(PriceGo, false);
  } else {
    StartCoroutine(setup());
  }
}

// The same wait as the hint badge, but with no multiplier, so the countdown is hidden each time.
Routine FixedPriceObject::setup() {
  while (!GameConfig::IsReady()) co_await NextFrame{};
  SetText(priceText, CoinText(Price()));
  Show(countDownObject, false);
  Show(FreeGo, false);
  Show(PriceGo, true);
  SetText(countDownText, "--:--");
}

// Tag is what tells the badges apart: a call meant for another booster does nothing.
void FixedPriceObject::GuideFree(const std::string& type) {
  if (type != Tag()) return;
  Show(FreeGo, true);
  Show(PriceGo, false);
}

void FixedPriceObject::OriginalPrice(const std::string& type) {
  if (type == Tag()) StartCoroutine(setup());
}

int ShufflePriceObject::FreeCount() const { return GameData::FreeShuffleCount(); }
float ShufflePriceObject::Price() const { return GameData::priceForShuffle(); }
Event<>& ShufflePriceObject::FreeCountChanged() const { return GameData::OnFreeShuffleCountChange; }

// This badge pairs the free whole-word count with the fan price.
int FanPriceObject::FreeCount() const { return GameData::FreeWholeWordCount(); }
float FanPriceObject::Price() const { return GameData::priceForFan(); }
Event<>& FanPriceObject::FreeCountChanged() const { return GameData::OnFreeWholeWordCountChange; }

// ---- coin counter ----

void PlayerCoinText::Awake() {
  coinText = gameObject->GetComponent<Text>();
  SceneObject* parent = gameObject->parent();
  SceneObject* frame = parent ? parent->parent() : nullptr;
  // With fewer than two ancestors no frame is found here, and the balance handler skips the pulse
  // when rt is null.
  if (frame) rt = frame->rectTransform();
}

void PlayerCoinText::Start() { StartCoroutine(WaitReady()); }

Routine PlayerCoinText::WaitReady() {
  while (!GameConfig::IsReady() || !GameData::Instance) co_await NextFrame{};
  // Starts from the real balance rather than 0, so the first change is compared with what is on
  // screen.
  lastCoinValue = GameData::Instance->CoinBalance();
  SetText(coinText, CoinText(lastCoinValue));
  Listen(GameData::Instance->onCoinBalanceChange.Subscribe([this] { OnCoinBalanceChange(); }));
}

void PlayerCoinText::OnCoinBalanceChange() {
  const float balance = GameData::Instance->CoinBalance();
  SetText(coinText, CoinText(balance));
  // Going from 12.5 to 25 pulses; going from 25 to 12.5 only changes the text.
  if (lastCoinValue < balance && rt) {
    // Ends a pulse still running, so two tweens do not drive the same scale.
    if (scaleTween) scaleTween->Kill();
    RectTransform* frame = rt.get();
    const Vector3 normal{1, 1, 1};
    scaleTween = DOScale(frame, normal * kPulseScale, kPulseUp);
    // Held weakly because the frame may be gone by the time the upward tween completes.
    WeakRef<RectTransform> target = rt;
    scaleTween->OnComplete([this, target, normal] {
      // Kept in scaleTween as well, so a gain during the way down can stop this half too.
      if (target) scaleTween = DOScale(target.get(), normal, kPulseDown);
    });
  }
  // Stored on losses too, so the next gain is measured from the lowered balance.
  lastCoinValue = balance;
}

// ---- brilliance counter ----

// The first frame shows the total; later, every re-show does (OnEnable of a new object precedes Start).
void BrilliancePointText::Start() { wait_ = StartCoroutine(WaitReady()); }
void BrilliancePointText::OnEnable() {
  // On the first enable Start has yet to run and will start the wait itself; the check avoids
  // doing it twice.
  if (hasStarted()) wait_ = StartCoroutine(WaitReady());
}

// A hidden counter neither listens nor counts. shown_ may stop midway, which is harmless since
// WaitReady reads the total afresh on the next show.
void BrilliancePointText::OnDisable() {
  change_.Reset();
  StopCoroutine(countUp_);
  StopCoroutine(wait_);
}

Routine BrilliancePointText::WaitReady() {
  while (!GameConfig::IsReady() || !GameData::Instance) co_await NextFrame{};
  change_.Reset();
  shown_ = GameData::Instance->BrilliancePoint();
  SetText(pointText, std::to_string(shown_));
  change_ = GameData::Instance->onBrilliancePointChange.Subscribe([this] { OnBrilliancePointChange(); });
}

void BrilliancePointText::OnBrilliancePointChange() {
  // Only one count may run, as each adds to shown_. The new one starts from the number on screen,
  // so it carries on without a jump.
  StopCoroutine(countUp_);
  countUp_ = StartCoroutine(CountUp(shown_, GameData::Instance->BrilliancePoint()));
}

Routine BrilliancePointText::CountUp(int from, int to) {
  const int delta = to - from;
  if (delta <= 0) co_return;
  if (delta > 9) {
    // From 10 to 37 the step is 2: ten frames reach 30, and one more adds the remaining 7.
    const int step = delta / 10;
    for (int i = 0; i < 10; ++i) {
      co_await NextFrame{};
      shown_ += step;
      SetText(pointText, std::to_string(shown_));
    }
    if (delta % 10 > 0) {
      co_await NextFrame{};
      shown_ += delta % 10;
      SetText(pointText, std::to_string(shown_));
    }
  } else {
    // Below 10 the step would be 0, so the count goes up by one per frame.
    for (int i = 0; i < delta; ++i) {
      co_await NextFrame{};
      shown_ += 1;
      SetText(pointText, std::to_string(shown_));
    }
  }
}

}  // namespace tavlo
