// UI raycasts and pointer dispatch: handlers on UI graphics, and press/enter/exit/release on touch areas.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace tavlo {

class SceneObject;
class TouchArea2D;

// UI raycast. An object is a target when it is active, not being destroyed, has an enabled Graphic
// with raycastTarget on, its rectangle contains the point, no enabled CanvasGroup above stops raycasts,
// every RectMask2D above contains the point, and its canvas (if any) is enabled. Objects under no canvas
// count as layer 0. Hits come top first: higher canvas sorting order first, then later in the hierarchy
// (later roots, later siblings, children over parents — the reverse of drawing order).
//
// Dispatch (in Input::BeginFrame, once per pointer sample):
//  - a handler is looked for on the top hit and then its ancestors; the first object with an active,
//    enabled Behaviour implementing the interface receives it (all such Behaviours on that object);
//  - down: IPointerDownHandler (or, with none, the object with a click handler takes the press);
//  - up: IPointerUpHandler on the pressed object; IPointerClickHandler when the release is over the
//    same handler object and no drag began. Button raises onClick only when interactable, enabled and
//    every CanvasGroup above is interactable;
//  - scroll: IScrollHandler on the top hit at the pointer or its nearest ancestor with one (touch
//    areas take no wheel);
//  - enter/exit follow the top hit, for every object on the path between the old and new hit;
//  - a drag handler found at the press gets begin-drag once the pointer moved `dragThreshold` units from
//    the press; the pressed object then gets its up and no click; drag on every move; end-drag at release.
//
// Touch areas (TouchArea2D) are raycast over every active, enabled area; areas are ordered like UI hits
// (canvas order, then hierarchy) and CanvasGroups do not affect them. A UI graphic hides the areas under
// it only when its canvas order is strictly higher than the area's. A press belongs to the touch areas
// unless the top UI hit at the press has a higher canvas order than every touch area (then the whole
// press is the UI's: a popup over the board). While such a press is held:
//  - at the press: press on the area under the pointer (no enter for it);
//  - on each move to a different area (or to none): exit on the one left, then enter on the new one;
//  - at the release: release on the area under the pointer, if any (no exit follows), then
//    TouchArea2D::gestureEnded with that area or null.
// So a swipe from A through B to C gives A.press, A.exit, B.enter, B.exit, C.enter, C.release.
class EventSystem {
 public:
  static std::vector<SceneObject*> RaycastAll(Vector2 point);
  // Every touch area containing the point, top first (ignores UI occlusion).
  static std::vector<TouchArea2D*> RaycastTouchAreas(Vector2 point);
  // The touch area that would take input at the point: the top one, unless a UI graphic on a higher
  // canvas order covers the point.
  static TouchArea2D* TouchAreaAt(Vector2 point);
  // True when a UI raycast target is under the pointer.
  static bool IsPointerOverGameObject();

  // Pointer travel (canvas units) before a press turns into a drag.
  static inline float dragThreshold = 10;
  // Two clicks on one object within this many seconds count as a double click (clickCount 2).
  static inline float doubleClickTime = 0.3f;
  // false: nothing is dispatched to UI handlers or touch areas (Input queries still work).
  static inline bool sendEvents = true;
  // Mouse: hover (enter/exit) also with the button up. A touch front end sets false, so lifting the
  // finger exits what it was over.
  static inline bool hoverWhileUp = true;

  static const PointerEventData& pointerEventData();
  // The touch area that received the last press/enter of the current touch-area press (null if none).
  static TouchArea2D* currentTouchArea();

  // Input module.
  enum class Sample { Down, Up, Move };
  static void Process(Sample sample, Vector2 position, Vector2 delta);
  // A wheel turn of `notches` with the pointer at `position`.
  static void ProcessScroll(Vector2 position, Vector2 notches);
  static void Reset();
};

}  // namespace tavlo
