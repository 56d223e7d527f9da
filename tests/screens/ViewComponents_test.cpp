// Tests of the screen kit's small pieces: GUIView's registry and presenting, the back-key switch,
// pop-up registration, press feedback, self-destruction, the dimmed pop-up and the layout readers.
#include "screens/ViewComponents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FlowFixtures.h"
#include "platform/resources/Resources.h"
#include "screens/GUIView.h"
#include "screens/ScreenKitLayout.h"
#include "screens/UIViewController.h"
#include "uikit/LayoutComponents.h"

namespace tavlo::testing {
namespace {

// Adds one template to the flow scene, and its path "UI/TestPopover" doubles as the registry key.
// The "Popups" parent is not made here, so each test decides whether a presentation can find one.
class ScreenKit : public FlowScene {
 protected:
  void SetUp() override {
    FlowScene::SetUp();
    Resources::RegisterTemplate("UI/TestPopover",
                                [](SceneObject* parent) { return SceneObject::Create("Popover", parent); });
  }
  void TearDown() override {
    // Templates and layout components are registered through static calls, so they would carry
    // over into the next test unless dropped here.
    Resources::Reset();
    LayoutComponents::Reset();
    FlowScene::TearDown();
  }
  // Presents the template under the object named "Popups" with a 0.3 s scale-in, or returns null
  // when there is no such object. `addToSubviews` decides whether the registry is used: with it a
  // live element is handed back, without it a new one is made.
  SceneObject* Present(bool addToSubviews = true) {
    return GUIView::PresentPopoverViewFormPath("Popups", "UI/TestPopover", {1, 1, 1}, {10, 20, 0},
                                               GUIView::presentType::animation, 0.3f, Ease::OutBack, false,
                                               addToSubviews);
  }
};

TEST_F(ScreenKit, GUIViewRegistryReusesLiveViewsAndReplacesDestroyedOnes) {
  SceneObject* parent = SceneObject::Create("Popups");
  SceneObject* first = Present();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), parent);
  EXPECT_EQ(first->rectTransform()->localPosition(), (Vector3{10, 20, 0}));
  EXPECT_EQ(first->rectTransform()->localScale, (Vector3{0, 0, 0})) << "it scales in from zero";
  // Longer than the 0.3 s tween, so the exact comparison meets the end value and not OutBack's
  // overshoot past 1.
  h.RunFor(0.35);
  EXPECT_EQ(first->rectTransform()->localScale, (Vector3{1, 1, 1}));
  EXPECT_TRUE(GUIView::ContainView("UI/TestPopover"));

  // Hidden is not destroyed: the entry still counts as live, and presenting has to activate it
  // again.
  first->SetActive(false);
  EXPECT_EQ(Present(), first) << "presented twice by path: the same element, shown again";
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(parent->childCount(), 1);
  // Without the registry a new one is made each time.
  EXPECT_NE(Present(false), first);

  // A key whose element is alive is left as it is; one whose element was destroyed is replaced.
  SceneObject* other = SceneObject::Create("Other", parent);
  // The key is still held by `first`, so this call must not put `other` in its place; the next
  // Present shows which of them is registered.
  GUIView::AddSubview("UI/TestPopover", other->rectTransform());
  EXPECT_EQ(Present(), first);
  // Destroyed at once, with no frame in between: ContainView has to notice the dead element itself
  // instead of relying on some later clean-up.
  DestroyImmediate(first);
  EXPECT_FALSE(GUIView::ContainView("UI/TestPopover"));
  SceneObject* second = Present();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Present(), second);

  // Once the registry is emptied the path is unknown, so the next Present builds an element
  // instead of finding `second`.
  GUIView::CleanSubviews();
  EXPECT_FALSE(GUIView::ContainView("UI/TestPopover"));
  EXPECT_NE(Present(), second);
}

TEST_F(ScreenKit, GUIViewWithoutParentOrElementDoesNothing) {
  // No "Popups" object exists yet, so the template is registered but has nowhere to go.
  EXPECT_EQ(Present(), nullptr);
  EXPECT_EQ(GUIView::PresentPopoverViewFormGameObject(nullptr, "UI/TestPopover", {1, 1, 1}, {0, 0, 0},
                                                      GUIView::presentType::directly, 0, Ease::Linear, false),
            nullptr);
  // These three have nothing to assert: the test passes if a null view gets through each of them
  // without a crash.
  GUIView::HideTargetView(nullptr);
  GUIView::DestroyTargetObject(nullptr);
  GUIView::ScaleViewToZero(nullptr, 0.2f, true, false, false);

  // The bundle variant registers under its own key.
  SceneObject::Create("Popups");
  // A bundle maps a name to a factory. The registry key is that name with a suffix, here
  // "Chest_objAtBundle", which keeps it apart from elements presented by path.
  ResourceBundle bundle{{"Chest", [](SceneObject* parent) { return SceneObject::Create("Chest", parent); }}};
  SceneObject* chest = GUIView::PresentPopoverViewFormAssetBundle("Popups", bundle, "Chest", {1, 1, 1},
                                                                  {0, 0, 0}, GUIView::presentType::directly,
                                                                  0, Ease::Linear, false, true);
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(GUIView::ContainView("Chest_objAtBundle"));
  // Presented directly, so the full scale is there without running a frame.
  EXPECT_EQ(chest->rectTransform()->localScale, (Vector3{1, 1, 1}));

  // Shrinking: deactivated after the tween, or destroyed at once.
  GUIView::ScaleViewToZero(chest, 0.2f, true, false, false);
  EXPECT_TRUE(chest->activeSelf());
  h.RunFor(0.25);
  EXPECT_FALSE(chest->activeSelf());
  EXPECT_EQ(chest->rectTransform()->localScale, (Vector3{0, 0, 0}));
  // The chest is already inactive and at scale zero. With these flags it is destroyed without
  // waiting out the 0.2 s, so a single frame is enough for its key to stop counting.
  GUIView::ScaleViewToZero(chest, 0.2f, false, true, true);
  h.Step();
  EXPECT_FALSE(GUIView::ContainView("Chest_objAtBundle"));
}

TEST_F(ScreenKit, DisableApplicationEscapeHoldsTheBackKeyOffWhileEnabled) {
  Build();
  Settle();
  SceneObject* o = SceneObject::Create("Busy");
  auto* component = o->AddComponent<DisableApplicationEscape>();
  EXPECT_TRUE(app->disableEscape());
  // This would normally release the back key. No frame runs before the check, so the component has
  // to set the flag again within this very call, not in a later update.
  app->EnableEscape();
  EXPECT_TRUE(app->disableEscape()) << "set again while the component is enabled";
  h.RunFor(0.8);  // the lock after a screen change ends meanwhile
  // A screen change takes its own lock on the back key, and the end of that lock must not release
  // the key while the component is enabled.
  manager->SwitchToSelectChapterScene();
  h.RunFor(0.8);
  EXPECT_TRUE(app->disableEscape());
  component->SetEnabled(false);
  EXPECT_FALSE(app->disableEscape());
  // The flag is already false here, so it is raised by hand first; otherwise the last check would
  // pass without EnableEscape doing anything.
  app->SetDisableEscape(true);
  app->EnableEscape();
  EXPECT_FALSE(app->disableEscape()) << "no longer watching";
}

TEST_F(ScreenKit, PopStackViewJoinsWhileActiveAndAutoDestroyGoesWhenDisabled) {
  UIViewController* ui = SceneObject::Create("UIViewController")->AddComponent<UIViewController>();
  SceneObject* page = SceneObject::Create("Page");
  // Inactive while the component is added, so it is the activation that registers the page and the
  // count of 1 is reached that way.
  page->SetActive(false);
  page->AddComponent<GuiPopStackView>();
  page->SetActive(true);
  ASSERT_EQ(ui->Count(), 1);
  page->SetActive(false);
  EXPECT_EQ(ui->Count(), 0);

  SceneObject* toast = SceneObject::Create("Toast");
  toast->AddComponent<AutoDestroyOnDisable>();
  // A weak reference can still be asked after the object is gone, where the raw pointer would
  // dangle. The destruction is checked only after a frame has run.
  WeakRef<SceneObject> ref(toast);
  toast->SetActive(false);
  h.Step();
  EXPECT_FALSE(ref);
}

TEST_F(ScreenKit, PressFeedbackShowsThePressedImageAfterTheDelayAndBounces) {
  struct Case {
    bool delayed;
    double holdSeconds;
    bool shownWhileHeld;
  };
  // With the delay the image is still hidden at 0.1 s and shown at 0.35 s, so the delay must lie
  // between the two; without it 0.02 s is enough.
  const Case cases[] = {{true, 0.1, false}, {true, 0.35, true}, {false, 0.02, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.delayed) + " " + std::to_string(c.holdSeconds));
    SceneObject* o = SceneObject::Create("Button");
    SceneObject* pressed = SceneObject::Create("Pressed", o);
    pressed->SetActive(false);
    pressed->AddComponent<Image>();
    auto* button = o->AddComponent<UIViewButton>();
    button->pointerDownImagePath = "Pressed";
    button->DelayShowPointerDownImage = c.delayed;
    h.Step();
    button->PointerDown();
    h.RunFor(c.holdSeconds);
    EXPECT_EQ(pressed->activeSelf(), c.shownWhileHeld);
    button->PointerUp();
    // In the first case the press lasted 0.1 s, so this wait reaches 0.5 s, past the 0.35 s at
    // which the second case shows the image. A show left pending would have come up by now.
    h.RunFor(0.4);
    EXPECT_FALSE(pressed->activeSelf()) << "released: hidden, and a pending show is cancelled";
    button->PointerClick();
    // The bounce is sampled twice: near its peak of 1.25 after 0.3 s, and back at normal size
    // after 0.6 s.
    h.RunFor(0.3);
    EXPECT_NEAR(o->rectTransform()->localScale.x, 1.25f, 0.01f);
    h.RunFor(0.3);
    EXPECT_NEAR(o->rectTransform()->localScale.x, 1.f, 0.01f);
    DestroyImmediate(o);
  }
}

TEST_F(ScreenKit, ShadowViewFadesInAndOutAndThenCloses) {
  SceneObject* view = SceneObject::Create("Settings");
  // Built while inactive, so that the controller has its three child paths before activation
  // starts the fade.
  view->SetActive(false);
  Image* shadow = SceneObject::Create("Shadow", view)->AddComponent<Image>();
  shadow->color.a = 0;
  SceneObject* appear = SceneObject::Create("Appear", view);
  SceneObject* disappear = SceneObject::Create("Disappear", view);
  auto* controller = view->AddComponent<GUIShadowViewController>();
  controller->backgroundShadowPath = "Shadow";
  controller->appearPath = "Appear";
  controller->disappearPath = "Disappear";
  view->SetActive(true);
  EXPECT_TRUE(appear->activeSelf());
  EXPECT_FALSE(disappear->activeSelf());
  h.RunFor(0.55);
  EXPECT_NEAR(shadow->color.a, 0.8f, 0.01f);
  // Closing swaps the two child objects at once, but the view has to stay active until the shadow
  // has faded from 0.8 back to 0; only then does it deactivate itself.
  controller->CloseView();
  EXPECT_TRUE(disappear->activeSelf());
  EXPECT_TRUE(view->activeSelf());
  h.RunFor(0.55);
  EXPECT_NEAR(shadow->color.a, 0, 0.01f);
  EXPECT_FALSE(view->activeSelf());
}

TEST_F(ScreenKit, LayoutReadersBuildTheComponentsWithTheirChildPaths) {
  // Fills the table that maps a type name to its reader; the fixture's TearDown empties it again.
  RegisterScreenKitLayoutComponents();
  for (const char* type :
       {"UIViewAnimatableButton", "UIViewButton", "GuiPopStackView", "DisableApplicationEscape",
        "GUIShadowViewController", "AutoDestroyOnDisable", "UIViewController", "GraphicRaycaster"})
    EXPECT_NE(LayoutComponents::Find(type), nullptr) << type;

  SceneObject* slot = SceneObject::Create("Slot4");
  SceneObject* in = SceneObject::Create("In", slot);
  // Hidden at first, so that Enter has a visible effect to check.
  in->SetActive(false);
  LayoutContext context{"UI/Toolbar", "Toolbar/Slot4"};
  // Two different mistakes: 3 is no string and is counted as a fault while reading, whereas
  // "Missing" is a well-formed path that is accepted here and only fails when Evacuate looks for
  // the child.
  const auto fields = nlohmann::ordered_json::parse(
      R"({"type": "UIViewAnimatableButton", "EnterAnimationControlObject": ["In", 3],
          "EvacuateAnimationControlObject": ["Missing"]})");
  (*LayoutComponents::Find("UIViewAnimatableButton"))(slot, fields, context);
  EXPECT_EQ(context.faults, 1) << "the number is not a child path";
  auto* button = slot->GetComponent<UIViewAnimatableButton>();
  ASSERT_NE(button, nullptr);
  button->Enter();
  EXPECT_TRUE(in->activeSelf());
  EXPECT_TRUE(button->didEnter);
  // The state has to change even though there is no object to show for it.
  button->Evacuate();  // the missing child is logged once and skipped
  EXPECT_FALSE(button->didEnter);

  SceneObject* press = SceneObject::Create("Press");
  // A fresh context, so its fault count starts apart from the one above and the 1 expected below
  // comes from the string "no" alone.
  LayoutContext buttonContext{"UI/Toolbar", "Toolbar/Press"};
  (*LayoutComponents::Find("UIViewButton"))(
      press,
      nlohmann::ordered_json::parse(R"({"ScaleWhenPointerClick": false, "DelayShowPointerDownImage": "no"})"),
      buttonContext);
  auto* feedback = press->GetComponent<UIViewButton>();
  ASSERT_NE(feedback, nullptr);
  // The default is true, as the bounce in the press test shows, so false can only have come from
  // the JSON.
  EXPECT_FALSE(feedback->ScaleWhenPointerClick);
  EXPECT_TRUE(feedback->DelayShowPointerDownImage) << "a field of the wrong type keeps its default";
  EXPECT_EQ(buttonContext.faults, 1);
}

}  // namespace
}  // namespace tavlo::testing
