// Smooth paths through points (coins and letters fly along them) and the Bezier point formulas.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace tavlo {

class GUIBezierPathTool {
 public:
  static inline float kCtrlPointToLine = 1.0f;
  static inline float kCtrlPointToNearPoint = 1.0f;
  // The last construction's anchors, bi-points (one per anchor) and control pairs (one per segment).
  static inline std::vector<Vector3> anchorPointsList;
  static inline std::vector<Vector3> anchorBiPoints;
  static inline std::vector<std::pair<Vector3, Vector3>> controlPointsVectors;

  // segmentCnt points per span between consecutive anchors; the first anchor itself is not emitted,
  // the last one is the last point. Fewer than two anchors (or no segments) give no points.
  static std::vector<Vector3> bezierPathForPoints(const std::vector<Vector3>& points, int segmentCnt);
  // segmentCnt points of the quadratic curve from pointA to pointB bent by control, ending at pointB.
  static std::vector<Vector3> bezierPathForTwoPointWithControlPoint(Vector3 pointA, Vector3 pointB,
                                                                    Vector3 control, int segmentCnt);
  static Vector3 CalculateQuadraticBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2);
  static Vector3 CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3);

  // The construction both the tool and the drawn path use.
  static std::vector<Vector3> BiPoints(const std::vector<Vector3>& anchors);
  static std::vector<std::pair<Vector3, Vector3>> ControlPoints(const std::vector<Vector3>& anchors,
                                                                const std::vector<Vector3>& biPoints,
                                                                float ctrlPointToLine,
                                                                float ctrlPointToNearPoint);
};

}  // namespace tavlo
