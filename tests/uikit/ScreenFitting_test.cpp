// Screen fitting: the ratios at the reference, a taller and a wider screen, each component's fit at its
// first frame, and the same fit again after the window changed shape.
#include "uikit/ScreenFitting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/UiFixtures.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo {
namespace {

using testing::Box;

// A window of w × h pixels for one test; the reference window and the kit's statics afterwards.
struct ScreenFixture {
  HeadlessEngine h;
  // Values kept by an earlier test are dropped before the new size is set, so nothing is fitted
  // with an old ratio.
  ScreenFixture(int w, int hgt) {
    ResetScreenFitting();
    Screen::SetSize(w, hgt);
  }
  // A destructor's body runs before its members are destroyed, so the engine h is still alive
  // during these resets.
  ~ScreenFixture() {
    Screen::Reset();
    ResetScreenFitting();
    SystemInfoAccess::Reset();
    Resources::Reset();
  }
};

// Each side is checked on its own, so a failure names the value that is off. The tolerance absorbs
// float rounding from anchors and scales.
void ExpectRect(const Rect& got, const Rect& want, float tolerance = 1e-2f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.width, want.width, tolerance);
  EXPECT_NEAR(got.height, want.height, tolerance);
}

constexpr int kTall[] = {1080, 2340};  // narrower than 9:16
constexpr int kWide[] = {768, 1024};   // a 3:4 tablet

TEST(ScaleControl, RatiosAndCanvasMatchAgainstTheReferenceCanvas) {
  // The ratio is height * 0.5625 / width, capped at 1. For 768x1024 that is 576 / 768 = 0.75; for
  // 1080x2340 it is 1.21875, which only the real ratio shows. The adRatio first takes the height
  // times 182 / 192, so 1920 counts as 1820, and is capped too.
  struct Case {
    int w, h;
    float ratio, real, adRatio, match;
  } cases[] = {
      {1080, 1920, 1, 1, 1820.f * 0.5625f / 1080.f, 0},  // the reference itself matches the width
      {1080, 2340, 1, 2340.f * 0.5625f / 1080.f, 1, 0},  // taller: capped, the real one above 1
      {768, 1024, 0.75f, 0.75f, 1024.f * 182 / 192 * 0.5625f / 768.f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ScreenFixture f(c.w, c.h);
    SceneObject::Create("Canvas")->AddComponent<CanvasMatch>();
    // No frame runs in this test, so the match must already be set by AddComponent: 0 follows the
    // width, 1 the height.
    EXPECT_EQ(Screen::matchWidthOrHeight, c.match) << "set when the component is created";
    EXPECT_FLOAT_EQ(ScaleControl::currentRatio(), c.ratio);
    EXPECT_FLOAT_EQ(ScaleControl::currentRatioReal(), c.real);
    EXPECT_FLOAT_EQ(ScaleControl::currentADRatio(), c.adRatio);
    // The kept value is static, so each row needs its own fixture to clear it.
    EXPECT_FLOAT_EQ(ScaleControl::cr, c.ratio) << "kept once computed";
  }
}

// The two fill views cover the whole canvas at their content's shape, centred, overhanging by exactly
// 2 units on the side that sets their size.
TEST(FillViews, CoverTallAndWideScreensAtTheContentsShape) {
  // On the tall window the canvas is 1080x2340, and the height decides: 2344 high at 9:16 gives a
  // width of 1318.5, enough to cover 1084. On the wide window the canvas is 1440x1920, and the
  // width decides: 1444 wide gives a height of about 2567, well over 1924.
  struct Case {
    const char* name;
    const int* screen;
    bool fillView;  // else AspectScaleRect
    bool widthSets;
  } cases[] = {
      {"sprite, tall screen", kTall, true, false},
      {"sprite, wide screen", kWide, true, true},
      {"own shape, tall screen", kTall, false, false},
      {"own shape, wide screen", kWide, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f(c.screen[0], c.screen[1]);
    SceneObject::Create("Canvas")->AddComponent<CanvasMatch>();
    Resources::RegisterSprite("bg/animals", Sprite{"bg/animals", 1080, 1920, nullptr});
    SceneObject* view = Box("View", nullptr, {10, 10, 500, 1000});
    // The box is 500x1000, and AspectScaleRect keeps that shape. With a sprite the picture's shape
    // counts instead, and the box's size plays no part.
    float aspect = 0.5f;
    if (c.fillView) {
      view->AddComponent<Image>()->SetSprite("bg/animals");
      view->AddComponent<AspectRatioFillView>();
      aspect = 1080.f / 1920.f;
    } else {
      view->AddComponent<AspectScaleRect>();
    }
    f.h.Step();
    const Vector2 canvas = Screen::canvasSize();
    const Rect r = view->rectTransform()->worldRect();
    EXPECT_NEAR(r.width / r.height, aspect, 1e-4);
    EXPECT_NEAR(r.center().x, canvas.x / 2, 1e-2);
    EXPECT_NEAR(r.center().y, canvas.y / 2, 1e-2);
    if (c.widthSets) {
      // Two units past both edges add 4 to the canvas size. The other side follows from the shape,
      // so it has only a lower bound.
      EXPECT_NEAR(r.width, canvas.x + 4, 1e-2);
      EXPECT_GE(r.height, canvas.y + 4);
    } else {
      EXPECT_NEAR(r.height, canvas.y + 4, 1e-2);
      EXPECT_GE(r.width, canvas.x + 4);
    }
  }
}

TEST(AspectScaleRect, LeavesAnElementWithoutSizeAlone) {
  ScreenFixture f(kWide[0], kWide[1]);
  // A height of 0 gives no usable width-to-height ratio, so the rectangle has to stay as it was.
  SceneObject* view = Box("View", nullptr, {10, 20, 300, 0});
  view->AddComponent<AspectScaleRect>();
  f.h.Step();
  ExpectRect(view->rectTransform()->worldRect(), {10, 20, 300, 0});
}

TEST(AspectRatioFillView, LeavesAnImageWithoutAKnownShapeAlone) {
  const std::function<void(Image&)> sprites[] = {
      [](Image&) {},                                // no sprite at all
      [](Image& i) { i.SetSprite("bg/animals"); },  // a headless placeholder: no size
  };
  for (const auto& setSprite : sprites) {
    // The fixture is rebuilt for each row, and its destructor resets Resources. The placeholder
    // case relies on that: a "bg/animals" registered by another test would have a size.
    ScreenFixture f(kWide[0], kWide[1]);
    SceneObject* view = Box("View", nullptr, {10, 20, 300, 400});
    setSprite(*view->AddComponent<Image>());
    view->AddComponent<AspectRatioFillView>();
    f.h.Step();
    ExpectRect(view->rectTransform()->worldRect(), {10, 20, 300, 400});
  }
}

TEST(ExpandView, StretchesOverTheParentAndSetsEdgeOffsets) {
  ScreenFixture f(1080, 1920);
  SceneObject* parent = Box("Parent", nullptr, {0, 0, 400, 200});
  SceneObject* view = Box("View", parent, {30, 30, 10, 10});
  view->AddComponent<ExpandView>();
  f.h.Step();
  // The view's own position and size are discarded: it takes the parent's 400x200 and reaches 1
  // unit past each edge.
  ExpectRect(view->rectTransform()->worldRect(), {-1, -1, 402, 202});
  ExpandView::SetRect(*view->rectTransform(), 10, 20, 30, 40);  // left, top, right, bottom
  // The y axis points up, so the bottom offset 40 becomes y. The size is what the offsets leave:
  // 400 - 10 - 30 = 360 wide and 200 - 20 - 40 = 140 high.
  ExpectRect(view->rectTransform()->worldRect(), {10, 40, 360, 140});
}

TEST(GUIAutoLayout, OneSideFollowsTheReferenceEveryFrame) {
  // The constrained side is the reference's same side * aspectRatio + constant: 300 * 0.5 + 10 =
  // 160 wide, or 200 * 0.5 + 10 = 110 high. At 400 units either becomes 210. The other side keeps
  // its 80 or 50.
  struct Case {
    GUIAutoLayout::Constraint constraint;
    Vector2 expected, afterReferenceGrew;
  } cases[] = {
      {GUIAutoLayout::Constraint::EqualWidth, {160, 50}, {210, 50}},
      {GUIAutoLayout::Constraint::EqualHeight, {80, 110}, {80, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraint));
    ScreenFixture f(1080, 1920);
    SceneObject* reference = Box("Reference", nullptr, {0, 0, 300, 200});
    SceneObject* element = Box("Element", nullptr, {0, 0, 80, 50});
    auto* layout = element->AddComponent<GUIAutoLayout>();
    layout->constraint = c.constraint;
    layout->ReferenceObject = reference->rectTransform();
    layout->aspectRatio = 0.5f;
    layout->constant = 10;
    f.h.Step();
    EXPECT_EQ(element->rectTransform()->rect().size(), c.expected);
    // The reference changes after the first fit, so a component that measured it only once would
    // fail the last check.
    reference->rectTransform()->sizeDelta = {400, 400};
    f.h.Step();
    EXPECT_EQ(element->rectTransform()->rect().size(), c.afterReferenceGrew);
  }
}

TEST(ScaleController, SetsTheScaleAndTheViewScalerScalesByItsWidth) {
  ScreenFixture f(1080, 1920);
  auto* scaled = SceneObject::Create("Scaled")->AddComponent<ScaleController>();
  scaled->Scale = {0.5f, 2, 1};
  SceneObject* view = Box("View", nullptr, {0, 0, 540, 100});
  view->rectTransform()->localScale = {2, 1, 3};
  auto* viewScaler = view->AddComponent<GUIViewScaler>();
  viewScaler->designedWidth = 1080;
  SceneObject* broken = Box("Broken", nullptr, {0, 0, 540, 100});
  broken->AddComponent<GUIViewScaler>()->designedWidth = 0;
  f.h.Step();
  EXPECT_EQ(scaled->transform()->localScale, Vector3(0.5f, 2, 1));
  // 540 / 1080 = 0.5. The factor multiplies the x and y scales the element already had, 2 and 1,
  // while z is set to 1 whatever it was.
  EXPECT_FLOAT_EQ(viewScaler->scaleFactor, 0.5f);
  EXPECT_EQ(view->rectTransform()->localScale, Vector3(1, 0.5f, 1));
  EXPECT_EQ(broken->rectTransform()->localScale, Vector3(1, 1, 1)) << "no width to divide by";
}

TEST(MaskScale, GrowsTheFirstMaskAndLiftsTheSecond) {
  // Both shapes enlarge the mask, by different rules: the wide window by 1080 over its width,
  // about 1.41, the tall one by its height over 1920, about 1.22.
  struct Case {
    const int* screen;
    float factor;
  } cases[] = {{kWide, 1080.f / 768.f}, {kTall, 2340.f / 1920.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen[0]);
    ScreenFixture f(c.screen[0], c.screen[1]);
    SceneObject* mask1 = Box("Mask1", nullptr, {0, 0, 500, 100});
    SceneObject* mask2 = Box("Mask2", nullptr, {0, 30, 500, 10});
    auto* mask = SceneObject::Create("Masks")->AddComponent<MaskScale>();
    mask->mask1 = mask1->rectTransform();
    mask->mask2 = mask2->rectTransform();
    f.h.Step();
    EXPECT_FLOAT_EQ(mask1->rectTransform()->rect().height, 100 * c.factor);
    // The second mask's starting y of 30 is replaced, not added to: it ends at the height the
    // first mask has grown to.
    EXPECT_FLOAT_EQ(mask2->rectTransform()->anchoredPosition.y, 100 * c.factor);
  }
}

struct Waterfalls {
  RectTransform* spray;
  RectTransform* fall;
  ParticleSystem* particles;
};

Waterfalls BuildWaterfalls() {
  // This box has a fixed size and does not follow the window, so the lifetime added on a wide
  // screen is the same 0.2 s in every test that uses it.
  SceneObject* canvas = Box("Canvas", nullptr, {0, 0, 1080, 1720});
  Waterfalls w{Box("Spray", canvas, {0, 0, 100, 200})->rectTransform(),
               Box("Fall", canvas, {0, 0, 100, 300})->rectTransform(), nullptr};
  // The particles sit on the fall's own object. The adjuster is given only the fall's transform
  // and has to reach them through it.
  w.particles = w.fall->gameObject->AddComponent<ParticleSystem>();
  w.particles->startLifetime = {2, 3};
  auto* adjust = Box("Adjust", canvas, {0, 0, 10, 10})->AddComponent<WaterFallAdjust>();
  // References are assigned after AddComponent, which works because the fit waits for the first
  // frame.
  adjust->sprayTrans = w.spray;
  adjust->waterfallTrans = {w.fall};
  adjust->waterfallCanvas = canvas->rectTransform();
  return w;
}

TEST(WaterFallAdjust, ScalesTheFallsAndLengthensTheirParticlesOnWideScreensOnly) {
  {
    // Each window has its own block, so the first fixture is destroyed and its statics reset
    // before the second one starts. Here the ratio 0.75 stretches 200 to about 266.7 * 1.0547 =
    // 281.25, the same as dividing by 768 / 1080.
    ScreenFixture f(kWide[0], kWide[1]);
    const Waterfalls w = BuildWaterfalls();
    f.h.Step();
    EXPECT_FLOAT_EQ(w.spray->rect().height, 200 * 1080.f / 768.f);
    EXPECT_FLOAT_EQ(w.fall->rect().height, 300 * 1080.f / 768.f);
    // The canvas is 200 units shorter than the reference: 0.2 s more.
    EXPECT_FLOAT_EQ(w.particles->startLifetime.min, 2.2f);
    EXPECT_FLOAT_EQ(w.particles->startLifetime.max, 3.2f);
  }
  {
    ScreenFixture f(kTall[0], kTall[1]);
    const Waterfalls w = BuildWaterfalls();
    f.h.Step();
    EXPECT_FLOAT_EQ(w.spray->rect().height, 200);
    EXPECT_FLOAT_EQ(w.fall->rect().height, 300);
    // The canvas box is 200 units short here as well, yet nothing is added: the screen's shape
    // decides whether the lifetime changes at all.
    EXPECT_FLOAT_EQ(w.particles->startLifetime.min, 2);
  }
}

struct LoadingPage {
  Loading* loading;
  SceneObject* narrow;
  SceneObject* wide;
};

LoadingPage BuildLoadingPage() {
  LoadingPage page{nullptr, SceneObject::Create("NarrowFall"), SceneObject::Create("WideFall")};
  page.loading = SceneObject::Create("Loading")->AddComponent<Loading>();
  // The order carries meaning: the first entry is shown on a narrow screen, the second on a wide
  // one.
  page.loading->waterFall = {page.narrow->rectTransform(), page.wide->rectTransform()};
  return page;
}

TEST(Loading, ShowsTheWaterfallOfTheScreensShapeOnlyOnAHighPerformanceDevice) {
  struct Case {
    const int* screen;
    bool highPerformance, narrowShown, wideShown;
  } cases[] = {
      {kTall, true, true, false},
      {kWide, true, false, true},
      {kTall, false, false, false},
      {kWide, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen[0]) + (c.highPerformance ? " fast" : " slow"));
    ScreenFixture f(c.screen[0], c.screen[1]);
    // The flag is set before the page exists, so Loading finds it at its first frame. It is
    // static, and the fixture's destructor resets it.
    SystemInfoAccess::isDeviceHighPerformance = c.highPerformance;
    const LoadingPage page = BuildLoadingPage();
    f.h.Step();
    EXPECT_EQ(page.narrow->activeSelf(), c.narrowShown);
    EXPECT_EQ(page.wide->activeSelf(), c.wideShown);
  }
}

TEST(Loading, StoresTheCanvasSizeForTheBannerLayoutAfterAPause) {
  ScreenFixture f(kTall[0], kTall[1]);
  BuildLoadingPage();
  // Nothing is stored after 0.25 s, but the size is there 0.1 s later, so the pause ends between
  // the two. Tests that read the stored size must run longer than that.
  f.h.RunFor(0.25);
  EXPECT_EQ(Loading::screenSize, Vector2(0, 0));
  f.h.RunFor(0.1);
  EXPECT_EQ(Loading::screenSize, Screen::canvasSize());
  EXPECT_EQ(Loading::screenSize, Vector2(1080, 2340));
}

// Every component of the kit that depends on the screen's shape, on one page.
struct FittedPage {
  SceneObject* fill;
  SceneObject* scaleRect;
  SceneObject* viewScaled;
  RectTransform* mask1;
  RectTransform* mask2;
  Waterfalls waterfalls;
  LoadingPage loading;
};

FittedPage BuildFittedPage() {
  // The canvas match comes first because it takes effect on creation, and the views below are
  // sized from the canvas.
  SceneObject::Create("Canvas")->AddComponent<CanvasMatch>();
  Resources::RegisterSprite("bg/animals", Sprite{"bg/animals", 1080, 1920, nullptr});
  FittedPage page{};
  page.fill = Box("Fill", nullptr, {0, 0, 100, 100});
  page.fill->AddComponent<Image>()->SetSprite("bg/animals");
  page.fill->AddComponent<AspectRatioFillView>();
  page.scaleRect = Box("ScaleRect", nullptr, {0, 0, 500, 1000});
  page.scaleRect->AddComponent<AspectScaleRect>();
  page.viewScaled = Box("ViewScaled", nullptr, {0, 0, 0, 100});
  // A width of 0 between stretched anchors gives the full canvas width: 1080 on the tall window
  // and 1440 on the wide one. The view scale therefore changes with the window, from 1 to about
  // 1.33.
  page.viewScaled->rectTransform()->anchorMax.x = 1;  // as wide as the canvas
  page.viewScaled->AddComponent<GUIViewScaler>()->designedWidth = 1080;
  page.mask1 = Box("Mask1", nullptr, {0, 0, 500, 100})->rectTransform();
  page.mask2 = Box("Mask2", nullptr, {0, 0, 500, 10})->rectTransform();
  auto* mask = SceneObject::Create("Masks")->AddComponent<MaskScale>();
  mask->mask1 = page.mask1;
  mask->mask2 = page.mask2;
  page.waterfalls = BuildWaterfalls();
  page.loading = BuildLoadingPage();
  return page;
}

// Plain values, not pointers, so a state can still be compared after its page and engine are gone.
struct FittedState {
  float match, ratio;
  Rect fill, scaleRect;
  Vector3 viewScale;
  float mask1Height, mask2Y, sprayHeight, fallHeight, lifetime;
  bool narrowShown, wideShown;
  Vector2 storedScreenSize;
};

// The values are matched to FittedState's fields by position, so a field added or moved there must
// be changed here in the same place.
FittedState StateOf(const FittedPage& page) {
  return {Screen::matchWidthOrHeight,
          ScaleControl::currentRatio(),
          page.fill->rectTransform()->worldRect(),
          page.scaleRect->rectTransform()->worldRect(),
          page.viewScaled->rectTransform()->localScale,
          page.mask1->rect().height,
          page.mask2->anchoredPosition.y,
          page.waterfalls.spray->rect().height,
          page.waterfalls.fall->rect().height,
          page.waterfalls.particles->startLifetime.min,
          page.loading.narrow->activeSelf(),
          page.loading.wide->activeSelf(),
          Loading::screenSize};
}

// Measured values get a tolerance because a refit may round differently. The match, the flags and
// the stored size must agree exactly.
void ExpectSameState(const FittedState& got, const FittedState& want) {
  EXPECT_EQ(got.match, want.match);
  EXPECT_FLOAT_EQ(got.ratio, want.ratio);
  ExpectRect(got.fill, want.fill);
  ExpectRect(got.scaleRect, want.scaleRect);
  EXPECT_NEAR(got.viewScale.x, want.viewScale.x, 1e-4);
  EXPECT_NEAR(got.mask1Height, want.mask1Height, 1e-3);
  EXPECT_NEAR(got.mask2Y, want.mask2Y, 1e-3);
  EXPECT_NEAR(got.sprayHeight, want.sprayHeight, 1e-3);
  EXPECT_NEAR(got.fallHeight, want.fallHeight, 1e-3);
  EXPECT_NEAR(got.lifetime, want.lifetime, 1e-4);
  EXPECT_EQ(got.narrowShown, want.narrowShown);
  EXPECT_EQ(got.wideShown, want.wideShown);
  EXPECT_EQ(got.storedScreenSize, want.storedScreenSize);
}

// A window resized from tall to wide ends where a game started on the wide window does.
TEST(ScreenFitting, AResizedWindowIsFittedAsIfTheGameStartedAtThatSize) {
  // Declared outside the block so that it outlives the first fixture, which must be gone before
  // the second sets the same static screen state.
  FittedState startedWide{};
  {
    ScreenFixture f(kWide[0], kWide[1]);
    SystemInfoAccess::isDeviceHighPerformance = true;
    const FittedPage page = BuildFittedPage();
    // Half a second is longer than Loading's pause, so the stored canvas size is part of the
    // comparison.
    f.h.RunFor(0.5);
    startedWide = StateOf(page);
  }
  ScreenFixture f(kTall[0], kTall[1]);
  SystemInfoAccess::isDeviceHighPerformance = true;
  const FittedPage page = BuildFittedPage();
  f.h.RunFor(0.5);
  const FittedState tall = StateOf(page);
  // The values differ as follows, tall against wide: match 0 and 1, ratio 1 and 0.75, first mask
  // 121.875 and 140.625, lifetime 2 and 2.2.
  EXPECT_NE(tall.match, startedWide.match) << "the two shapes must fit differently for this to show anything";
  EXPECT_NE(tall.ratio, startedWide.ratio);
  EXPECT_NE(tall.mask1Height, startedWide.mask1Height);
  EXPECT_NE(tall.lifetime, startedWide.lifetime);

  // The page is kept and only the window changes. Each fit has to start from the original sizes:
  // growing the already fitted mask again would give 121.875 * 1.40625, about 171.4, instead of
  // 140.625.
  Screen::SetSize(kWide[0], kWide[1]);
  f.h.RunFor(0.5);
  {
    SCOPED_TRACE("resized to wide");
    ExpectSameState(StateOf(page), startedWide);
  }
  // Going back shows that nothing adds up over several fits: the lifetime, for example, must
  // return from 2.2 to 2.
  Screen::SetSize(kTall[0], kTall[1]);
  f.h.RunFor(0.5);
  {
    SCOPED_TRACE("and back");
    ExpectSameState(StateOf(page), tall);
  }
}

TEST(ScreenFitting, AMissingReferenceIsLoggedAndLeavesTheElementAlone) {
  ScreenFixture f(kWide[0], kWide[1]);
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* mask1 = Box("Mask1", root, {0, 0, 500, 100});
  SceneObject* host = SceneObject::Create("Host", root);
  auto* mask = host->AddComponent<MaskScale>();
  mask->mask1 = ElementRef<>("Mask1", 1);
  // The first path names an existing element and this one does not, so just one of the two
  // references fails.
  mask->mask2 = ElementRef<>("Panel/Missing", 1);
  // The capture has to exist before the frame, as the lookup and its warning happen there.
  LogCapture log;
  f.h.Step();
  EXPECT_TRUE(log.Contains("Panel/Missing", LogLevel::Warning));
  // The first mask was found and would grow to 140.625 on this window. It stays at 100 because one
  // missing reference stops the whole fit, not just its own half.
  EXPECT_FLOAT_EQ(mask1->rectTransform()->rect().height, 100);
}

}  // namespace
}  // namespace tavlo
