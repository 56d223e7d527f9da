// Fixed-step driving of the engine and the scripted pointer.
#include "platform/headless/HeadlessEngine.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace tavlo {

// Turns scripted input into engine frames: pointer actions record the new position or button
// state, feed the input layer, then run one step, so their effects are in place on return. A step
// advances the engine first and then opens and closes a frame on the device. A step size of zero
// or less becomes 1/60 s.
HeadlessEngine::HeadlessEngine(double fixedStep) : step_(fixedStep > 0 ? fixedStep : 1.0 / 60.0) {}

void HeadlessEngine::Step(double seconds) {
  engine_.Step(seconds);
  device_.BeginFrame(Screen::canvasSize());
  device_.EndFrame();
}

void HeadlessEngine::RunFor(double seconds) {
  double end = Time::unscaledTimeAsDouble + seconds - Time::kDueMargin;
  while (Time::unscaledTimeAsDouble < end) Step();
}

bool HeadlessEngine::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
  double end = Time::unscaledTimeAsDouble + maxSeconds - Time::kDueMargin;
  while (Time::unscaledTimeAsDouble < end) {
    Step();
    if (pred()) return true;
  }
  // Reached once time is up, or at once if maxSeconds allows no frame, so the predicate is asked
  // at least once.
  return pred();
}

void HeadlessEngine::Press(Vector2 p) {
  pointer_ = p;
  down_ = true;
  Input::FeedPointer(true, p);
  Step();
}

void HeadlessEngine::MoveTo(Vector2 p) {
  pointer_ = p;
  Input::FeedPointer(down_, p);
  Step();
}

void HeadlessEngine::Release() {
  down_ = false;
  Input::FeedPointer(false, pointer_);
  Step();
}

void HeadlessEngine::Tap(Vector2 p) {
  Press(p);
  Release();
}

void HeadlessEngine::Swipe(const std::vector<Vector2>& points) {
  if (points.empty()) return;
  Press(points.front());
  for (size_t i = 1; i < points.size(); ++i) MoveTo(points[i]);
  Release();
}

void HeadlessEngine::Scroll(Vector2 p, Vector2 notches) {
  pointer_ = p;
  Input::FeedPointer(down_, p);
  Input::FeedScroll(notches);
  Step();
}

void HeadlessEngine::PressKey(KeyCode key) {
  // Down and up go into separate frames, so neither change hides the other.
  Input::FeedKey(key, true);
  Step();
  Input::FeedKey(key, false);
  Step();
}

}  // namespace tavlo
