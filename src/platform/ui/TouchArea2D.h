// The touch square of a board piece: a box in its object's local space that takes press, enter, exit,
// release.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiTypes.h"

namespace tavlo {

// Touch areas are not UI graphics: the input module raycasts them separately (see EventSystem.h for the
// exact rules and the order of events during a swipe). The virtual hook runs first, then the event.
class TouchArea2D : public Cloneable<TouchArea2D> {
 public:
  // Box centre relative to the object's pivot, and its size, both in the object's local units.
  Vector2 offset{0, 0};
  Vector2 size{100, 100};

  ComponentEvent<> onPress, onEnter, onExit, onRelease;

  // Raised once at the end of every press that touch areas took part in, with the area the pointer
  // was released over (null when over none), so a swipe that ends off every area still ends.
  static inline Event<TouchArea2D*> gestureEnded;

  bool ContainsWorldPoint(Vector2 world) const;

  virtual void OnPointerPress() {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerRelease() {}

  // Called by the input module.
  void SendPress() {
    OnPointerPress();
    onPress();
  }
  void SendEnter() {
    OnPointerEnter();
    onEnter();
  }
  void SendExit() {
    OnPointerExit();
    onExit();
  }
  void SendRelease() {
    OnPointerRelease();
    onRelease();
  }
};

}  // namespace tavlo
