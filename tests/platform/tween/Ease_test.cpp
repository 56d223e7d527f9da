// Checks the easing curves against known values and their mirror relations, and ease-name parsing.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

// Checks Evaluate from three sides: fixed points worked out by hand, end points and clamping over
// the enum range, and symmetry between the In, Out and InOut forms of a family. Back curves have
// no row in the mirror table, so their overshoot is measured by sampling instead. Name parsing is
// tested as a round trip through EaseName, then with bad input. Evaluate and the parsers are
// called directly, so no engine or frame loop is needed.
TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutSine, 1.f / 3, 0.5f},     {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InCirc, 0.6f, 0.2f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by its integer values, so it relies on them running without gaps from 0 to
  // InOutBounce. An ease added after InOutBounce would be skipped here and in ParsesNames until
  // both bounds move.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-3f) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1.f), 1.f, 1e-3f) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 2.f), 1.f, 1e-3f) << EaseName(e) << " clamps its input";
  }
}

// Out is In mirrored, and InOut is In squeezed into the first half: catches swapped or mistyped formulas.
TEST(Ease, InOutAndOutAreMirrorsOfIn) {
  struct Family {
    Ease in, out, inOut;
  };
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
  };
  for (const Family& f : families) {
    // Samples 0.05, 0.15 and so on up to about 0.95. The end points are left out because the
    // previous test covers them.
    for (float t = 0.05f; t < 1.f; t += 0.1f) {
      EXPECT_NEAR(Evaluate(f.out, t), 1.f - Evaluate(f.in, 1.f - t), 1e-4f) << EaseName(f.out) << " at " << t;
      if (f.in != Ease::InElastic) {  // InOutElastic uses its own, longer period
        // For InQuad at t = 0.5 both sides are 0.125: InOutQuad(0.25) = 2 * 0.0625, and
        // InQuad(0.5) / 2 = 0.25 / 2.
        EXPECT_NEAR(Evaluate(f.inOut, t / 2), Evaluate(f.in, t) / 2, 1e-4f)
            << EaseName(f.inOut) << " at " << t;
      }
    }
  }
}

TEST(Ease, BackAndElasticOvershoot) {
  float maxOutBack = 0, minInBack = 0, maxOutElastic = 0;
  for (float t = 0; t <= 1.f; t += 0.01f) {
    maxOutBack = std::max(maxOutBack, Evaluate(Ease::OutBack, t));
    minInBack = std::min(minInBack, Evaluate(Ease::InBack, t));
    maxOutElastic = std::max(maxOutElastic, Evaluate(Ease::OutElastic, t));
  }
  EXPECT_NEAR(maxOutBack, 1.1f, 0.01f);  // the classic 10 % overshoot of s = 1.70158
  EXPECT_NEAR(minInBack, -0.1f, 0.01f);
  EXPECT_GT(maxOutElastic, 1.2f);
  // A bigger overshoot goes further.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.6f, 3.f, 0.f), Evaluate(Ease::OutBack, 0.6f));
}

TEST(Ease, ParsesNames) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i), parsed = Ease::Linear;
    ASSERT_TRUE(TryParseEase(EaseName(e), parsed)) << EaseName(e);
    EXPECT_EQ(parsed, e);
  }
  // Preset to a value other than the expected one, so the check proves that the parser wrote its
  // result, and that case is ignored.
  Ease parsed = Ease::InSine;
  EXPECT_TRUE(TryParseEase("outback", parsed));
  EXPECT_EQ(parsed, Ease::OutBack);

  // A failed parse must leave the output argument as it was.
  parsed = Ease::InSine;
  EXPECT_FALSE(TryParseEase("OutBackk", parsed));
  EXPECT_FALSE(TryParseEase("", parsed));
  EXPECT_EQ(parsed, Ease::InSine);

  LogCapture log;
  EXPECT_EQ(ParseEase("Wobble", Ease::OutQuad), Ease::OutQuad);
  EXPECT_TRUE(log.Contains("Wobble", LogLevel::Warning));
}

}  // namespace
}  // namespace tavlo
