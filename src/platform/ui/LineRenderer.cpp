// Line point access and world-space conversion.
#include "platform/ui/LineRenderer.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"

namespace tavlo {

// Gives index-checked access to the stored points and flattens them to 2D for drawing, going
// through the object's transform when they are kept in local space.
void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (count " +
                    std::to_string(positionCount()) + ")");
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer.GetPosition: index " + std::to_string(index) + " out of range");
    return {};
  }
  return positions[static_cast<size_t>(index)];
}

std::vector<Vector2> LineRenderer::WorldPositions() const {
  std::vector<Vector2> out;
  out.reserve(positions.size());
  RectTransform* rt = rectTransform();
  // Dropping z happens first, so depth never affects the result. Local points without a
  // RectTransform pass through unconverted, exactly like world-space ones.
  for (const Vector3& p : positions)
    out.push_back(useWorldSpace || !rt ? p.xy() : rt->TransformPoint(p.xy()));
  return out;
}

}  // namespace tavlo
