// Checks that shortcuts write the right fields, that shakes and punches come back, and paths pass their
// waypoints.
#include "platform/tween/Shortcuts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"

namespace tavlo {
namespace {

using ShortcutsTest = testing::TweenFixture;

// The parent is shifted and turned so that local and world values differ; a shortcut that wrote
// the wrong space would miss the expected numbers.
TEST_F(ShortcutsTest, EachShortcutWritesItsField) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->rectTransform()->anchoredPosition = {100, 0};
  parent->rectTransform()->localEulerAngles.z = 30;
  obj->SetParent(parent, false);
  // Taken before the anchored position moves to y = 40, so the later DOMove target is an offset
  // from this older position, not from where the object stands by then.
  Vector3 worldBefore = rt->position();

  DOAnchorPosY(rt, 40.f, 0.5f);
  DOSizeDelta(rt, {10, 20}, 0.5f);
  DOScale(rt, 1.5f, 0.5f);
  DOLocalRotate(rt, {0, 0, 45}, 0.5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 40);
  EXPECT_EQ(rt->sizeDelta, Vector2(10, 20));
  EXPECT_EQ(rt->localScale, Vector3(1.5f, 1.5f, 1.5f));
  EXPECT_FLOAT_EQ(rt->localEulerAngles.z, 45);

  DORotate(rt, {0, 0, 90}, 0.5f);  // a world angle: the parent already turns 30
  DOMove(rt, worldBefore + Vector3(5, 5), 0.5f);
  Run(0.5);
  // World 90 less the parent's 30 leaves 60 in local terms.
  EXPECT_NEAR(rt->localEulerAngles.z, 60, 1e-3);
  EXPECT_NEAR(rt->position().x, worldBefore.x + 5, 1e-3);
  EXPECT_NEAR(rt->position().y, worldBefore.y + 5, 1e-3);
}

TEST_F(ShortcutsTest, RotationTakesTheShortWayUnlessAskedNotTo) {
  rt->localEulerAngles.z = 350;
  DOLocalRotate(rt, {0, 0, 10}, 1.f)->SetEase(Ease::Linear);
  Run(0.5);
  // From 350 to 10 the short way is +20, so half way is 360. The fmod accepts 0 and 360 alike.
  EXPECT_NEAR(std::fmod(rt->localEulerAngles.z + 360.f, 360.f), 0.f, 1e-3);
  // Stops the half-finished rotation, which would otherwise keep writing the same angle as the
  // next one.
  DOKill(rt);

  rt->localEulerAngles.z = 0;
  DOLocalRotate(rt, {0, 0, 720}, 1.f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(rt->localEulerAngles.z, 360.f, 1e-3);
}

TEST_F(ShortcutsTest, EachRotateModeEndsWhereItSays) {
  struct Case {
    RotateMode mode;
    float expected;
    const char* what;
  };
  const Case cases[] = {
      {RotateMode::Fast, 0.f, "30 to 360: back 30 the short way"},
      {RotateMode::FastBeyond360, 360.f, "the full 330"},
      {RotateMode::LocalAxisAdd, 390.f, "360 more than it had"},
      {RotateMode::WorldAxisAdd, 390.f, "360 more than it had"},
  };
  for (const Case& c : cases) {
    rt->localEulerAngles.z = 30;
    DOLocalRotate(rt, {0, 0, 360}, 1.f, c.mode)->SetEase(Ease::Linear);
    Run(0.5);
    // Halfway is the mean of start and end, which shows the direction taken: 15 for Fast, 195 for
    // FastBeyond360 and 210 for the two Add modes. The angle is compared unwrapped, so 390 is not
    // the same as 30.
    EXPECT_NEAR(rt->localEulerAngles.z, (30.f + c.expected) / 2, 1e-3) << c.what << ", half way";
    Run(0.5);
    EXPECT_NEAR(rt->localEulerAngles.z, c.expected, 1e-3) << c.what;
  }
}

TEST_F(ShortcutsTest, ShakeMovesAndReturnsToItsStart) {
  rt->anchoredPosition = {200, 300};
  DOShakePosition(rt, 0.5f, 30.f);
  float furthest = 0;
  // 32 frames of 1/64 s are exactly the 0.5 s duration, so the last step must restore the start
  // position exactly.
  for (int i = 0; i < 32; ++i) {
    engine.Step(1.0 / 64);
    furthest = std::max(furthest, Vector2::Distance(rt->anchoredPosition, {200, 300}));
  }
  EXPECT_GT(furthest, 5.f);
  // The strength limits each axis, so the furthest corner lies at 30 * sqrt(2), about 42.4.
  EXPECT_LE(furthest, 30.f * std::sqrt(2.f) + 1e-3f);
  EXPECT_EQ(rt->anchoredPosition, Vector2(200, 300));
}

TEST_F(ShortcutsTest, PunchScaleEndsAtTheOriginalScale) {
  rt->localScale = {2, 2, 1};
  DOPunchScale(rt, {0.5f, 0.5f, 0}, 0.5f, 6, 0.5f);
  float largest = 0;
  for (int i = 0; i < 32; ++i) {
    engine.Step(1.0 / 64);
    largest = std::max(largest, rt->localScale.x);
  }
  // The start scale is 2 and the punch 0.5, so passing 2.2 shows a real swing rather than rounding
  // noise.
  EXPECT_GT(largest, 2.2f);
  EXPECT_EQ(rt->localScale, Vector3(2, 2, 1));
}

TEST_F(ShortcutsTest, PathPassesItsWaypoints) {
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    // The path starts from the current position, which is not among the waypoints, so it has to be
    // reset for each type.
    rt->SetPosition({0, 0});
    DOPath(rt, {{100, 0}, {100, 100}}, 2.f, type)->SetEase(Ease::Linear);
    Run(1.0);  // half the length: the first waypoint
    EXPECT_NEAR(rt->position().x, 100, 1e-2) << static_cast<int>(type);
    EXPECT_NEAR(rt->position().y, 0, 1e-2) << static_cast<int>(type);
    Run(1.0);
    EXPECT_NEAR(rt->position().x, 100, 1e-2) << static_cast<int>(type);
    EXPECT_NEAR(rt->position().y, 100, 1e-2) << static_cast<int>(type);
  }
  rt->SetPosition({0, 0});
  DOPath(rt, {{100, 0}, {100, 100}}, 2.f)->SetEase(Ease::Linear);
  // The path is 200 long over 2 s: 0.5 s covers 50 along the first leg, and 1.5 s covers 150,
  // which is 50 up the second.
  Run(0.5);
  EXPECT_NEAR(rt->position().x, 50, 1e-2) << "a linear path moves at constant speed";
  Run(1.0);
  EXPECT_NEAR(rt->position().y, 50, 1e-2);
}

}  // namespace
}  // namespace tavlo
