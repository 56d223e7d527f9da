// Drawn curves: values between and beyond their keys in both tangent modes, and a tween eased by one.
#include "platform/tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/tween/Shortcuts.h"

namespace tavlo {
namespace {

TEST(AnimationCurve, ValuesBetweenAndBeyondTheKeys) {
  const AnimationCurve linear({{0, 0}, {1, 2}, {2, 0}}, TangentMode::Linear);
  const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // An inner key of a smooth curve takes the slope between its neighbours (here 1 per second).
  const AnimationCurve rising({{0, 0}, {1, 1}, {2, 2}}, TangentMode::Smooth);
  struct Case {
    const AnimationCurve* curve;
    float time, expected;
    const char* what;
  };
  const Case cases[] = {
      {&linear, 0.5f, 1.f, "linear, first piece"},
      {&linear, 1.5f, 1.f, "linear, second piece"},
      {&linear, 1.f, 2.f, "on a key"},
      {&linear, -3.f, 0.f, "before the first key: the first value"},
      {&linear, 9.f, 0.f, "after the last key: the last value"},
      {&smooth, 0.25f, 0.15625f, "flat ends: 3s^2 - 2s^3"},
      {&smooth, 0.5f, 0.5f, "flat ends, half way"},
      {&rising, 1.5f, 1.625f, "inner slope 1, flat far end"},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, KeysAreSortedAndAnEmptyCurveIsZero) {
  const AnimationCurve shuffled({{1, 10, 0, 0}, {0, 0, 0, 0}}, TangentMode::Linear);
  ASSERT_EQ(shuffled.length(), 2);
  EXPECT_EQ(shuffled.keys().front().time, 0.f);
  EXPECT_NEAR(shuffled.Evaluate(0.5f), 5.f, 1e-5f);
  // The same time twice: the later key wins past it, nothing divides by zero.
  const AnimationCurve step({{0, 0}, {1, 0}, {1, 5}, {2, 5}}, TangentMode::Linear);
  EXPECT_NEAR(step.Evaluate(1.5f), 5.f, 1e-5f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
  // Progress is read over the curve's own span, wherever its keys sit in time.
  const AnimationCurve late = AnimationCurve::Linear(2, 0, 4, 1);
  EXPECT_NEAR(late.EvaluateProgress(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(late.EvaluateProgress(2.f), 1.f, 1e-5f);
}

using CurveEaseTest = testing::TweenFixture;

TEST_F(CurveEaseTest, ATweenFollowsItsCurve) {
  // Out to the end value and back again: the tween finishes where it began.
  const AnimationCurve there({{0, 0}, {0.5f, 1}, {1, 0}}, TangentMode::Linear);
  DOAnchorPosX(rt, 100.f, 1.f)->SetEase(there);
  Run(0.25);
  EXPECT_NEAR(rt->anchoredPosition.x, 50.f, 1e-3f);
  Run(0.25);
  EXPECT_NEAR(rt->anchoredPosition.x, 100.f, 1e-3f);
  Run(0.5);
  EXPECT_NEAR(rt->anchoredPosition.x, 0.f, 1e-3f);

  // A curve without keys leaves the ease it had (OutQuad by default) instead of freezing the tween.
  rt->anchoredPosition = {0, 0};
  DOAnchorPosX(rt, 100.f, 1.f)->SetEase(AnimationCurve());
  Run(0.5);
  EXPECT_NEAR(rt->anchoredPosition.x, 75.f, 1e-3f);
}

}  // namespace
}  // namespace tavlo
