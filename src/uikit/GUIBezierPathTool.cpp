// The smooth-path construction: bi-points at the anchors, control pairs per segment, cubic samples.
#include "uikit/GUIBezierPathTool.h"

namespace tavlo {

// Builds smooth curves through points and samples them. BiPoints derives a helper point for each
// anchor from its two neighbours, ControlPoints turns these into a control pair per segment, and
// bezierPathForPoints samples each segment with the cubic formula. That last method also stores
// its construction in static members, so each call replaces the previous one's and calls must not
// overlap between threads.
std::vector<Vector3> GUIBezierPathTool::BiPoints(const std::vector<Vector3>& anchors) {
  const size_t n = anchors.size();
  std::vector<Vector3> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // Neighbours wrap round: with four anchors, anchor 0 uses 1 and 3. Adding n before subtracting
    // keeps the unsigned index from going below zero. The wrapped bi-points of the two end anchors
    // do not reach the curve, as ControlPoints replaces the controls made from them.
    Vector3 a = anchors[i], b = anchors[(i + 1) % n], c = anchors[(i + n - 1) % n];
    Vector3 mAB = a + (b - a) * 0.5f;
    Vector3 mAC = a + (c - a) * 0.5f;
    float ab = (b - a).magnitude(), ac = (c - a).magnitude();
    // Coinciding neighbours would divide zero by zero; the midpoint of AB is the natural answer.
    float r = ab + ac > 0 ? Mathf::Clamp01(ab / (ab + ac)) : 0.f;
    // Splits the line between the two midpoints in the ratio of the distances: ab = 1 and ac = 3
    // give r = 0.25, a quarter of the way from mAB to mAC.
    out.push_back(mAB + (mAC - mAB) * r);
  }
  return out;
}

std::vector<std::pair<Vector3, Vector3>> GUIBezierPathTool::ControlPoints(const std::vector<Vector3>& anchors,
                                                                          const std::vector<Vector3>& bi,
                                                                          float k1, float nearPoint) {
  std::vector<std::pair<Vector3, Vector3>> out;
  // Also protects the subtraction below, which would wrap to a huge count for an empty list.
  if (anchors.size() < 2) return out;
  const float k2 = Mathf::Clamp01(nearPoint);
  const size_t segments = anchors.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    Vector3 p = anchors[i], q = anchors[i + 1], m = p + (q - p) * 0.5f;
    // With both factors at 1 this is p + (m - bi). For anchors (0,0), (2,0), (2,2) the middle
    // bi-point is (1.5,0.5), so the controls around (2,0) are (1.5,-0.5) and (2.5,0.5): in line
    // with the anchor, which is why the curve passes it without a kink.
    Vector3 c0 = (p - bi[i]) * k1 + bi[i] + (m - bi[i]) * k2;
    Vector3 c1 = (q - bi[i + 1]) * k1 + bi[i + 1] + (m - bi[i + 1]) * k2;
    // The path's ends have no neighbour to bend towards, so the outer controls sit on the anchors.
    // With two anchors both tests hold and the segment is straight.
    if (i == 0) c0 = p;
    if (i == segments - 1) c1 = q;
    out.emplace_back(c0, c1);
  }
  return out;
}

std::vector<Vector3> GUIBezierPathTool::bezierPathForPoints(const std::vector<Vector3>& points,
                                                            int segmentCnt) {
  anchorPointsList = points;
  anchorBiPoints = BiPoints(points);
  controlPointsVectors = ControlPoints(points, anchorBiPoints, kCtrlPointToLine, kCtrlPointToNearPoint);
  std::vector<Vector3> out;
  if (points.size() < 2 || segmentCnt <= 0) return out;
  out.reserve((points.size() - 1) * static_cast<size_t>(segmentCnt));
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const auto& [c0, c1] = controlPointsVectors[i];
    // Starts at 1 because t = 0 would repeat the point that ended the span before.
    for (int j = 1; j <= segmentCnt; ++j) {
      float t = static_cast<float>(j) / static_cast<float>(segmentCnt);
      out.push_back(CalculateCubicBezierPoint(t, points[i], c0, c1, points[i + 1]));
    }
  }
  return out;
}

std::vector<Vector3> GUIBezierPathTool::bezierPathForTwoPointWithControlPoint(Vector3 pointA, Vector3 pointB,
                                                                              Vector3 control,
                                                                              int segmentCnt) {
  std::vector<Vector3> out;
  for (int j = 1; j <= segmentCnt; ++j)
    out.push_back(CalculateQuadraticBezierPoint(static_cast<float>(j) / static_cast<float>(segmentCnt),
                                                pointA, control, pointB));
  return out;
}

Vector3 GUIBezierPathTool::CalculateQuadraticBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
  // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

Vector3 GUIBezierPathTool::CalculateCubicBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2,
                                                     Vector3 p3) {
  // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125; t = 0 gives exactly p0 and t = 1
  // exactly p3.
  float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace tavlo
