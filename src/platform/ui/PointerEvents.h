// Pointer event data, the handler interfaces a Behaviour implements to take UI input, and EventTrigger.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UiTypes.h"

namespace tavlo {

class SceneObject;

// The one pointer as UI handlers see it. Positions are canvas units (origin lower-left, y up).
// Object references read null once their object is gone.
struct PointerEventData {
  int button = 0;
  Vector2 position;
  Vector2 delta;                               // since the previous pointer sample
  Vector2 pressPosition;                       // where the current press began
  Vector2 scrollDelta;                         // the wheel's notches, during a scroll event only
  WeakRef<SceneObject> pointerCurrentRaycast;  // the top UI object under the pointer, or null
  WeakRef<SceneObject> pointerEnter;           // the object the pointer is over (entered last)
  WeakRef<SceneObject> pointerPress;           // the object that took the press (down or click handler)
  WeakRef<SceneObject> rawPointerPress;        // the object hit at the press, handler or not
  WeakRef<SceneObject> lastPress;
  WeakRef<SceneObject> pointerDrag;  // the object that gets the drag events of this press
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;   // consecutive quick clicks on the same object
  float clickTime = 0;  // unscaled time of the last click

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

// Handlers are found on the object under the pointer or its nearest ancestor that has one; every
// active and enabled Behaviour on that object implementing the interface is called.
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

// The mouse wheel turned over the object (data.scrollDelta: y > 0 away from the player, x > 0 right).
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};

// Raises an event per pointer callback, for objects that want UI input without a class of their own.
// Having every handler, it takes the press and the drag for its object (they do not bubble past it).
class EventTrigger : public Cloneable<EventTrigger>,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  ComponentEvent<PointerEventData&> onPointerDown, onPointerUp, onPointerEnter, onPointerExit, onPointerClick,
      onBeginDrag, onDrag, onEndDrag;

  void OnPointerDown(PointerEventData& d) override { onPointerDown(d); }
  void OnPointerUp(PointerEventData& d) override { onPointerUp(d); }
  void OnPointerEnter(PointerEventData& d) override { onPointerEnter(d); }
  void OnPointerExit(PointerEventData& d) override { onPointerExit(d); }
  void OnPointerClick(PointerEventData& d) override { onPointerClick(d); }
  void OnBeginDrag(PointerEventData& d) override { onBeginDrag(d); }
  void OnDrag(PointerEventData& d) override { onDrag(d); }
  void OnEndDrag(PointerEventData& d) override { onEndDrag(d); }
};

}  // namespace tavlo
