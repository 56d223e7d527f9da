// Rectangle placement math: anchors and pivot to local position, local to world, corners.
#include "platform/core/RectTransform.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"

namespace tavlo {

// Turns anchors, pivot, anchored position and size into rectangles and matrices. Nothing is
// cached: rect() asks parentRect(), which asks the parent's rect(), up to the canvas, so a change
// higher up shows in the next query. localPosition() feeds localMatrix(), localToWorldMatrix()
// chains that through the ancestors, and the world-space queries use the result or its inverse.
// Tree calls pass to the owning scene object and do nothing, or return null or 0, without one.
Affine2 Affine2::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};  // a zero scale maps everything to one point
  float inv = 1.f / det;
  Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
  float rad = degrees * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  // Scale applies first, then rotation, then translation. With 90 degrees and scale (2, 1), the
  // point (1, 0) lands at about (0, 2) before the translation.
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

RectTransform* RectTransform::parent() const {
  return gameObject && gameObject->parent() ? gameObject->parent()->rectTransform() : nullptr;
}
SceneObject* RectTransform::FindChild(const std::string& path) const {
  return gameObject ? gameObject->FindChild(path) : nullptr;
}
int RectTransform::childCount() const { return gameObject ? gameObject->childCount() : 0; }
RectTransform* RectTransform::GetChild(int index) const {
  SceneObject* child = gameObject ? gameObject->GetChild(index) : nullptr;
  return child ? child->rectTransform() : nullptr;
}
void RectTransform::SetParent(RectTransform* p, bool worldPositionStays) {
  if (gameObject) gameObject->SetParent(p ? p->gameObject : nullptr, worldPositionStays);
}
void RectTransform::SetAsLastSibling() {
  if (gameObject) gameObject->SetAsLastSibling();
}
void RectTransform::SetAsFirstSibling() {
  if (gameObject) gameObject->SetAsFirstSibling();
}
void RectTransform::SetSiblingIndex(int index) {
  if (gameObject) gameObject->SetSiblingIndex(index);
}
int RectTransform::GetSiblingIndex() const { return gameObject ? gameObject->GetSiblingIndex() : 0; }

Rect RectTransform::parentRect() const {
  if (RectTransform* p = parent()) return p->rect();
  Vector2 canvas = Screen::canvasSize();
  return {0, 0, canvas.x, canvas.y};
}

Rect RectTransform::rect() const {
  Rect pr = parentRect();
  // The anchors' share of the parent plus sizeDelta: an 800 wide parent, anchors 0.25 to 0.75 and
  // sizeDelta -20 give 380. With pivot 0.5 the rectangle then starts at -190.
  Vector2 size = Vector2::Scale(anchorMax - anchorMin, pr.size()) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}
// Moves the lower-left edges and leaves offsetMax() as it was. With sizeDelta 100, pivot 0.5 and
// position 0, changing -50 to -30 gives size 80 and position 10, so the upper offset is still 10 +
// 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += Vector2::Scale(offset, Vector2::one() - pivot);
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += Vector2::Scale(offset, pivot);
}
// Solves the size formula of rect() for sizeDelta: 300 inside an 800 wide parent with anchors 0
// and 1 stores -500. An axis other than 0 counts as vertical.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vector2 parentSize = parentRect().size();
  if (axis == 0)
    sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}
void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

Vector3 RectTransform::localPosition() const {
  Rect pr = parentRect();
  Vector2 amin = pr.min() + Vector2::Scale(anchorMin, pr.size());
  Vector2 amax = pr.min() + Vector2::Scale(anchorMax, pr.size());
  // The reference point lies between the anchors at the pivot's fraction. In an 800 wide parent
  // with pivot 0.5, both anchors at 1 give -400 + 800 = 400.
  Vector2 reference = amin + Vector2::Scale(amax - amin, pivot);
  return reference + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vector3 p) {
  Vector2 current = localPosition().xy();
  // Shifting by the difference leaves anchors and size untouched; z is dropped.
  anchoredPosition += p.xy() - current;
}

Affine2 RectTransform::localMatrix() const {
  return Affine2::TRS(localPosition().xy(), localEulerAngles.z, {localScale.x, localScale.y});
}

Affine2 RectTransform::localToWorldMatrix() const {
  Affine2 m = localMatrix();
  // The parent's matrix goes on the left, so a point passes through the child's placement first.
  for (RectTransform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
  return m;
}

Vector3 RectTransform::position() const { return localToWorldMatrix().Apply({0, 0}); }

void RectTransform::SetPosition(Vector3 world) {
  Vector2 local = world.xy();
  if (RectTransform* p = parent()) local = p->localToWorldMatrix().Inverse().Apply(local);
  SetLocalPosition(local);
}

Vector3 RectTransform::lossyScale() const {
  Vector3 s = localScale;
  for (RectTransform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale);
  return s;
}

Vector2 RectTransform::TransformPoint(Vector2 local) const { return localToWorldMatrix().Apply(local); }
Vector2 RectTransform::InverseTransformPoint(Vector2 world) const {
  return localToWorldMatrix().Inverse().Apply(world);
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  Affine2 m = localToWorldMatrix();
  return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.yMin()})};
}

Rect RectTransform::worldRect() const {
  auto corners = GetWorldCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  Affine2 inv = localToWorldMatrix().Inverse();
  // Inverse() returns all zeros for a collapsed scale. Without this test each point would map to
  // the local origin, which lies inside the rectangle for a pivot within 0 to 1.
  if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return false;
  Vector2 local = inv.Apply(world);
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace tavlo
