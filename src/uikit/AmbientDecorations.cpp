// How the ambient decorations move, frame by frame, on the engine's clock and its one random generator.
#include "uikit/AmbientDecorations.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Graphic.h"

namespace tavlo {

// DynamicCloud ---------------------------------------------------------------------------------------

float DynamicCloud::Span() const { return width / 2 + rectTransform()->rect().width / 2; }

// Places the cloud just out of sight on the side it comes from. With a parent 1000 wide, a cloud
// 200 wide and a share of 0.02, the speed is 20 units per second, the span is 500 + 100 = 600 and
// the cloud starts at x = -600; a share of -0.02 starts it at 600.
void DynamicCloud::Start() {
  RectTransform* parent = rectTransform()->parent();
  if (!parent) Debug::LogWarning("[DynamicCloud] " + gameObject->path() + " has no parent to drift across");
  // Without a parent the width is 0, which makes the speed 0, and Update then leaves the cloud
  // where it is.
  width = parent ? parent->rect().width : 0;
  cloudSpeed = {width * cloudSpeedPercent, 0, 0};
  Vector3 p = rectTransform()->localPosition();
  p.x = cloudSpeed.x > 0 ? -Span() : Span();
  rectTransform()->SetLocalPosition(p);
  if (Image* image = gameObject->GetComponent<Image>()) {
    image->color = {1, 1, 1, 0};
    DOFade(image, 1, kFadeInSeconds);
  }
  startTime = Time::time;
}

void DynamicCloud::Update() {
  // The cloud stands still for the first second, while its image fades in.
  if (cloudSpeed.x == 0 || !Time::Reached(static_cast<double>(startTime) + kFadeInSeconds)) return;
  Vector3 p = rectTransform()->localPosition();
  p.x += cloudSpeed.x * Time::deltaTime;
  const float span = Span();
  // Each direction tests only the edge it leaves by, so a cloud waiting at its entry edge is not
  // thrown across. It lands exactly on the opposite edge and any overshoot is dropped. The span is
  // computed anew each frame, but from the parent width taken at the start.
  if (cloudSpeed.x < 0 && p.x < -span) p.x = span;
  if (cloudSpeed.x > 0 && p.x > span) p.x = -span;
  rectTransform()->SetLocalPosition(p);
}

// DynamicBirdController ------------------------------------------------------------------------------

void DynamicBirdController::Awake() { nextPlayTime = Time::time; }

// The flock references are resolved here, before the first Update can release one; Awake has
// already made the first release due at once.
void DynamicBirdController::Start() {
  for (auto& flock : crowd) flock.Resolve(*this, "DynamicBirdController's \"crowd\"");
  if (crowd.empty()) Debug::LogWarning("[DynamicBirdController] " + gameObject->path() + " has no flocks");
}

void DynamicBirdController::Update() {
  if (crowd.empty() || !Time::Reached(nextPlayTime)) return;
  Release();
}

// With an interval of 33 and a weight of 0.1 the next release comes 29.7 to 36.3 seconds from now.
// It is counted from this frame, not from the moment the release was due.
void DynamicBirdController::Release() {
  const float bias = Random::Range(-randomIntervalBiasWeight, randomIntervalBiasWeight);
  nextPlayTime = Time::time + playInterval * (1 + bias);
  // The draw stops 0.01 short of the count so that its floor is a valid index: three flocks give 0
  // to 2.99, hence 0, 1 or 2. The clamps on the next line hold the index in range even at the
  // ends.
  const float draw = Random::Range(0.f, static_cast<float>(crowd.size()) - 0.01f);
  const size_t index = std::min(crowd.size() - 1, static_cast<size_t>(std::floor(std::max(draw, 0.f))));
  // A flock that cannot be reached is not replaced by another draw; nothing flies until the next
  // interval is over.
  if (ParticleSystem* flock = crowd[index].get()) {
    // Clears birds still in the air from an earlier release, so the flock starts from its
    // beginning.
    flock->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    flock->Play();
  }
}

// ScrollImage ----------------------------------------------------------------------------------------

void ScrollImage::Start() {
  image = gameObject->GetComponent<Image>();
  if (!image) Debug::LogWarning("[ScrollImage] " + gameObject->path() + " has no image to scroll");
  startTime_ = Time::timeAsDouble;
}

void ScrollImage::Update() {
  Image* own = image.get();
  if (!own) return;
  // Only the fraction shows (the picture wraps); keeping just it holds the scroll smooth in long runs.
  const double travelled = (Time::timeAsDouble - startTime_) * scrollSpeed;
  // Subtracting the floor also keeps backward scrolling within 0 and 1: a travel of -0.25 gives
  // -0.25 + 1 = 0.75, and 3.25 gives 0.25.
  const float offset = static_cast<float>(travelled - std::floor(travelled));
  own->mainTextureOffset = isVertical ? Vector2{0, offset} : Vector2{offset, 0};
}

// TwinkleLight ---------------------------------------------------------------------------------------

void TwinkleLight::Start() {
  image = gameObject->GetComponent<Image>();
  if (!image) Debug::LogWarning("[TwinkleLight] " + gameObject->path() + " has no image to light");
  Begin();
}

// The first enabling comes before Start, when the image has not been found yet; Start begins the
// light itself. Later enablings begin it here.
void TwinkleLight::OnEnable() {
  if (hasStarted()) Begin();
}

void TwinkleLight::OnDisable() {
  if (Image* own = image.get()) DOKill(own);
}

// Without an image no routine is started at all. A fade left from an earlier run is stopped so it
// does not compete with the new one.
void TwinkleLight::Begin() {
  if (Image* own = image.get()) {
    DOKill(own);
    StartCoroutine(Twinkle());
  }
}

Routine TwinkleLight::Twinkle() {
  // Each step waits for its own moment counted from the start, so frame lengths do not add up to drift.
  double due = Time::timeAsDouble + startDelay;
  // Turns a moment into the time still left until it. With a delay of 0.5 and a dark time of 1.5,
  // a wake-up at 0.52 is followed by a wait of 1.48, so the light still comes on at 2.0.
  auto until = [](double moment) { return WaitForSeconds(static_cast<float>(moment - Time::timeAsDouble)); };
  co_await until(due);
  for (;;) {
    // With dark 1, fade 0.5 and light 2, a round begun at 0 brightens at 1, dims at 3.5 and ends
    // at 4, which is what CycleSeconds gives.
    due += darkDuration;
    co_await until(due);
    // The image may have been destroyed during the wait; the routine then ends for good.
    if (!image) co_return;
    DOFade(image.get(), targetAlpha, fadeDuration);
    // The fade runs by itself, so this one wait covers both the brightening and the lit time.
    due += fadeDuration + lightDuration;
    co_await until(due);
    if (!image) co_return;
    DOFade(image.get(), 0, fadeDuration);
    due += fadeDuration;
    co_await until(due);
    // A light of no length still gives the frame back.
    if (CycleSeconds() <= 0) co_await NextFrame();
  }
}

}  // namespace tavlo
