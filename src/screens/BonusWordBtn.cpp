// The bonus-word button's counter, rings, shake and coin payout.
#include "screens/BonusWordBtn.h"

#include <algorithm>

#include "audio/CoinSoundControl.h"
#include "board/PickupedLetterHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "progress/PlayerCoinManager.h"
#include "progress/WordDictionary.h"
#include "screens/FlyBonusWordController.h"
#include "screens/TutorialRaise.h"
#include "screens/UIViewController.h"
#include "uikit/GUIBezierPathTool.h"

namespace tavlo {

namespace {
// Keeps the bonus-word counter and plays the button's rings, shake and coin payout. A newly
// revealed word flies in first, and its arrival callback spreads the rings and updates the counter
// from the dictionary's list. The payout starts in DeliverBonusCredit, which gives
// PlayCoinAnimation a callback that credits the words; CoinsLanded runs it and clears the counter.
// BonusWordNumber links the two halves: UpdateText sets it and the payout reads it. Animation
// callbacks hold the button weakly because they can outlast it.
constexpr const char* kLog = "[BonusWordBtn] ";

// Points at the dictionary's own list, so nothing is copied. Callers treat null, for no
// dictionary, the same as an empty list.
const std::vector<std::string>* FoundBonusWords() {
  return WordDictionary::Instance ? &WordDictionary::Instance->playerDiscoveredBonusWord : nullptr;
}

// Prefers the image on the object itself and looks below it only when there is none; the result
// can be null.
Image* ImageOf(SceneObject* object) {
  Image* image = object->GetComponent<Image>();
  return image ? image : object->GetComponentInChildren<Image>(true);
}
}  // namespace

void BonusWordBtn::Awake() { Instance = this; }

void BonusWordBtn::Start() {
  hub_.Follow([this](GameEventController& hub, Subscriptions& handlers) {
    handlers += hub.onBonusWordReveal.Subscribe([this] { FoundNewBonusWord(); });
  });
  // Subscribes at once instead of waiting for the first Update.
  FollowSelectionHandler();
  UpdateText();
}

void BonusWordBtn::Update() { FollowSelectionHandler(); }

void BonusWordBtn::OnDestroy() {
  hub_.Clear();
  existedWord_.Reset();
}

void BonusWordBtn::FollowSelectionHandler() {
  PickupedLetterHandler* handler = PickupedLetterHandler::Instance;
  // Runs every frame, so the usual case ends at this pointer comparison. A new board's handler
  // differs from the one followed and falls through.
  if (handler == followed_.get()) return;
  followed_ = handler;
  // The old subscription goes first, so the button listens to one handler at a time and goes quiet
  // when there is none.
  existedWord_.Reset();
  if (handler)
    existedWord_ = handler->onPickupExistedDictionaryWord.Subscribe(
        [this](const std::string& word) { BonusWordAlreadyExist(word); });
}

RectTransform* BonusWordBtn::Self() {
  if (self.unset()) self = rectTransform();
  return self.Resolve(*this, "BonusWordBtn.self");
}

RectTransform* BonusWordBtn::SelfTransform() {
  if (selfTransform.unset()) selfTransform = rectTransform();
  return selfTransform.Resolve(*this, "BonusWordBtn.selfTransform");
}

RectTransform* BonusWordBtn::Destination() {
  // The toolbar's coin can itself be missing, so callers must expect null.
  if (coinAnimationDestination.unset() && UIViewController::Instance)
    return UIViewController::Instance->coinTarget.get();
  return coinAnimationDestination.Resolve(*this, "BonusWordBtn.coinAnimationDestination");
}

void BonusWordBtn::UpdateText() {
  Text* counter = bonusWordNumberText.Resolve(*this, "BonusWordBtn.bonusWordNumberText");
  const std::vector<std::string>* words = FoundBonusWords();
  if (!words || words->empty()) {
    if (counter) counter->text.clear();
    return;
  }
  BonusWordNumber = static_cast<int>(words->size());
  if (counter) counter->text = std::to_string(BonusWordNumber);
}

void BonusWordBtn::FoundNewBonusWord() {
  const std::vector<std::string>* words = FoundBonusWords();
  if (!words || words->empty()) return;
  // The letters' flight may end after the button is gone; the weak reference then turns the
  // arrival into a no-op.
  WeakRef<BonusWordBtn> button = this;
  auto arrived = [button] {
    if (BonusWordBtn* b = button.get()) b->OnBonusAnimOver();
  };
  if (FlyBonusWordController::Instance)
    FlyBonusWordController::Instance->OnFoundNewBonusWord(words->back(), Self(), arrived);
  else
    arrived();
}

void BonusWordBtn::OnBonusAnimOver() {
  RectTransform* parent = SelfTransform();
  // A missing template costs only the rings; the counter below is updated either way.
  if (!parent || !Resources::HasTemplate(CircelPrefab)) {
    Debug::LogWarning(std::string(kLog) + "no ring template \"" + CircelPrefab + "\": no rings spread");
  } else {
    for (int k = 0; k < kRingCount; ++k) {
      SceneObject* ring = Instantiate(CircelPrefab, parent->gameObject);
      if (!ring) break;
      // Ring k starts 0.05 s after the one before. The fifth starts at 0.2 s and, lasting 0.3 s,
      // ends at 0.5 s.
      const float delay = kRingStagger * static_cast<float>(k);
      if (Image* image = ImageOf(ring)) DOFade(image, 0, kRingSeconds)->SetDelay(delay);
      WeakRef<SceneObject> spent = ring;
      DOScale(ring->rectTransform(), kRingScale, kRingSeconds)->SetDelay(delay)->OnComplete([spent] {
        if (SceneObject* r = spent.get()) Destroy(r);
      });
    }
  }
  // Runs as soon as the rings are launched, not when they finish.
  UpdateText();
}

void BonusWordBtn::BonusWordAlreadyExist(const std::string&) {
  RectTransform* shaken = Self();
  if (!shaken) return;
  // The relative moves of +25, -50 and +25 add up to zero, so the button ends where it began. The
  // middle one covers twice the distance in twice the time, which keeps the speed even; the whole
  // shake takes 0.4 s.
  SequencePtr shake = Sequence::Create();
  shake->Append(DOLocalMoveX(shaken, kShakeDistance, kShakeSeconds)->SetRelative());
  shake->Append(DOLocalMoveX(shaken, -2 * kShakeDistance, 2 * kShakeSeconds)->SetRelative());
  shake->Append(DOLocalMoveX(shaken, kShakeDistance, kShakeSeconds)->SetRelative());
  shake->SetTarget(shaken);
}

void BonusWordBtn::OnGuideViewPresent(const std::string& type) {
  // Other tutorials leave the drawing order alone. The parent is raised, not the button alone, and
  // OnGuideViewDismiss lowers the same parent.
  if (type == kTutorialType) RaiseAboveTutorial(gameObject->parent(), kTutorialSortingOrder);
}

void BonusWordBtn::OnGuideViewDismiss(const std::string& type) {
  if (type == kTutorialType) LowerUnderTutorial(gameObject->parent());
}

void BonusWordBtn::DeliverBonusCredit(std::function<void()> afterPaid) {
  // The number is fixed when the payout starts. A word found while the coins fly can change
  // BonusWordNumber through UpdateText, but not this credit.
  const int words = BonusWordNumber;
  PlayCoinAnimation([words, afterPaid = std::move(afterPaid)] {
    // The credit and what the payer keeps of it are stored together.
    PlayerPrefs::Batch batch;
    if (afterPaid) afterPaid();
    if (PlayerCoinManager::Instance)
      PlayerCoinManager::Instance->PlayerFindBonusWord(words);
    else
      Debug::LogWarning(std::string(kLog) + "no coin manager: " + std::to_string(words) +
                        " bonus words were not paid");
  });
}

void BonusWordBtn::CoinsLanded(const std::function<void()>& callback) {
  coinsFlying_ = false;
  // Runs before the counter is zeroed, so the callback can still read BonusWordNumber.
  if (callback) callback();
  BonusWordNumber = 0;
  if (Text* counter = bonusWordNumberText.Resolve(*this, "BonusWordBtn.bonusWordNumberText"))
    counter->text.clear();
}

void BonusWordBtn::PlayCoinAnimation(std::function<void()> callback) {
  // The cap limits only the coins shown: with 8 words 5 coins fly, while DeliverBonusCredit still
  // credits 8.
  const int count = std::min(BonusWordNumber, kMaxCoins);
  if (count <= 0) return;
  if (coinsFlying_) {
    Debug::LogWarning(std::string(kLog) + "the bonus coins are already flying; asked again, ignored");
    return;
  }
  RectTransform* start = SelfTransform();
  RectTransform* destination = Destination();
  // Whatever the coins lack to fly, the words are still paid.
  if (!start || !destination || !Resources::HasTemplate(coinPrefab)) {
    Debug::LogWarning(std::string(kLog) + "no coin template \"" + coinPrefab +
                      "\" or nowhere to fly: the bonus words are paid without coins");
    // The callback runs at once here, before PlayCoinAnimation returns, so callers cannot count on
    // a delay.
    CoinsLanded(callback);
    return;
  }
  coinsFlying_ = true;
  const Vector3 from = start->position();
  const Vector3 to = destination->position();
  const float d = Vector3::Distance(from, to);
  // The control point lies midway between the ends, lifted by half their distance, so the coins
  // fly in an arc. From (0, 0, 0) to (6, 8, 0) the distance is 10 and the bend is (3, 9, 0).
  const Vector3 bend{(from.x + to.x) / 2, d / 2 + (from.y + to.y) / 2, (from.z + to.z) / 2};
  const std::vector<Vector3> path = GUIBezierPathTool::bezierPathForPoints({from, bend, to}, kPathSegments);
  // Shares the flight time among the path's points: ten points in 0.5 s give 0.05 s each. An empty
  // path would divide by zero, so it takes the whole duration.
  const float step =
      path.empty() ? coinAnimationDuration : coinAnimationDuration / static_cast<float>(path.size());
  const float half = coinAnimationDuration * 0.5f;
  WeakRef<BonusWordBtn> button = this;

  for (int i = 0; i < count; ++i) {
    SceneObject* coin = Instantiate(coinPrefab, start->gameObject);
    const bool last = i == count - 1;
    if (!coin) {
      // The last coin carries the payout. If it cannot be created the landing is reported here, or
      // the callback would never run and coinsFlying_ would stay set.
      if (last) CoinsLanded(callback);
      continue;
    }
    RectTransform* rt = coin->rectTransform();
    rt->SetLocalPosition({0, 0, 0});
    rt->anchoredPosition = {0, 0};
    rt->localScale = {kCoinStartScale, kCoinStartScale, kCoinStartScale};
    Image* image = ImageOf(coin);
    if (image) image->color.a = kCoinStartAlpha;
    coin->SetActive(true);
    // Coins leave 0.1 s apart, so the fifth starts at 0.4 s and, with the default duration, lands
    // at 0.9 s.
    const float delay = kCoinStagger * static_cast<float>(i);

    SequencePtr move = Sequence::Create();
    for (const Vector3& point : path) move->Append(DOMove(rt, point, step));
    // The coin may be destroyed before it lands, for example along with its parent, so the
    // callback checks it again.
    WeakRef<SceneObject> flown = coin;
    move->AppendCallback([flown] {
      if (CoinSoundControl::Instance) CoinSoundControl::Instance->PlayCoinDoneSound(0);
      if (SceneObject* c = flown.get()) Destroy(c, kCoinDestroyDelay);
    });
    // Only the last coin reports the landing, which keeps the payout to one call however many
    // coins fly.
    if (last)
      move->AppendCallback([button, callback] {
        if (BonusWordBtn* b = button.get())
          b->CoinsLanded(callback);
        else if (callback)
          callback();
      });
    move->SetDelay(delay);

    // Growing to 0.7 and shrinking back to 0.5 take half the duration each, and the sequence has
    // the same delay as the move, so the coin is largest halfway along.
    SequencePtr scale = Sequence::Create();
    scale->Append(DOScale(rt, kCoinMidScale, half));
    scale->Append(DOScale(rt, kCoinStartScale, half));
    scale->SetDelay(delay);
    if (image) {
      SequencePtr fade = Sequence::Create();
      // Runs in step with the scaling: alpha rises from 0.5 to 1 by mid-flight and falls to 0 at
      // the destination.
      fade->Append(DOFade(image, 1, half));
      fade->Append(DOFade(image, 0, half));
      fade->SetDelay(delay);
    }
    if (CoinSoundControl::Instance)
      CoinSoundControl::Instance->PlayCoinSound(kCoinSoundStagger * static_cast<float>(i));
  }
}

}  // namespace tavlo
