// Smooth paths: point counts, end points, the formulas and the drawn path's anchor editing.
#include "uikit/GUIBezierPathTool.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/LineRenderer.h"
#include "uikit/GUIBezierPath.h"

namespace tavlo {
namespace {

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(GUIBezierPathTool, PathPointCountsAndEnds) {
  EXPECT_TRUE(GUIBezierPathTool::bezierPathForPoints({}, 5).empty());
  EXPECT_TRUE(GUIBezierPathTool::bezierPathForPoints({{1, 2, 0}}, 5).empty());

  // Two anchors: the controls sit on the anchors, so the curve stays on the segment.
  auto two = GUIBezierPathTool::bezierPathForPoints({{0, 0, 0}, {100, 50, 0}}, 6);
  ASSERT_EQ(two.size(), 6u);
  ExpectNear(two.back(), {100, 50, 0}, "ends on the second point");
  for (const Vector3& p : two) EXPECT_NEAR(p.y, p.x * 0.5f, 1e-3f);
  EXPECT_GT(two.front().x, 0) << "the first anchor itself is not emitted";

  auto three = GUIBezierPathTool::bezierPathForPoints({{0, 0, 0}, {50, 80, 0}, {100, 0, 0}}, 5);
  ASSERT_EQ(three.size(), 10u);
  ExpectNear(three[4], {50, 80, 0}, "passes through the middle anchor");
  ExpectNear(three.back(), {100, 0, 0}, "ends on the last anchor");

  // Repeated anchors must not turn the path into NaN.
  for (const Vector3& p : GUIBezierPathTool::bezierPathForPoints({{5, 5, 0}, {5, 5, 0}, {5, 5, 0}}, 4))
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
}

TEST(GUIBezierPathTool, QuadraticAndCubicFormulas) {
  Vector3 a{0, 0, 0}, c{50, 100, 0}, b{100, 0, 0};
  ExpectNear(GUIBezierPathTool::CalculateQuadraticBezierPoint(0.5f, a, c, b), {50, 50, 0},
             "quadratic middle");
  ExpectNear(GUIBezierPathTool::CalculateCubicBezierPoint(0.5f, a, {0, 100, 0}, {100, 100, 0}, b),
             {50, 75, 0}, "cubic middle");
  auto q = GUIBezierPathTool::bezierPathForTwoPointWithControlPoint(a, b, c, 4);
  ASSERT_EQ(q.size(), 4u);
  ExpectNear(q[1], {50, 50, 0}, "t = 0.5");
  ExpectNear(q.back(), b, "ends at pointB");
}

TEST(GUIBezierPath, AnchorEditingRedrawsTheLine) {
  HeadlessEngine h;
  GUIBezierPath* path = SceneObject::Create("Path")->AddComponent<GUIBezierPath>();
  ASSERT_EQ(GUIBezierPath::Instance, path);
  LineRenderer* line = path->lineRenderer;
  ASSERT_TRUE(line);
  std::vector<int> removed;
  int cleared = 0;
  auto s1 = path->removeAnchorPointAction.Subscribe([&](int i) { removed.push_back(i); });
  auto s2 = path->cleanAllAnchotPointAction.Subscribe([&] { ++cleared; });

  path->addAnchorPoint({0, 0, 0}, false);
  EXPECT_EQ(line->positionCount(), 0) << "one anchor draws nothing";
  path->addAnchorPoint({100, 0, 0}, true);
  path->addAnchorPoint({50, 50, 0}, false);  // not from the pointer: goes before the end
  ASSERT_EQ(path->anchorPointsList.size(), 3u);
  EXPECT_EQ(path->anchorPointsList[1], Vector3(50, 50, 0));
  EXPECT_EQ(line->positionCount(), 2 * GUIBezierPath::SEGMENT_COUNT);
  ExpectNear(line->GetPosition(line->positionCount() - 1), {100, 0, 0}, "the line ends on the last anchor");

  path->updateLastAnchorPoint({120, 10, 0});
  ExpectNear(line->GetPosition(line->positionCount() - 1), {120, 10, 0}, "moved end");

  path->removeAnchorPoint(false);
  EXPECT_EQ(removed, std::vector<int>{1});
  EXPECT_EQ(path->anchorPointsList.back(), Vector3(120, 10, 0)) << "the anchor before the last went";
  path->removeAnchorPoint(true);
  EXPECT_EQ(path->anchorPointsList.size(), 1u);
  EXPECT_EQ(line->positionCount(), 0);
  path->removeAnchorPoint(false);
  path->removeAnchorPoint(false);  // empty: nothing happens
  EXPECT_TRUE(path->anchorPointsList.empty());
  EXPECT_EQ(removed.size(), 1u);

  path->addAnchorPoint({0, 0, 0}, true);
  path->addAnchorPoint({10, 0, 0}, true);
  path->cleanAllAnchorPoints();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
}  // namespace tavlo
