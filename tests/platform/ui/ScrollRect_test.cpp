// ScrollRect: normalized position round trip and clamping, dragging and the wheel within bounds, no
// click after a drag.
#include "platform/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessEngine.h"
#include "platform/input/Input.h"
#include "platform/schedule/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFixtures.h"

namespace tavlo {
namespace {

using testing::Box;
using testing::PointerFrame;

// A 200×200 viewport showing a 200×1000 list pinned at its top edge (scrolled to the top: 1).
struct ListView {
  SceneObject* view;
  RectTransform* content;
  ScrollRect* scroll;
  ListView() {
    view = Box("View", nullptr, {0, 0, 200, 200});
    view->AddComponent<Image>();
    SceneObject* list = SceneObject::Create("Content", view);
    content = list->rectTransform();
    content->anchorMin = content->anchorMax = {0, 1};
    content->pivot = {0, 1};
    content->sizeDelta = {200, 1000};
    scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->inertia = false;
  }
};

TEST(ScrollRect, NormalizedPositionRoundTripsAndClamps) {
  Engine engine;
  ListView v;
  EXPECT_FLOAT_EQ(v.scroll->normalizedPosition().y, 1);
  struct Case {
    float set, read, contentTop;  // contentTop: content's top edge in viewport units
  };
  const Case cases[] = {{0, 0, 1000}, {0.25f, 0.25f, 800}, {0.5f, 0.5f, 600},
                        {1, 1, 200},  {1.5f, 1, 200},      {-0.3f, 0, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    v.scroll->SetVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(v.scroll->normalizedPosition().y, c.read, 1e-4);
    EXPECT_NEAR(v.content->worldRect().yMax(), c.contentTop, 1e-3);
  }
  // Horizontal scrolling is off, and the content fits across anyway.
  v.scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_FLOAT_EQ(v.content->anchoredPosition.x, 0);
}

TEST(ScrollRect, DragMovesContentWithinBoundsAndReportsChanges) {
  Engine engine;
  ListView v;
  int changes = 0;
  float last = -1;
  auto sub = v.scroll->onValueChanged.Subscribe([&](Vector2 p) {
    ++changes;
    last = p.y;
  });
  engine.Step(0.016);
  PointerFrame(engine, true, {100, 20});
  PointerFrame(engine, true, {100, 120});
  PointerFrame(engine, true, {100, 220});  // 200 up: content follows the finger exactly
  EXPECT_NEAR(v.scroll->normalizedPosition().y, 0.75f, 1e-4);
  EXPECT_TRUE(v.scroll->dragging());
  PointerFrame(engine, true, {100, 5000});  // far past the end: held at the bottom
  EXPECT_NEAR(v.scroll->normalizedPosition().y, 0, 1e-4);
  EXPECT_NEAR(v.content->worldRect().yMin(), 0, 1e-3);
  PointerFrame(engine, true, {100, -5000});  // and past the top
  EXPECT_NEAR(v.scroll->normalizedPosition().y, 1, 1e-4);
  PointerFrame(engine, false, {100, -5000});
  EXPECT_FALSE(v.scroll->dragging());
  EXPECT_EQ(changes, 4);  // 0.875, 0.75, 0, 1
  EXPECT_FLOAT_EQ(last, 1);
}

TEST(ScrollRect, DraggingAListDoesNotClickTheButtonPressed) {
  Engine engine;
  ListView v;
  SceneObject* item = Box("Item", v.content->gameObject, {0, -100, 200, 100});
  item->rectTransform()->anchorMin = item->rectTransform()->anchorMax = {0, 1};  // the first row
  item->AddComponent<Image>();
  int clicks = 0;
  auto sub = item->AddComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
  PointerFrame(engine, true, {100, 150});
  PointerFrame(engine, true, {100, 170});
  PointerFrame(engine, false, {100, 170});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(v.content->worldRect().yMax(), 220, 1e-3);
  // A press that stays within the drag threshold is a click.
  PointerFrame(engine, true, {100, 150});

  PointerFrame(engine, true, {103, 152});
  PointerFrame(engine, false, {103, 152});
  EXPECT_EQ(clicks, 1);
}

TEST(ScrollRect, WheelOverAListScrollsItByNotchesAndStopsAtItsEnds) {
  HeadlessEngine h;
  ListView v;
  SceneObject* row = Box("Row", v.content->gameObject, {0, -100, 200, 100});
  row->rectTransform()->anchorMin = row->rectTransform()->anchorMax = {0, 1};
  row->AddComponent<Image>();
  row->AddComponent<Button>();  // a row that takes clicks still lets the wheel through to its list
  const float step = v.scroll->scrollSensitivity;
  ASSERT_GT(step, 0);
  struct Case {
    const char* what;
    Vector2 at, notches;
    float contentTop;  // the list's top edge afterwards, in viewport units (200: at the top)
  };
  const Case cases[] = {
      {"one notch towards the player shows what lies below", {100, 150}, {0, -1}, 200 + step},
      {"over a row of the list", {100, 190}, {0, -2}, 200 + 3 * step},
      {"a touchpad's fraction", {100, 150}, {0, -0.5f}, 200 + 3.5f * step},
      {"far past the bottom end stops there", {100, 150}, {0, -100}, 1000},
      {"back up by one", {100, 10}, {0, 1}, 1000 - step},
      {"far past the top end stops there", {100, 150}, {0, 100}, 200},
      {"sideways on a list that only scrolls up and down", {100, 150}, {3, 0}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.Scroll(c.at, c.notches);
    EXPECT_NEAR(v.content->worldRect().yMax(), c.contentTop, 1e-3);
    EXPECT_FLOAT_EQ(v.content->anchoredPosition.x, 0);
  }
  // While a finger drags the list, the list stays under the finger.
  h.Press({100, 20});
  h.MoveTo({100, 120});
  h.Scroll({100, 120}, {0, 3});
  EXPECT_NEAR(v.content->worldRect().yMax(), 300, 1e-3);
  h.Release();
}

TEST(ScrollRect, WheelOverNothingOrOverWhatCoversTheListScrollsNothing) {
  HeadlessEngine h;
  ListView v;
  // A pop-up's plate lying over the lower half of the list.
  SceneObject* cover = Box("Cover", nullptr, {0, 0, 200, 100});
  cover->AddComponent<Image>();
  h.Scroll({500, 500}, {0, -3});  // beside the list, over nothing
  h.Scroll({100, 50}, {0, -3});   // over the cover
  EXPECT_NEAR(v.content->worldRect().yMax(), 200, 1e-3);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -3) << "the turn itself still reached the input";
  // The part of the list the cover leaves free does scroll.
  h.Scroll({100, 150}, {0, -1});
  EXPECT_GT(v.content->worldRect().yMax(), 200);
}

TEST(ScrollRect, WheelScrollsAHorizontalListSidewaysEitherWay) {
  HeadlessEngine h;
  SceneObject* view = Box("View", nullptr, {0, 0, 200, 200});
  view->AddComponent<Image>();
  RectTransform* content = Box("Content", view, {0, 0, 1000, 200})->rectTransform();
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  scroll->inertia = false;
  const float step = scroll->scrollSensitivity;
  // An ordinary wheel rolled towards the player moves on to the right; a sideways turn does the same.
  h.Scroll({100, 100}, {0, -1});
  EXPECT_NEAR(content->worldRect().xMin(), -step, 1e-3);
  h.Scroll({100, 100}, {2, 0});
  EXPECT_NEAR(content->worldRect().xMin(), -3 * step, 1e-3);
  h.Scroll({100, 100}, {0, 100});
  EXPECT_NEAR(content->worldRect().xMin(), 0, 1e-3);
  EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4);
  h.Scroll({100, 100}, {100, 0});
  EXPECT_NEAR(content->worldRect().xMax(), 200, 1e-3);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

TEST(ScrollRect, CopyPointsAtItsOwnContent) {
  Engine engine;
  ListView v;
  SceneObject* copy = Instantiate(v.view);
  auto* scroll = copy->GetComponent<ScrollRect>();
  ASSERT_NE(scroll->content.get(), nullptr);
  EXPECT_EQ(scroll->content->gameObject->parent(), copy);
}

}  // namespace
}  // namespace tavlo
