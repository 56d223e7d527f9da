// UI and touch-area raycasts, and the pointer dispatch state machine behind them.
#include "platform/input/EventSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TouchArea2D.h"

namespace tavlo {
namespace {

// ---- raycast ----

struct UiHit {
  SceneObject* object;
  int order;
  int index;
};
struct AreaHit {
  TouchArea2D* area;
  int order;
  int index;
};
struct Hits {
  std::vector<UiHit> ui;
  std::vector<AreaHit> areas;
  // Covers every enabled area the walk reaches, even those not under the point; PressAreas needs
  // that to decide who owns a press.
  bool anyArea = false;
  int maxAreaOrder = 0;
};

// Passed down the walk by value, so what an object changes here reaches its own subtree and not
// its siblings.
struct WalkState {
  int order = 0;
  bool canvasOff = false;
  bool blocks = true;
  std::vector<const RectTransform*> masks;
};

bool HasRaycastGraphic(const SceneObject* o) {
  for (Graphic* g : o->GetComponents<Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}

void Walk(SceneObject* o, WalkState state, Vector2 point, int& index, Hits& hits) {
  // Leaves the whole subtree out, whatever state its children are in.
  if (!o->activeSelf() || o->pendingDestroy()) return;
  // Numbered before the children, so a child outranks its parent and a later sibling outranks an
  // earlier one when orders are equal.
  int myIndex = index++;
  auto canvases = o->GetComponents<Canvas>();
  if (!canvases.empty()) {
    Canvas* enabled = nullptr;
    // The first enabled canvas on the object wins. With only disabled ones, graphics below stop
    // being hit until a nested enabled canvas switches them on again; touch areas don't look at
    // canvasOff.
    for (Canvas* c : canvases)
      if (c->enabled()) enabled = enabled ? enabled : c;
    if (enabled) {
      state.canvasOff = false;
      state.order = enabled->effectiveSortingOrder();
    } else {
      state.canvasOff = true;
    }
  }
  bool ownBlocks = true, ignoreParents = false;
  for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    ownBlocks = ownBlocks && g->blocksRaycasts;
    ignoreParents = ignoreParents || g->ignoreParentGroups;
  }
  // ignoreParentGroups cancels only what comes from above: under a blocking-off parent, an
  // ignoring group with blocksRaycasts on gives true, but one with blocksRaycasts off still gives
  // false.
  state.blocks = ownBlocks && (ignoreParents || state.blocks);
  for (RectMask2D* m : o->GetComponents<RectMask2D>())
    if (m->enabled()) state.masks.push_back(o->rectTransform());

  if (state.blocks && !state.canvasOff && HasRaycastGraphic(o) &&
      o->rectTransform()->ContainsWorldPoint(point) &&
      std::all_of(state.masks.begin(), state.masks.end(),
                  [&](const RectTransform* m) { return m->ContainsWorldPoint(point); }))
    hits.ui.push_back({o, state.order, myIndex});

  for (TouchArea2D* area : o->GetComponents<TouchArea2D>()) {
    if (!area->enabled()) continue;
    // The first area sets the maximum outright instead of comparing with the initial 0, so a lone
    // area at order -5 yields -5.
    hits.maxAreaOrder = hits.anyArea ? std::max(hits.maxAreaOrder, state.order) : state.order;
    hits.anyArea = true;
    if (area->ContainsWorldPoint(point)) hits.areas.push_back({area, state.order, myIndex});
  }
  for (const auto& child : o->children()) Walk(child.get(), state, point, index, hits);
}

Hits RaycastEverything(Vector2 point) {
  Hits hits;
  int index = 0;
  for (SceneObject* root : World::Get().roots()) Walk(root, WalkState{}, point, index, hits);
  // Orders and indices 0/7, 1/2, 0/3 sort to 1/2, 0/7, 0/3. Areas on one object tie on both
  // values, and the stable sort keeps them in component order.
  auto topFirst = [](const auto& a, const auto& b) {
    return a.order != b.order ? a.order > b.order : a.index > b.index;
  };
  std::stable_sort(hits.ui.begin(), hits.ui.end(), topFirst);
  std::stable_sort(hits.areas.begin(), hits.areas.end(), topFirst);
  return hits;
}

TouchArea2D* TopArea(const Hits& hits) {
  if (hits.areas.empty()) return nullptr;
  const AreaHit& top = hits.areas.front();
  // A tie goes to the area: with the area at order 2, UI at 2 leaves it reachable and UI at 3
  // hides it.
  if (!hits.ui.empty() && hits.ui.front().order > top.order) return nullptr;
  return top.area;
}

// ---- handler lookup ----

template <class H>
bool HasHandler(const SceneObject* o) {
  for (Behaviour* b : o->GetComponents<Behaviour>())
    if (b->isActiveAndEnabled() && dynamic_cast<H*>(b)) return true;
  return false;
}

template <class H>
SceneObject* GetEventHandler(SceneObject* o) {
  for (; o; o = o->parent())
    if (HasHandler<H>(o)) return o;
  return nullptr;
}

// Calls every active, enabled H on `o`. Handlers may disable or destroy others, so each is rechecked.
template <class H, class Call>
bool Execute(SceneObject* o, Call&& call) {
  if (!o) return false;
  // Weak references are collected before any call, so a handler that adds or removes components
  // can't upset the loop.
  std::vector<WeakRef<Behaviour>> targets;
  for (Behaviour* b : o->GetComponents<Behaviour>())
    if (dynamic_cast<H*>(b)) targets.emplace_back(b);
  bool any = false;
  for (auto& ref : targets) {
    Behaviour* b = ref.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    call(*dynamic_cast<H*>(b));
    any = true;
  }
  return any;
}

template <class H, class Call>
SceneObject* ExecuteHierarchy(SceneObject* o, Call&& call) {
  SceneObject* target = GetEventHandler<H>(o);
  if (target) Execute<H>(target, call);
  return target;
}

// ---- dispatch state ----

struct State {
  PointerEventData data;
  // Objects that were sent an enter and have not yet been sent the matching exit.
  std::vector<WeakRef<SceneObject>> hovered;
  bool pressed = false;
  // True while the held press belongs to the touch areas; set by PressAreas and cleared at
  // release.
  bool touchGesture = false;
  WeakRef<TouchArea2D> currentArea;
};

State& S() {
  static State state;
  return state;
}

// Finds the nearest shared ancestor, which may be a or b itself, or null when they sit under
// different roots.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  for (SceneObject* x = a; x; x = x->parent())
    for (SceneObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}

void ExitAllHovered(State& s) {
  // The list is emptied before any handler runs, so the loop works on its own copy.
  auto hovered = std::move(s.hovered);
  s.hovered.clear();
  for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
    if (SceneObject* o = it->get())
      Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
  s.data.pointerEnter = nullptr;
}

void UpdateHover(State& s, SceneObject* newEnter) {
  SceneObject* old = s.data.pointerEnter.get();
  // A destroyed old target also reads as null here; its surviving ancestors are still in the
  // hovered list and get their exits this way.
  if (!newEnter || !old) {
    ExitAllHovered(s);
    if (!newEnter) return;
  } else if (old == newEnter) {
    return;
  }
  // Held weakly because the exit handlers below may destroy the object about to be entered.
  WeakRef<SceneObject> target = newEnter;
  // Moving from Panel/A to Panel/B exits A and enters B, while Panel, the shared ancestor, gets
  // neither call. With no old target the root is null and the whole chain is entered.
  SceneObject* root = old ? CommonRoot(old, newEnter) : nullptr;
  for (SceneObject* t = old; t && t != root; t = t->parent()) {
    Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    std::erase_if(s.hovered, [&](const WeakRef<SceneObject>& r) { return r.get() == t || !r.get(); });
  }
  newEnter = target.get();
  s.data.pointerEnter = newEnter;
  if (!newEnter) return;
  std::vector<WeakRef<SceneObject>> path;
  // The path is fixed before the first enter call, since handlers may reparent or destroy objects
  // on it.
  for (SceneObject* t = newEnter; t && t != root; t = t->parent()) path.emplace_back(t);
  for (auto& ref : path) {
    SceneObject* t = ref.get();
    if (!t) continue;
    Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
    s.hovered.push_back(ref);
  }
}

void SetPress(State& s, SceneObject* press) {
  // Clearing the press at release moves it into lastPress, which the next PressUi compares for a
  // double click. Clearing an already empty press leaves lastPress alone.
  if (s.data.pointerPress.get() != press && s.data.pointerPress) s.data.lastPress = s.data.pointerPress;
  s.data.pointerPress = press;
}

void PressUi(State& s, SceneObject* top) {
  s.data.eligibleForClick = true;
  s.data.dragging = false;
  s.data.pressPosition = s.data.position;
  s.data.rawPointerPress = top;
  SceneObject* pressed =
      ExecuteHierarchy<IPointerDownHandler>(top, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
  WeakRef<SceneObject> topRef = top;
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(topRef.get());
  float now = Time::unscaledTime;
  // The interval runs from press to press. With a 0.3 s window, presses on one object at 1.0 and
  // 1.2 s give counts 1 and 2; another at 1.6 s starts again at 1.
  if (pressed && s.data.lastPress.get() == pressed && now - s.data.clickTime < EventSystem::doubleClickTime)
    ++s.data.clickCount;
  else
    s.data.clickCount = 1;
  s.data.clickTime = now;
  SetPress(s, pressed);
  // Looked up separately from the press, so a button can hold the press while an ancestor holds
  // the drag.
  s.data.pointerDrag = GetEventHandler<IDragHandler>(topRef.get());
}

void DragUi(State& s) {
  SceneObject* drag = s.data.pointerDrag.get();
  if (!s.pressed || !drag) return;
  // Measured from the press point, not per frame: with a threshold of 10, going from (0,0) to
  // (6,8) is exactly 10 and starts the drag.
  if (!s.data.dragging &&
      Vector2::Distance(s.data.pressPosition, s.data.position) >= EventSystem::dragThreshold) {
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
    s.data.dragging = true;
    // Dragging takes the press away from a button under the pointer: it gets its up, and no click.
    if (SceneObject* press = s.data.pointerPress.get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
      s.data.eligibleForClick = false;
      SetPress(s, nullptr);
      s.data.rawPointerPress = nullptr;
    }
  }
  // Read again because the handlers above may have destroyed the drag target. The frame that
  // begins a drag can also deliver its first OnDrag.
  drag = s.data.pointerDrag.get();
  if (drag && s.data.dragging && s.data.IsPointerMoving())
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

void ReleaseUi(State& s, SceneObject* top) {
  WeakRef<SceneObject> topRef = top;
  if (SceneObject* press = s.data.pointerPress.get())
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
  // Both ends are compared by handler, not by graphic: pressing a button's label and releasing on
  // its icon still resolves to the same button.
  SceneObject* upHandler = GetEventHandler<IPointerClickHandler>(topRef.get());
  SceneObject* press = s.data.pointerPress.get();
  if (press && press == upHandler && s.data.eligibleForClick)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
  if (SceneObject* drag = s.data.pointerDrag.get(); drag && s.data.dragging)
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
  // Cleared only after up, click and end-drag, so those handlers still see the state of the press.
  s.data.eligibleForClick = false;
  SetPress(s, nullptr);
  s.data.rawPointerPress = nullptr;
  s.data.dragging = false;
  s.data.pointerDrag = nullptr;
}

TouchArea2D* LiveArea(const WeakRef<TouchArea2D>& ref) {
  TouchArea2D* a = ref.get();
  return a && a->isActiveAndEnabled() ? a : nullptr;
}

void PressAreas(State& s, const Hits& hits) {
  // The UI must beat the highest area anywhere in the scene: with areas at orders 0 and 3, a UI
  // hit at 5 takes the press and one at 3 doesn't. With no UI hit it is a touch gesture even over
  // empty space.
  bool uiOwns = !hits.ui.empty() && (!hits.anyArea || hits.ui.front().order > hits.maxAreaOrder);
  s.touchGesture = !uiOwns;
  s.currentArea = nullptr;
  if (!s.touchGesture) return;
  TouchArea2D* area = TopArea(hits);
  // Set before SendPress, so a handler asking for currentTouchArea already gets this area.
  s.currentArea = area;
  if (area) area->SendPress();
}

void MoveAreas(State& s, const Hits& hits) {
  if (!s.touchGesture) return;
  WeakRef<TouchArea2D> next = TopArea(hits);
  TouchArea2D* current = LiveArea(s.currentArea);
  if (next.get() == current) return;
  s.currentArea = next;
  if (current) current->SendExit();
  // The exit handler may have destroyed the next area or changed the current one, so enter is sent
  // only if both still agree.
  if (TouchArea2D* n = next.get(); n && s.currentArea.get() == n) n->SendEnter();
}

void ReleaseAreas(State& s, const Hits& hits) {
  if (!s.touchGesture) return;
  // Ended before the callbacks, so currentTouchArea returns null while release and gestureEnded
  // run.
  s.touchGesture = false;
  TouchArea2D* area = TopArea(hits);
  s.currentArea = nullptr;
  WeakRef<TouchArea2D> ref = area;
  if (area) area->SendRelease();
  // Raised even when the release hit no area; an area destroyed by its own release handler is
  // reported as null.
  TouchArea2D::gestureEnded(ref.get());
}

}  // namespace

std::vector<SceneObject*> EventSystem::RaycastAll(Vector2 point) {
  std::vector<SceneObject*> out;
  for (const UiHit& h : RaycastEverything(point).ui) out.push_back(h.object);
  return out;
}

std::vector<TouchArea2D*> EventSystem::RaycastTouchAreas(Vector2 point) {
  std::vector<TouchArea2D*> out;
  for (const AreaHit& h : RaycastEverything(point).areas) out.push_back(h.area);
  return out;
}

TouchArea2D* EventSystem::TouchAreaAt(Vector2 point) { return TopArea(RaycastEverything(point)); }

bool EventSystem::IsPointerOverGameObject() {
  return Input::mousePresent() && !RaycastEverything(Input::mousePosition().xy()).ui.empty();
}

const PointerEventData& EventSystem::pointerEventData() { return S().data; }

TouchArea2D* EventSystem::currentTouchArea() {
  return S().touchGesture ? LiveArea(S().currentArea) : nullptr;
}

void EventSystem::Process(Sample sample, Vector2 position, Vector2 delta) {
  State& s = S();
  s.data.position = position;
  s.data.delta = delta;
  if (!sendEvents) {
    // Nothing is delivered, but a press must not stay open across the switch.
    if (sample == Sample::Up || s.pressed) {
      // The press is dropped silently: no up, end-drag, exit or gestureEnded is sent for it.
      s.pressed = s.touchGesture = s.data.dragging = false;
      s.data.pointerPress = s.data.pointerDrag = s.data.rawPointerPress = nullptr;
      s.currentArea = nullptr;
    }
    return;
  }
  // One raycast serves the whole sample, so changes made by handlers to the scene affect hits only
  // from the next sample on.
  Hits hits = RaycastEverything(position);
  WeakRef<SceneObject> top = hits.ui.empty() ? nullptr : hits.ui.front().object;
  s.data.pointerCurrentRaycast = top;
  switch (sample) {
    case Sample::Down:
      // Hover comes first, so the target has its enter before its down.
      UpdateHover(s, top.get());
      s.pressed = true;
      PressUi(s, top.get());
      PressAreas(s, hits);
      break;
    case Sample::Move:
      if (s.pressed || hoverWhileUp) UpdateHover(s, top.get());
      DragUi(s);
      MoveAreas(s, hits);
      break;
    case Sample::Up:
      UpdateHover(s, top.get());
      // The release position is first handled as a move, so a jump in the last sample still gives
      // drag, exit and enter before the release. DragUi needs pressed to be still true.
      DragUi(s);
      MoveAreas(s, hits);
      ReleaseAreas(s, hits);
      s.pressed = false;
      ReleaseUi(s, top.get());
      // Without hover while up, lifting the pointer exits everything it was over.
      if (!hoverWhileUp) UpdateHover(s, nullptr);
      break;
  }
}

void EventSystem::ProcessScroll(Vector2 position, Vector2 notches) {
  if (!sendEvents) return;
  State& s = S();
  Hits hits = RaycastEverything(position);
  if (hits.ui.empty()) return;
  s.data.scrollDelta = notches;
  ExecuteHierarchy<IScrollHandler>(hits.ui.front().object, [&](IScrollHandler& h) { h.OnScroll(s.data); });
  // Zeroed again so that later pointer events don't carry an old wheel turn.
  s.data.scrollDelta = {};
}

void EventSystem::Reset() {
  // Drops hover and press without sending any events. The values below repeat the defaults in the
  // header and must change together with them.
  S() = State{};
  dragThreshold = 10;
  doubleClickTime = 0.3f;
  sendEvents = true;
  hoverWhileUp = true;
  TouchArea2D::gestureEnded.Clear();
}

}  // namespace tavlo
