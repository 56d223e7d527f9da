// A scroll view: dragging or the mouse wheel moves its content inside the viewport, kept within bounds, with
// a 0..1 position.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/CopiedRefs.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTypes.h"

namespace tavlo {

// The content is expected to be a child of the viewport (or of the scroll rect when no viewport is set).
// normalizedPosition: 0 = content's left (bottom) edge at the viewport's left (bottom) edge, 1 = its
// right (top) edge at the viewport's right (top) edge. Content smaller than the viewport cannot scroll
// on that axis and reads 0 there.
class ScrollRect : public Cloneable<ScrollRect>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  WeakRef<RectTransform> content;
  WeakRef<RectTransform> viewport;  // null: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  // How far one notch of the wheel moves the content, in canvas units: about half a list row.
  float scrollSensitivity = 80;
  Vector2 velocity;
  ComponentEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition();
  // Values are clamped to 0..1 unless the movement is unrestricted.
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }
  void StopMovement() { velocity = {}; }
  bool dragging() const { return dragging_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  // The wheel moves the content like a drag would, within the same bounds: rolled away from the
  // player it shows what lies above (or, on a horizontal-only view, to the left).
  void OnScroll(PointerEventData& data) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* viewRect() const;
  bool UpdateBounds();
  // How far the content must move to come back within the viewport if it moved by `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetAxis(int axis, float value);
  Vector2 LocalPoint(Vector2 world) const;

  Bounds viewBounds_, contentBounds_;
  Vector2 pointerStartLocal_, contentStartPosition_, prevPosition_;
  bool dragging_ = false;
  Vector2 lastReported_{-1, -1};
  detail::CopiedRef<RectTransform> copiedContent_, copiedViewport_;
};

}  // namespace tavlo
