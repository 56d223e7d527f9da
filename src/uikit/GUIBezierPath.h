// A drawn smooth line through editable anchor points (a line renderer that follows the anchors).
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class LineRenderer;

class GUIBezierPath : public SingleInstance<GUIBezierPath> {
 public:
  static constexpr int SEGMENT_COUNT = 30;

  std::vector<Vector3> anchorPointsList;
  std::vector<Vector3> anchorBiPoints;
  std::vector<std::pair<Vector3, Vector3>> controlPointsVectors;
  float kCtrlPointToLine = 1;
  float kCtrlPointToNearPoint = 1;
  // The line drawn; the one on this object unless set.
  LineRenderer* lineRenderer = nullptr;
  int layerOrder = 0;

  // The index of the anchor about to be removed from the middle of the path.
  Event<int> removeAnchorPointAction;
  Event<> cleanAllAnchotPointAction;

  void Awake() override;
  void OnEnable() override;

  // A pointer point is appended; any other point goes in before the last anchor (the path's end stays).
  void addAnchorPoint(Vector3 point, bool isMousePosition);
  void updateLastAnchorPoint(Vector3 point);
  void removeAnchorPoint(bool atLastIndex);
  void cleanAllAnchorPoints();

 private:
  void Regenerate();
};

}  // namespace tavlo
