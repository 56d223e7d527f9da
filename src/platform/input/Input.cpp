// The one pointer and the keys: the event queue the front end fills, per-frame state, and UI dispatch.
#include "platform/input/Input.h"

#include <array>
#include <cmath>
#include <deque>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/EventSystem.h"

namespace tavlo {
namespace {

// The feeding calls only append to a queue. BeginFrame clears the one-frame flags, then replays
// the queue into one shared state and passes pointer samples and wheel turns to EventSystem as it
// goes. An event that has to wait stays at the front and holds back all events behind it, so their
// order is kept. The getters read the shared state. Nothing here takes a lock, so feeding, reading
// and the frame loop belong on one thread.
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// The feeders fill this by position, so the order of the fields matters; isScroll comes last with
// a default so that pointer and key events can leave it out.
struct RawEvent {
  bool isKey;
  bool down;
  KeyCode key;
  Vector2 point;  // the pointer's position, or the wheel's notches
  bool isScroll = false;
};

struct State {
  std::deque<RawEvent> queue;
  bool held = false, downThisFrame = false, upThisFrame = false, present = false;
  Vector2 position, frameStart, scrollDelta;
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
};

State& S() {
  static State state;
  return state;
}

// Both ends are excluded, which keeps K(key) inside the key arrays; the getters rely on this test
// running before they index.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
size_t K(KeyCode key) { return static_cast<size_t>(key); }

}  // namespace

void Input::FeedPointer(bool down, Vector2 canvasPoint) {
  S().queue.push_back({false, down, KeyCode::None, canvasPoint});
}

void Input::FeedKey(KeyCode key, bool down) {
  if (!ValidKey(key)) {
    Debug::LogWarning("Input.FeedKey: unknown key code " + std::to_string(static_cast<int>(key)) +
                      " ignored");
    return;
  }
  S().queue.push_back({true, down, key, {}});
}

void Input::FeedScroll(Vector2 notches) {
  // A NaN added to scrollDelta would spoil the sum for the rest of the frame.
  if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) {
    Debug::LogWarning("Input.FeedScroll: wheel turn that is not a number ignored");
    return;
  }
  if (notches == Vector2{}) return;
  S().queue.push_back({false, false, KeyCode::None, notches, true});
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().downThisFrame; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().upThisFrame; }
Vector3 Input::mousePosition() { return S().position; }
Vector2 Input::mousePositionDelta() { return S().position - S().frameStart; }
Vector2 Input::mouseScrollDelta() { return S().scrollDelta; }
bool Input::mousePresent() { return S().present; }
// In the release frame held is already false, so upThisFrame keeps the touch readable for its
// Ended phase.
int Input::touchCount() { return S().held || S().upThisFrame ? 1 : 0; }

Touch Input::GetTouch(int index) {
  const State& s = S();
  if (index != 0 || touchCount() == 0) {
    Debug::LogError("Input.GetTouch: no touch at index " + std::to_string(index));
    return {};
  }
  Touch t;
  t.position = s.position;
  t.deltaPosition = s.position - s.frameStart;
  if (s.downThisFrame)
    t.phase = TouchPhase::Began;
  else if (s.upThisFrame)
    t.phase = TouchPhase::Ended;
  else
    t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
  return t;
}

bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && S().keyDown[K(key)]; }
bool Input::GetKey(KeyCode key) { return ValidKey(key) && S().keyHeld[K(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && S().keyUp[K(key)]; }

bool Input::anyKey() {
  for (bool h : S().keyHeld)
    if (h) return true;
  return S().held;
}

bool Input::anyKeyDown() {
  for (bool d : S().keyDown)
    if (d) return true;
  return S().downThisFrame;
}

void Input::Reset() {
  // The queue goes too, so input fed but not yet applied is dropped, and a held key is let go
  // without an up flag.
  S() = State{};
  multiTouchEnabled = true;
  EventSystem::Reset();
}

void Input::BeginFrame() {
  State& s = S();
  s.downThisFrame = s.upThisFrame = false;
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.frameStart = s.position;
  s.scrollDelta = {};
  bool pointerChanged = false;
  std::array<bool, kKeys> keyChanged{};
  bool sampled = false;
  while (!s.queue.empty()) {
    // Copied, because the event is still needed after pop_front has destroyed the queue's own.
    RawEvent e = s.queue.front();
    if (e.isKey) {
      size_t k = K(e.key);
      if (e.down != s.keyHeld[k]) {
        // Queued A down, A up, B down therefore gives A down in this frame, then A up and B down
        // together in the next.
        if (keyChanged[k]) break;  // a second change of this key waits for the next frame
        keyChanged[k] = true;
        s.keyHeld[k] = e.down;
        (e.down ? s.keyDown : s.keyUp)[k] = true;
      }
      s.queue.pop_front();
      continue;
    }
    if (e.isScroll) {
      s.scrollDelta += e.point;
      s.queue.pop_front();
      // With no position reported yet there is nothing under the pointer to scroll.
      if (s.present) EventSystem::ProcessScroll(s.position, e.point);
      continue;
    }
    EventSystem::Sample sample = EventSystem::Sample::Move;
    if (e.down != s.held) {
      if (pointerChanged) break;  // as above: one press or release per frame
      pointerChanged = true;
      s.held = e.down;
      (e.down ? s.downThisFrame : s.upThisFrame) = true;
      sample = e.down ? EventSystem::Sample::Down : EventSystem::Sample::Up;
    }
    // The first position ever reported gives a zero delta instead of a jump from the origin.
    Vector2 delta = s.present ? e.point - s.position : Vector2{};
    s.position = e.point;
    s.present = true;
    s.queue.pop_front();
    // Dispatch may feed more input (a scripted pointer); it lands behind what is queued.
    EventSystem::Process(sample, s.position, delta);
    sampled = true;
  }
  // Nothing new from the pointer: the scene under it may still have moved (enter/exit, touch areas).
  if (!sampled && s.present) EventSystem::Process(EventSystem::Sample::Move, s.position, {});
}

void Input::EndFrame() {}

}  // namespace tavlo
