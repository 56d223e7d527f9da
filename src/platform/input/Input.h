// The one pointer and the keys, fed by the front end and read by game code once per frame.
#pragma once

#include "platform/core/Math.h"

namespace tavlo {

enum class KeyCode {
  None,
  Escape,  // also the back key on a phone
  Return,
  Space,
  Backspace,
  Delete,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Stationary;
};

// The front end feeds raw events at any time; the frame loop applies them in BeginFrame, in order.
// Each frame takes at most one press or release of the pointer (and of each key): a later change waits
// for the next frame, so a press and release that arrive between two frames still give one frame with
// GetMouseButtonDown and a following frame with GetMouseButtonUp, and no press is lost. Moves are
// all applied (and dispatched one by one, so a fast swipe still passes through every area it crossed),
// and so are wheel turns.
//
// Answers hold from BeginFrame until the next BeginFrame, so a test may read them after Step.
class Input {
 public:
  // Pointer state: down, at `canvasPoint` (canvas units, origin lower-left, y up; the front end
  // converts window pixels with Screen::PixelToCanvas). Sending the same down state again is a move.
  static void FeedPointer(bool down, Vector2 canvasPoint);
  static void FeedKey(KeyCode key, bool down);
  // A turn of the mouse wheel in notches: y > 0 rolled away from the player (up), x > 0 to the right.
  // It goes to the scroll handler under the pointer (wherever the pointer last was); fractions come
  // from touchpads.
  static void FeedScroll(Vector2 notches);

  // Only button 0 (the pointer) exists; other buttons read false.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Canvas units (not pixels); z is 0.
  static Vector3 mousePosition();
  // The pointer's movement during this frame.
  static Vector2 mousePositionDelta();
  // The wheel's turn during this frame, in notches (see FeedScroll).
  static Vector2 mouseScrollDelta();
  // The pointer counts as one touch from its down frame through its up frame, mouse or finger.
  static int touchCount();
  // Index 0 is the pointer; other indices log an error and return a default touch.
  static Touch GetTouch(int index);
  // Whether the front end has reported a pointer position at all (hover needs one).
  static bool mousePresent();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // Kept for game code that sets it; there is only ever one pointer.
  static inline bool multiTouchEnabled = true;

  // Frame loop.
  static void Reset();
  static void BeginFrame();
  static void EndFrame();
};

}  // namespace tavlo
