// Anchor editing of the drawn path and the rewrite of its line after every change.
#include "uikit/GUIBezierPath.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LineRenderer.h"
#include "uikit/GUIBezierPathTool.h"

namespace tavlo {

// Keeps an editable list of anchors and draws a smooth line through them. Awake finds or adds the
// line renderer; the edit methods change anchorPointsList and then call Regenerate, which derives
// the bi-points and control pairs through GUIBezierPathTool and rewrites the whole line. A change
// made directly to the public anchors, factors or layerOrder therefore shows only after the next
// edit.
void GUIBezierPath::Awake() {
  Instance = this;
  if (!lineRenderer && gameObject) {
    lineRenderer = gameObject->GetComponent<LineRenderer>();
    if (!lineRenderer) lineRenderer = gameObject->AddComponent<LineRenderer>();
  }
}

void GUIBezierPath::OnEnable() { Instance = this; }

void GUIBezierPath::addAnchorPoint(Vector3 point, bool isMousePosition) {
  // The empty test also guards `end() - 1`, which an empty list does not have. With anchors A, B a
  // fixed point X gives A, X, B, while a pointer point gives A, B, X.
  if (anchorPointsList.empty() || isMousePosition)
    anchorPointsList.push_back(point);
  else
    anchorPointsList.insert(anchorPointsList.end() - 1, point);
  Regenerate();
}

void GUIBezierPath::updateLastAnchorPoint(Vector3 point) {
  if (anchorPointsList.empty()) return;
  anchorPointsList.back() = point;
  Regenerate();
}

void GUIBezierPath::removeAnchorPoint(bool atLastIndex) {
  if (anchorPointsList.empty()) return;
  // A single anchor is removed as the last one, since size - 2 would give index -1 below.
  if (anchorPointsList.size() == 1 || atLastIndex) {
    anchorPointsList.pop_back();
  } else {
    int index = static_cast<int>(anchorPointsList.size()) - 2;
    // Raised before the erase, so listeners can still read the anchor at `index`. They must not
    // change the list, because the same index is erased right after.
    removeAnchorPointAction(index);
    anchorPointsList.erase(anchorPointsList.begin() + index);
  }
  Regenerate();
}

void GUIBezierPath::cleanAllAnchorPoints() {
  anchorPointsList.clear();
  cleanAllAnchotPointAction();
  Regenerate();
}

void GUIBezierPath::Regenerate() {
  // The bi-points come first because the control pairs are computed from them. Both lists are
  // refreshed even when there is no line to draw.
  anchorBiPoints = GUIBezierPathTool::BiPoints(anchorPointsList);
  controlPointsVectors = GUIBezierPathTool::ControlPoints(anchorPointsList, anchorBiPoints, kCtrlPointToLine,
                                                          kCtrlPointToNearPoint);
  if (!lineRenderer) return;
  lineRenderer->sortingOrder = layerOrder;
  // Dropping all positions keeps a shortened path from showing its old tail, and leaves nothing
  // drawn below two anchors.
  lineRenderer->SetPositionCount(0);
  if (anchorPointsList.size() < 2) return;
  for (size_t i = 0; i + 1 < anchorPointsList.size(); ++i) {
    const auto& [c0, c1] = controlPointsVectors[i];
    for (int j = 1; j <= SEGMENT_COUNT; ++j) {
      // Positions run on across segments: i = 1, j = 1 gives count 31 and writes index 30. Three
      // anchors make 60 positions.
      int count = j + static_cast<int>(i) * SEGMENT_COUNT;
      lineRenderer->SetPositionCount(count);
      float t = static_cast<float>(j) / SEGMENT_COUNT;
      lineRenderer->SetPosition(count - 1, GUIBezierPathTool::CalculateCubicBezierPoint(
                                               t, anchorPointsList[i], c0, c1, anchorPointsList[i + 1]));
    }
  }
}

}  // namespace tavlo
