// The placement of a scene object: anchors, pivot, anchored position, size, scale and rotation.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

// A 2D affine map, used for local-to-world transforms.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2 Inverse() const;
  static Affine2 TRS(Vector2 translation, float degrees, Vector2 scale);
};

// World space is the canvas in reference units: origin at the lower-left corner, y upwards.
// A root object's parent rectangle is the whole canvas (Screen::canvasSize()).
class RectTransform : public Component {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  Vector3 localScale{1, 1, 1};
  Vector3 localEulerAngles{0, 0, 0};  // only z turns a UI element

  RectTransform* parent() const;
  SceneObject* FindChild(const std::string& path) const;  // like transform.Find: inactive ones too
  int childCount() const;
  RectTransform* GetChild(int index) const;
  void SetParent(RectTransform* parent, bool worldPositionStays = true);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  // The parent's rectangle in the parent's local space (the canvas for a root).
  Rect parentRect() const;

  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(int axis /*0 = horizontal, 1 = vertical*/, float size);
  // Stretches to fill the parent.
  void Stretch();

  // Pivot position in the parent's local space.
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 p);
  // Pivot position in world space.
  Vector3 position() const;
  void SetPosition(Vector3 worldPosition);
  Vector3 lossyScale() const;

  Affine2 localMatrix() const;
  Affine2 localToWorldMatrix() const;
  Vector2 TransformPoint(Vector2 local) const;
  Vector2 InverseTransformPoint(Vector2 world) const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> GetWorldCorners() const;
  // The world-space bounding rectangle of the corners.
  Rect worldRect() const;
  bool ContainsWorldPoint(Vector2 world) const;

  // Copies the placement values (not the owner).
  void CopyFrom(const RectTransform& o) {
    anchorMin = o.anchorMin;
    anchorMax = o.anchorMax;
    pivot = o.pivot;
    anchoredPosition = o.anchoredPosition;
    sizeDelta = o.sizeDelta;
    localScale = o.localScale;
    localEulerAngles = o.localEulerAngles;
  }

  std::unique_ptr<Component> Clone() const override { return std::make_unique<RectTransform>(*this); }
};

}  // namespace tavlo
