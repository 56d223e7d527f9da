// The aspect-ratio fitter: each mode's rectangle inside a 400 × 200 parent, and the ratios it leaves alone.
#include "platform/ui/AspectRatioFitter.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/schedule/Engine.h"
#include "platform/ui/UiFixtures.h"

namespace tavlo {
namespace {

using Mode = AspectRatioFitter::AspectMode;
using testing::Box;

// A box at `r` (in its parent, from the lower-left corner) with its pivot at its centre.
SceneObject* CentredBox(const char* name, SceneObject* parent, Rect r) {
  SceneObject* o = Box(name, parent, r);
  o->rectTransform()->pivot = {0.5f, 0.5f};
  // anchoredPosition places the pivot, so it has to move by half the size along with it: {10, 20,
  // 100, 50} gives (60, 45). Left at (10, 20), the box would sit half its size too far to the
  // lower left.
  o->rectTransform()->anchoredPosition = {r.x + r.width / 2, r.y + r.height / 2};
  return o;
}

struct FitterCase {
  const char* name;
  Mode mode;
  float aspectRatio;
  Rect expected;  // world rectangle; the parent's lower-left corner is at (0, 0)
};

// The ratio is width over height. The two modes that derive one side from the other resize about
// the pivot at (60, 45): width 100 at ratio 0.5 gives height 200, so y = 45 - 100 = -55. The two
// parent modes centre the result in the parent instead: enveloping at ratio 4 keeps the height of
// 200, makes the width 800 and puts x at (400 - 800) / 2 = -200.
TEST(AspectRatioFitter, SizesItsElementForEachMode) {
  // The element starts as a 100 × 50 box at (10, 20), its pivot at its centre.
  const FitterCase cases[] = {
      {"none leaves it", Mode::None, 2, {10, 20, 100, 50}},
      {"the width sets the height", Mode::WidthControlsHeight, 0.5f, {10, -55, 100, 200}},
      {"the height sets the width", Mode::HeightControlsWidth, 4, {-40, 20, 200, 50}},
      {"fits a square inside the wide parent", Mode::FitInParent, 1, {100, 0, 200, 200}},
      {"fits a tall shape by the height", Mode::FitInParent, 0.5f, {150, 0, 100, 200}},
      {"fits a wide shape by the width", Mode::FitInParent, 4, {0, 50, 400, 100}},
      {"a square covers the wide parent", Mode::EnvelopeParent, 1, {0, -100, 400, 400}},
      {"a wide shape covers it by the height", Mode::EnvelopeParent, 4, {-200, 0, 800, 200}},
      {"a ratio of 0 leaves it", Mode::FitInParent, 0, {10, 20, 100, 50}},
      {"no ratio leaves it",
       Mode::EnvelopeParent,
       std::numeric_limits<float>::quiet_NaN(),
       {10, 20, 100, 50}},
  };
  for (const FitterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneObject* parent = Box("Parent", nullptr, {0, 0, 400, 200});
    // Built anew for each case, since a mode overwrites the size that the next case expects to
    // start from.
    SceneObject* element = CentredBox("Element", parent, {10, 20, 100, 50});
    auto* fitter = element->AddComponent<AspectRatioFitter>();
    fitter->aspectMode = c.mode;
    fitter->aspectRatio = c.aspectRatio;
    // The fitter is never called directly; the step has to apply the mode before the rectangle is
    // read.
    engine.Step(1.0 / 60);
    const Rect r = element->rectTransform()->worldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3);
  }
}

TEST(AspectRatioFitter, FollowsItsParentEveryFrame) {
  Engine engine;
  SceneObject* parent = Box("Parent", nullptr, {0, 0, 400, 200});
  SceneObject* element = CentredBox("Element", parent, {0, 0, 10, 10});
  auto* fitter = element->AddComponent<AspectRatioFitter>();
  fitter->aspectMode = Mode::FitInParent;
  fitter->aspectRatio = 1;
  engine.Step(1.0 / 60);
  // Nothing on the fitter changes here, so the second step must pick up the new parent size by
  // itself. The parent is now taller than wide, so the width limits the square: 100 × 100, with y
  // = (300 - 100) / 2 = 100.
  parent->rectTransform()->sizeDelta = {100, 300};
  engine.Step(1.0 / 60);
  const Rect r = element->rectTransform()->worldRect();
  EXPECT_NEAR(r.width, 100, 1e-3);
  EXPECT_NEAR(r.height, 100, 1e-3);
  EXPECT_NEAR(r.y, 100, 1e-3) << "centred in the parent";
}

}  // namespace
}  // namespace tavlo
