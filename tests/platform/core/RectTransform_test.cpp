// World rectangles from anchors, pivot, size, scale and rotation.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

// Checks how anchors, pivot, size, scale and rotation turn into rectangles and points in the
// world. A table of placements feeds one parameterised test, which builds a parent and a child and
// compares the child's worldRect with the expected one. The fixture tests after it cover scaling,
// turning, and setters that must read back what was set. Both fixtures own an Engine that lives as
// long as the objects in a test are used; the last test needs only the static Screen state.
struct PlacementCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // world rectangle inside a 1000 × 500 parent whose lower-left corner is at (100, 200)
};

class RectPlacement : public ::testing::TestWithParam<PlacementCase> {
 protected:
  Engine engine;
};

TEST_P(RectPlacement, WorldRectFollowsAnchorsAndPivot) {
  const PlacementCase& c = GetParam();
  SceneObject* parent = SceneObject::Create("parent");
  RectTransform* pr = parent->rectTransform();
  // With anchors and pivot all at zero, the anchored position is the parent's lower-left corner,
  // so every expected rectangle is shifted by (100, 200).
  pr->anchorMin = pr->anchorMax = {0, 0};
  pr->pivot = {0, 0};
  pr->anchoredPosition = {100, 200};
  pr->sizeDelta = {1000, 500};
  RectTransform* rt = SceneObject::Create("child", parent)->rectTransform();
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  rt->anchoredPosition = c.anchoredPosition;
  rt->sizeDelta = c.sizeDelta;
  Rect r = rt->worldRect();
  EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.name;
  EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.name;
  EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.name;
  EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.name;
}

// Centred: the anchor lies at 100 + 0.5 × 1000 = 600 and 200 + 0.5 × 500 = 450; taking off half of
// 100 × 50 gives the corner (550, 425). With stretched anchors sizeDelta is added to the parent's
// size: 1000 - 40 = 960 and 500 - 20 = 480, and the middle pivot splits the difference into
// margins of 20 and 10, hence (120, 210).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectPlacement,
    ::testing::Values(
        PlacementCase{
            "centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {550, 425, 100, 50}},
        PlacementCase{"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 220, 100, 50}},
        PlacementCase{"top-right anchor, top-right pivot",
                      {1, 1},
                      {1, 1},
                      {1, 1},
                      {-5, -5},
                      {100, 50},
                      {995, 645, 100, 50}},
        PlacementCase{
            "stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 210, 960, 480}},
        PlacementCase{"horizontal stretch along the top",
                      {0, 1},
                      {1, 1},
                      {0.5f, 1},
                      {0, 0},
                      {0, 80},
                      {100, 620, 1000, 80}},
        PlacementCase{"pivot offset moves the rect",
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0, 1},
                      {0, 0},
                      {100, 50},
                      {600, 400, 100, 50}}),
    [](const ::testing::TestParamInfo<PlacementCase>& tested) {
      // Test names may hold only letters, digits and underscores, so "bottom-left pivot" becomes
      // "bottom_left_pivot". Names must still differ after this. The cast is needed because
      // isalnum is undefined for negative char values.
      std::string name = tested.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

class RectTransformTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(RectTransformTest, RootFillsTheCanvasAndScaleAndRotationApplyAroundThePivot) {
  RectTransform* root = SceneObject::Create("canvas")->rectTransform();
  root->Stretch();
  Rect canvas = root->worldRect();
  EXPECT_EQ(canvas, (Rect{0, 0, Screen::canvasSize().x, Screen::canvasSize().y}));

  RectTransform* child = SceneObject::Create("box", root->gameObject)->rectTransform();
  child->sizeDelta = {200, 100};
  // Scale does not change sizeDelta but doubles the world width from 200 to 400, and the centre
  // stays where it was.
  child->localScale = {2, 2, 1};
  Rect scaled = child->worldRect();
  EXPECT_NEAR(scaled.width, 400, 1e-3);
  EXPECT_NEAR(scaled.center().x, canvas.center().x, 1e-3);

  child->localScale = {1, 1, 1};
  // A quarter turn swaps the sides, 200 × 100 becoming 100 × 200. A point 90 above the centre is
  // then within the half height of 100, while one 90 to the right is beyond the half width of 50.
  child->localEulerAngles.z = 90;
  Rect turned = child->worldRect();
  EXPECT_NEAR(turned.width, 100, 1e-3);
  EXPECT_NEAR(turned.height, 200, 1e-3);
  EXPECT_TRUE(child->ContainsWorldPoint(canvas.center() + Vector2{0, 90}));
  EXPECT_FALSE(child->ContainsWorldPoint(canvas.center() + Vector2{90, 0}));
}

TEST_F(RectTransformTest, OffsetsAndPositionsRoundTrip) {
  RectTransform* parent = SceneObject::Create("p")->rectTransform();
  parent->sizeDelta = {400, 400};
  RectTransform* rt = SceneObject::Create("c", parent->gameObject)->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  // Offsets are measured from the matching anchor corner, so the size is 400 - 10 - 30 = 360 by
  // 400 - 20 - 40 = 340.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
  EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
  EXPECT_NEAR(rt->rect().width, 360, 1e-3);
  EXPECT_NEAR(rt->rect().height, 340, 1e-3);

  Vector3 target{123, 456, 0};
  rt->SetPosition(target);
  EXPECT_NEAR(rt->position().x, 123, 1e-3);
  EXPECT_NEAR(rt->position().y, 456, 1e-3);
  // SetPosition places the pivot, which is the origin of local space, so the same world point maps
  // back to zero.
  Vector2 local = rt->InverseTransformPoint({123, 456});
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
}

TEST(Screen, CanvasKeepsTheReferenceWidthOnTallerWindows) {
  Screen::width = 540;
  Screen::height = 1170;
  Vector2 canvas = Screen::canvasSize();
  // The width of 540 is scaled by 2 to reach 1080, and the same factor turns 1170 into 2340.
  EXPECT_NEAR(canvas.x, 1080, 1e-3);
  EXPECT_NEAR(canvas.y, 2340, 1e-3);
  Vector2 p = Screen::PixelToCanvas({0, 0});
  EXPECT_NEAR(p.y, 2340, 1e-3) << "pixel rows grow downwards, canvas y upwards";
  // The size is static, so it would otherwise carry over into later tests.
  Screen::Reset();
}

}  // namespace
}  // namespace tavlo
