// Window events to the engine's one pointer and keys: mouse or first finger; the close button ends the game.
#include "platform/sdl/InputMapper.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace tavlo {

// Turns SDL events into WindowInput values and feeds those to the engine's Input. FromSdl is
// stateless: it scales positions to drawable pixels, maps keys with KeyFromSdl and returns false
// for events to be dropped. Handle keeps the state: which finger or button owns the single
// pointer, whether it is down, and whether quitting was requested. A press claims the pointer, and
// the other device's presses are ignored until the matching release or a loss of focus.
KeyCode KeyFromSdl(int32_t k) {
  // Relies on both enums listing the letters in order: SDLK_c is 2 past SDLK_a, so it becomes
  // KeyCode::A + 2. Digits and F1 to F12 work the same way.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

Vector2 InputMapper::WheelNotches(float x, float y, bool flipped) {
  return flipped ? Vector2{-x, -y} : Vector2{x, y};
}

// `out` is meant to be read only after a true result; a key without a mapping fills it and still
// returns false.
bool InputMapper::FromSdl(const SDL_Event& e, float scale, int dw, int dh, WindowInput& out) {
  using K = WindowInput::Kind;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out = {K::MouseMove, {e.motion.x * scale, e.motion.y * scale}};
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      out = {e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp,
             {e.button.x * scale, e.button.y * scale}};
      out.button = e.button.button;
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      // From SDL 2.26 the wheel event carries the mouse position of its own moment; older versions
      // have to ask for the current one.
      const Vector2 at{static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)};
#else
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      const Vector2 at{static_cast<float>(mx), static_cast<float>(my)};
#endif
      out = {K::MouseWheel, at * scale};
      out.wheel =
          WheelNotches(e.wheel.preciseX, e.wheel.preciseY, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
      // An event with no turn in either direction is dropped.
      return out.wheel != Vector2{};
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // SDL gives finger positions as fractions of the window, so 0.5 on a 1080-pixel drawable is
      // pixel 540 and `scale` is not applied.
      out = {e.type == SDL_FINGERDOWN ? K::FingerDown
             : e.type == SDL_FINGERUP ? K::FingerUp
                                      : K::FingerMove,
             {e.tfinger.x * static_cast<float>(dw), e.tfinger.y * static_cast<float>(dh)}};
      out.finger = static_cast<int64_t>(e.tfinger.fingerId);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out = {e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, {}};
      out.key = KeyFromSdl(e.key.keysym.sym);
      out.repeat = e.key.repeat != 0;
      return out.key != KeyCode::None;
    case SDL_QUIT:
      out = {K::Close, {}};
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out = {K::Close, {}};
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out = {K::FocusLost, {}};
        return true;
      }
      return false;
    default:
      return false;
  }
}

void InputMapper::Handle(const WindowInput& in) {
  using K = WindowInput::Kind;
  // Remembers the pressed state with each position, so that moves and wheel turns can repeat it
  // without changing it.
  auto feed = [&](bool down, Vector2 pixel) {
    down_ = down;
    Input::FeedPointer(down, Screen::PixelToCanvas(pixel));
  };
  switch (in.kind) {
    case K::MouseMove:
      if (!fingerActive_) feed(down_, in.pixel);
      break;
    case K::MouseDown:
      if (in.button == 1 && !fingerActive_) mouseDown_ = true, feed(true, in.pixel);
      break;
    case K::MouseUp:
      // A release counts only if its press was accepted; one whose press fell during a touch would
      // otherwise lift the finger's pointer.
      if (in.button == 1 && mouseDown_) mouseDown_ = false, feed(false, in.pixel);
      break;
    case K::FingerDown:
      if (!fingerActive_ && !mouseDown_) fingerActive_ = true, finger_ = in.finger, feed(true, in.pixel);
      break;
    case K::FingerMove:
      if (fingerActive_ && in.finger == finger_) feed(true, in.pixel);
      break;
    case K::FingerUp:
      // Compares ids, so lifting a second finger does not end the first one's press.
      if (fingerActive_ && in.finger == finger_) fingerActive_ = false, feed(false, in.pixel);
      break;
    case K::MouseWheel:
      if (!fingerActive_) {
        // Moves the pointer to the wheel's position before the scroll is fed, keeping a held
        // button held.
        feed(down_, in.pixel);
        Input::FeedScroll(in.wheel);
      }
      break;
    case K::KeyDown:
      // Auto-repeat is filtered out, so a held key is fed as one press until its release.
      if (!in.repeat) Input::FeedKey(in.key, true);
      break;
    case K::KeyUp:
      Input::FeedKey(in.key, false);
      break;
    case K::Close:
      // On a desktop closing the window ends the game; Escape is the back key.
      quit_ = true;
      Debug::Log("[Window] closed");
      break;
    case K::FocusLost:
      // A release outside the window never arrives; end the press here so no drag stays stuck.
      if (down_) {
        mouseDown_ = fingerActive_ = false;
        // Released at the last known position, which Input already holds in canvas units. Going
        // through `feed` would convert it from pixels again, so `down_` is cleared by hand.
        Input::FeedPointer(false, Vector2{Input::mousePosition().x, Input::mousePosition().y});
        down_ = false;
      }
      break;
  }
}

}  // namespace tavlo
