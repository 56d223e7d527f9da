// Hit test of a touch area's box.
#include "platform/ui/TouchArea2D.h"

#include <cmath>

#include "platform/core/RectTransform.h"

namespace tavlo {

bool TouchArea2D::ContainsWorldPoint(Vector2 world) const {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  Affine2 inv = rt->localToWorldMatrix().Inverse();
  if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return false;  // scaled to nothing
  Vector2 local = inv.Apply(world) - offset;
  return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

}  // namespace tavlo
