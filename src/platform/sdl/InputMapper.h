// Window events to the engine's one pointer and keys: mouse or first finger; the close button ends the game.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

union SDL_Event;

namespace tavlo {

// The events the mapper understands, free of SDL so the rules can be tested on their own.
struct WindowInput {
  enum class Kind {
    MouseMove,
    MouseDown,
    MouseUp,
    FingerDown,
    FingerMove,
    FingerUp,
    MouseWheel,
    KeyDown,
    KeyUp,
    Close,
    FocusLost
  };
  Kind kind;
  Vector2 pixel;       // drawable pixels, origin top-left, y down (mouse and finger)
  int64_t finger = 0;  // finger id
  int button = 1;      // mouse button (1 = left)
  KeyCode key = KeyCode::None;
  bool repeat = false;  // key auto-repeat
  Vector2 wheel = {};   // wheel notches: y > 0 rolled away from the player, x > 0 to the right
};

// One pointer: the left mouse button, or the first finger down (later fingers are ignored until it
// lifts). Mouse events SDL synthesises from touches are dropped by FromSdl so a tap counts once.
// The window's close button (and the system's quit event) ends the game; Escape and the Android back
// key are the back key.
class InputMapper {
 public:
  // Translates an SDL event; false when it means nothing to the game. `pixelScale` is drawable
  // pixels per window coordinate (above 1 on high-density screens); touches use the drawable size.
  static bool FromSdl(const SDL_Event& event, float pixelScale, int drawableWidth, int drawableHeight,
                      WindowInput& out);

  // The wheel's turn as the game reads it; a system set to "natural" scrolling reports it flipped.
  static Vector2 WheelNotches(float x, float y, bool flipped);

  // Feeds Input. The wheel scrolls at the mouse; it is ignored while a finger is down.
  void Handle(const WindowInput& in);
  bool quitRequested() const { return quit_; }
  bool pointerDown() const { return down_; }

 private:
  bool down_ = false;
  bool fingerActive_ = false;
  int64_t finger_ = 0;
  bool mouseDown_ = false;
  bool quit_ = false;
};

// SDL keycode to the engine's key; KeyCode::None for keys the game has no name for.
KeyCode KeyFromSdl(int32_t sdlKeycode);

}  // namespace tavlo
