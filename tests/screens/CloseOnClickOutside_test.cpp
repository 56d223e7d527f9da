// Tests of closing a pop-up by a click on the dimmed screen beside its panel.
#include "screens/CloseOnClickOutside.h"

#include <gtest/gtest.h>

#include <vector>

#include "FlowFixtures.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFixtures.h"
#include "screens/IPopupView.h"

namespace tavlo::testing {
namespace {

class CountingPopup : public Behaviour, public IPopupView {
 public:
  int closes = 0;
  void CloseView() override { ++closes; }
};

// A pop-up whose full-screen dimming carries the panel as its child, so a press on the panel bubbles
// to the dimming's click handler: the case where the panel has to be told apart by position.
class ClickOutside : public ::testing::Test {
 protected:
  void SetUp() override {
    popup = Box("Popup", nullptr, {0, 0, 1000, 1000})->AddComponent<CountingPopup>();
    SceneObject* dim = Box("Dim", popup->gameObject, {0, 0, 1000, 1000});
    dim->AddComponent<Image>();
    outside = dim->AddComponent<CloseOnClickOutside>();
    SceneObject* panel = Box("Panel", dim, {300, 300, 400, 400});
    panel->AddComponent<Image>();
    outside->panel = panel->rectTransform();
  }

  HeadlessEngine h;
  CountingPopup* popup = nullptr;
  CloseOnClickOutside* outside = nullptr;
};

TEST_F(ClickOutside, OnlyAPressAndReleaseBesideThePanelClosesThePopup) {
  struct Case {
    const char* what;
    std::vector<Vector2> path;  // press on the first point, release on the last
    int closes;
  };
  const Case cases[] = {
      {"a tap beside the panel", {{100, 100}}, 1},
      {"a tap on the panel", {{500, 500}}, 0},
      {"a tap on the panel's edge", {{300, 300}}, 0},
      {"a drag from the panel out beside it", {{500, 500}, {520, 200}, {100, 100}}, 0},
      {"a drag from beside the panel onto it", {{100, 100}, {250, 250}, {500, 500}}, 0},
      {"a small slide beside the panel", {{100, 100}, {104, 103}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    popup->closes = 0;
    h.Swipe(c.path);
    EXPECT_EQ(popup->closes, c.closes);
  }
}

TEST_F(ClickOutside, ACallbackTakesTheCloseInsteadOfThePopup) {
  int cancelled = 0;
  Subscription sub = outside->onClickOutside.Subscribe([&] { ++cancelled; });
  h.Tap({100, 900});
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(popup->closes, 0);
  h.Tap({400, 400});
  EXPECT_EQ(cancelled, 1);
}

TEST_F(ClickOutside, ACopyOfThePopupMeasuresAgainstItsOwnPanel) {
  SceneObject* copy = Instantiate(popup->gameObject);
  auto* copied = copy->GetComponentInChildren<CloseOnClickOutside>();
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied->panel.get(), nullptr);
  EXPECT_EQ(copied->panel->gameObject->parent(), copied->gameObject);
  EXPECT_NE(copied->panel.get(), outside->panel.get());
}

}  // namespace
}  // namespace tavlo::testing
