// Scroll view bounds, normalized position, dragging, clamping and inertia.
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace tavlo {

namespace {
// Keeps a content rectangle positioned inside a view by editing its anchoredPosition. UpdateBounds
// measures both in the view's local space, and CalculateOffset uses those cached bounds to find
// the correction that keeps the view covered, so the bounds must be fresh before it is called.
// Dragging, the wheel and normalized positions each turn their input into a new position.
// LateUpdate then corrects leftovers, applies inertia, samples drag speed and reports changes.
float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

// Members missing from the list, such as velocity and the drag state, start afresh, so a copy made
// in mid-drag is not itself dragging. The references are also recorded with the source's
// gameObject, for Awake to resolve against the copy's own.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Cloneable<ScrollRect>(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity) {
  copiedContent_.Remember(o.gameObject, o.content);
  copiedViewport_.Remember(o.gameObject, o.viewport);
}

void ScrollRect::Awake() {
  copiedContent_.Resolve(gameObject, content);
  copiedViewport_.Resolve(gameObject, viewport);
}

// Without a live viewport the object's own rectangle serves as the view.
RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return rectTransform();
}

Vector2 ScrollRect::LocalPoint(Vector2 world) const {
  RectTransform* view = viewRect();
  return view ? view->InverseTransformPoint(world) : world;
}

// Returns false, leaving the old bounds in place, when the view or content is gone.
bool ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view || !c) return false;
  Rect vr = view->rect();
  viewBounds_ = {vr.min(), vr.max()};
  // All four corners are converted and enclosed, because content rotated or flipped relative to
  // the view can have any corner as its extreme.
  auto corners = c->GetWorldCorners();
  Vector2 mn = LocalPoint(corners[0]), mx = mn;
  for (const Vector2& w : corners) {
    Vector2 p = LocalPoint(w);
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  // Content smaller than the view behaves as if it filled the view around its pivot, so it rests
  // where its pivot says (top for a list pivoted at the top) instead of sliding about.
  Vector2 size = mx - mn, centre = (mn + mx) * 0.5f;
  for (int axis = 0; axis < 2; ++axis) {
    float excess = AxisOf(viewBounds_.size(), axis) - AxisOf(size, axis);
    if (excess > 0) {
      // With a view from -50 to 50 and content from 10 to 50 pivoted at its top, the excess is 60
      // and the centre moves from 30 to 0. The bounds then equal the view, so no correction
      // arises.
      AxisOf(centre, axis) -= excess * (AxisOf(c->pivot, axis) - 0.5f);
      AxisOf(size, axis) = AxisOf(viewBounds_.size(), axis);
    }
  }
  contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
  return true;
}

// Returns what must be added after moving the content by delta so that no gap shows. With a view
// of 0 to 100, content of -50 to 150 and a delta of 70, the low edge would land at 20, so the
// offset is -20. Disabled axes get zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float mn = AxisOf(contentBounds_.min, axis) + AxisOf(delta, axis);
    float mx = AxisOf(contentBounds_.max, axis) + AxisOf(delta, axis);
    float minOffset = AxisOf(viewBounds_.min, axis) - mn;
    float maxOffset = AxisOf(viewBounds_.max, axis) - mx;
    if (minOffset < -0.001f)
      AxisOf(offset, axis) = minOffset;
    else if (maxOffset > 0.001f)
      AxisOf(offset, axis) = maxOffset;
  }
  return offset;
}

// Movement on a disabled axis is discarded here, whatever the caller computed. Bounds are
// refreshed after a real move so that later calculations do not use the old place.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  if (position == c->anchoredPosition) return;
  c->anchoredPosition = position;
  UpdateBounds();
}

Vector2 ScrollRect::normalizedPosition() {
  if (!UpdateBounds()) return {};
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    // Zero means the low edges (left or bottom) meet, one the high edges. If 100 units are hidden
    // and the content starts 25 below the view's minimum, the result is 0.25. Content that fits
    // reads as zero.
    float hidden = AxisOf(contentBounds_.size(), axis) - AxisOf(viewBounds_.size(), axis);
    float scrolled = AxisOf(viewBounds_.min, axis) - AxisOf(contentBounds_.min, axis);
    AxisOf(out, axis) = hidden > 0.001f ? scrolled / hidden : 0.f;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetAxis(0, value.x);
  SetAxis(1, value.y);
}

void ScrollRect::SetAxis(int axis, float value) {
  RectTransform* c = content.get();
  if (!c || !UpdateBounds()) return;
  // Must come before the arithmetic, since NaN would spread into the anchored position.
  if (std::isnan(value)) value = 0;
  if (movementType != MovementType::Unrestricted) value = Mathf::Clamp01(value);
  float hidden = AxisOf(contentBounds_.size(), axis) - AxisOf(viewBounds_.size(), axis);
  if (hidden <= 0.001f) return;
  // The inverse of normalizedPosition: value 0.25 with 100 hidden puts the content's low edge 25
  // below the view's.
  float wantedMin = AxisOf(viewBounds_.min, axis) - value * hidden;
  Vector2 position = c->anchoredPosition;
  AxisOf(position, axis) += wantedMin - AxisOf(contentBounds_.min, axis);
  // Tiny differences are ignored, so setting the current value again does not cancel inertia.
  if (std::fabs(AxisOf(position, axis) - AxisOf(c->anchoredPosition, axis)) > 0.001f) {
    c->anchoredPosition = position;
    AxisOf(velocity, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != 0 || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // From the press, not from where the drag threshold was crossed, so the content stays under the finger.
  pointerStartLocal_ = LocalPoint(data.pressPosition);
  contentStartPosition_ = content->anchoredPosition;
  prevPosition_ = contentStartPosition_;
  velocity = {};
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != 0 || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // Measured from the press rather than added up per event, so movement past an edge is not
  // accumulated as drift.
  Vector2 position = contentStartPosition_ + (LocalPoint(data.position) - pointerStartLocal_);
  position += CalculateOffset(position - content->anchoredPosition);
  SetContentAnchoredPosition(position);
}

// Velocity is left alone here, so LateUpdate can let the content coast on.
void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == 0) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  // A held drag keeps the content under the finger; the wheel waits until it ends.
  if (dragging_ || !isActiveAndEnabled() || !content || !UpdateBounds()) return;
  Vector2 notches = data.scrollDelta;
  // An ordinary wheel only turns up and down: on a view that only scrolls sideways it scrolls sideways.
  if (horizontal && !vertical && std::fabs(notches.y) > std::fabs(notches.x)) notches = {-notches.y, 0};
  // Notches are canvas units on the screen; the content moves in the viewport's own units.
  Vector2 step{-notches.x * scrollSensitivity, -notches.y * scrollSensitivity};
  // Subtracting the converted origin removes the translation, leaving only the view's scale and
  // rotation applied to the step.
  step = LocalPoint(step) - LocalPoint({});
  Vector2 position = content->anchoredPosition + step;
  position += CalculateOffset(position - content->anchoredPosition);
  velocity = {};
  SetContentAnchoredPosition(position);
}

// Ends the drag here too, so re-enabling does not resume a stale one.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c || !UpdateBounds()) return;
  // Unscaled time keeps scrolling alive while game time is slowed or stopped.
  float dt = Time::unscaledDeltaTime;
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (AxisOf(offset, axis) != 0) {
        // Clamped: snap back at once (content or viewport changed size, or a position was set).
        AxisOf(position, axis) += AxisOf(offset, axis);
        AxisOf(velocity, axis) = 0;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.1, a speed of 1000 drops to 100. Decay alone only approaches zero, hence the cutoff
        // below 1.
        AxisOf(velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(AxisOf(velocity, axis)) < 1) AxisOf(velocity, axis) = 0;
        AxisOf(position, axis) += AxisOf(velocity, axis) * dt;
      } else {
        AxisOf(velocity, axis) = 0;
      }
    }
    if (velocity != Vector2{}) {
      // Coasting may have carried the content past an edge. This must run before the position is
      // applied, as the bounds still describe the old place; an axis that hits the edge loses its
      // speed.
      Vector2 back = CalculateOffset(position - c->anchoredPosition);
      position += back;
      if (back.x != 0) velocity.x = 0;
      if (back.y != 0) velocity.y = 0;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Blending smooths uneven pointer samples: a 0.02 second frame takes 20% of the new speed, and
    // frames of 0.1 seconds or longer take all of it.
    Vector2 v = (c->anchoredPosition - prevPosition_) / dt;
    velocity = Vector2::Lerp(velocity, v, std::min(dt * 10, 1.f));
  }
  prevPosition_ = c->anchoredPosition;
  Vector2 now = normalizedPosition();
  if (now != lastReported_) {
    // A stored {-1, -1} counts as nothing reported yet, so that first value is recorded without
    // raising onValueChanged.
    bool first = lastReported_ == Vector2{-1, -1};
    lastReported_ = now;
    if (!first) onValueChanged(now);
  }
}

}  // namespace tavlo
