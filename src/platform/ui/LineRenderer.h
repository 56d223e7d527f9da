// A polyline with widths and colours along it, drawn by the front end.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

class LineRenderer : public Cloneable<LineRenderer> {
 public:
  std::vector<Vector3> positions;
  // World (canvas) points, or points in the object's local space (relative to its pivot).
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1, endWidth = 1;
  float widthMultiplier = 1;
  Color startColor = Color::white(), endColor = Color::white();
  int sortingOrder = 0;  // within its canvas layer

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
  // Out-of-range indices log an error and change nothing (read: zero).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& points) { positions = points; }

  // Width and colour at `t` in 0..1 along the line.
  float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }
  Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, Mathf::Clamp01(t)); }
  // The points in world space, for drawing.
  std::vector<Vector2> WorldPositions() const;
};

}  // namespace tavlo
