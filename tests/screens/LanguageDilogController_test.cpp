// Tests of the language picker: the selection's colours and mark, the scroll position, the pop-up stack,
// closing (refused while fading in, applies the selection once), and cancelling by a click beside it.
#include "screens/LanguageDilogController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FlowFixtures.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "screens/ApplicationController.h"
#include "screens/PopupViewStack.h"
#include "uikit/UiPalette.h"

namespace tavlo::testing {
namespace {

// The picker reaches the pop-up stack through two application hooks. This fixture answers them
// with a plain vector, so a test can read who is on the stack, and it counts the language change
// events. Show() builds the picker on a canvas of its own.
class LanguagePicker : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    // Both hooks capture this fixture, so they hold only as long as the test runs.
    ApplicationController::hooks.pushViewToPresendingStack = [this](SceneObject* o) { stack.push_back(o); };
    ApplicationController::hooks.popPresendingViewMatchGameObject = [this](SceneObject* o) {
      // Only the top entry can be popped. It leaves the vector before CloseView runs, so a call
      // back into this hook from there no longer finds it on top and does nothing.
      if (!stack.empty() && stack.back() == o) {
        stack.pop_back();
        if (auto* view = dynamic_cast<IPopupView*>(o->GetComponent<LanguageDilogController>()))
          view->CloseView();
      }
    };
    changes = LanguageService::ChangeLanguageEvent.Subscribe([this] { ++raised; });
  }
  void TearDown() override { ResetGameGlobals(); }

  // Builds the picker while `current` is the language, then shows it.
  LanguageDilogController* Show(LanguageType current) {
    LanguageService::SetCurrentLanguage(current);
    // Cleared after the language is set, so an event raised by the setup itself is not counted.
    raised = 0;
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->rectTransform()->Stretch();  // the whole screen, as the screens' canvases are
    picker = LanguageDilogController::Build(canvas);
    // Activating is the showing: the tests expect the push, the mark and the scroll from here, and
    // show a closed picker again the same way.
    picker->gameObject->SetActive(true);
    return picker;
  }
  Color TextColor(LanguageType language) const {
    return picker->languageTexts[static_cast<size_t>(language)]->color;
  }
  // A point on the dimmed screen beside the panel, and one on the panel away from its rows and buttons.
  Vector2 Beside() const {
    // The shadow stands for the whole dimmed area. The point lies 20 units in from its corner, and
    // the check catches a layout in which the panel has grown over it.
    const Rect screen = picker->BackgroundShadow->rectTransform()->worldRect();
    const Rect panel = Panel();
    const Vector2 p{screen.x + 20, screen.y + 20};
    EXPECT_FALSE(panel.Contains(p)) << "the shadow reaches beyond the panel";
    return p;
  }
  Vector2 OnPanel() const {
    const Rect panel = Panel();
    return {panel.x + 20, panel.y + panel.height / 2};
  }
  Rect Panel() const { return picker->gameObject->FindChild("Panel")->rectTransform()->worldRect(); }
  // The indices of the active marks. Comparing the whole list with a single index proves both that
  // the right mark shows and that no other does.
  std::vector<int> MarksShown() const {
    std::vector<int> shown;
    for (size_t i = 0; i < picker->selectMarks.size(); ++i)
      if (picker->selectMarks[i]->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
  }

  // Declared first and so destroyed last, after the subscription below.
  HeadlessEngine h;
  LanguageDilogController* picker = nullptr;
  std::vector<SceneObject*> stack;
  Subscription changes;
  int raised = 0;
};

TEST_F(LanguagePicker, ShowingMarksTheSelectionJoinsTheStackAndScrollsItNearTheTop) {
  // Traced through the formula: EN is 0, giving -340, raised to 0; FR is 2, giving 0; ES is 3,
  // giving 170; RU is 15, giving 170 × 13 = 2210. An index of 16 gives 2380, which is cut to 2256.
  struct Case {
    LanguageType current;
    float scroll;
  };
  // (150 + 20) × (selection − 2), within 0 … 2256.
  const Case cases[] = {{LanguageType::EN, 0},    {LanguageType::FR, 0},    {LanguageType::ES, 170},
                        {LanguageType::NO, 2040}, {LanguageType::RU, 2210}, {LanguageType::TH, 2256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(LanguageService::GetLanguageName(c.current));
    // The entry of the case before points to a destroyed picker.
    stack.clear();
    Show(c.current);
    EXPECT_EQ(picker->languageType, c.current);
    EXPECT_EQ(stack, std::vector<SceneObject*>{picker->gameObject});
    EXPECT_FLOAT_EQ(picker->languageGrid->rectTransform()->anchoredPosition.y, c.scroll);
    EXPECT_EQ(MarksShown(), std::vector<int>{static_cast<int>(c.current)});
    EXPECT_EQ(TextColor(c.current), Color::white());
    // Any row that is not selected will do; DE stands in only when EN is itself the selection.
    const auto other = c.current == LanguageType::EN ? LanguageType::DE : LanguageType::EN;
    EXPECT_EQ(TextColor(other), picker->defaultColor);
    // Destroys the canvas with the picker in it, since Show() makes a new one for each case.
    DestroyImmediate(picker->gameObject->parent());
  }
}

TEST_F(LanguagePicker, TheSelectedRowIsAFilledAccentPlateWithWhiteBoldText) {
  struct Look {
    Color plate, text;
    bool bold;
    // Compares plate, text colour and weight together, so a row that changes only some of them
    // fails.
    bool operator==(const Look&) const = default;
  };
  const Look selected{UiPalette::kSelectedRowPlate, Color::white(), true};
  const Look other{UiPalette::kRowPlate, Color(0.2784314f, 0.30980393f, 0.32941177f), false};
  auto look = [&](LanguageType language) {
    const auto i = static_cast<size_t>(language);
    const Text* text = picker->languageTexts[i].get();
    return Look{picker->languagePlates[i]->color, text->color, text->bold()};
  };
  Show(LanguageType::FR);
  for (int i = 0; i < LanguageService::kLanguageCount; ++i) {
    SCOPED_TRACE(i);
    // FR has index 2, so that one row is expected to differ from the rest.
    EXPECT_TRUE(look(static_cast<LanguageType>(i)) == (i == 2 ? selected : other));
  }
  picker->SelectLanguage(LanguageType::TH);
  EXPECT_TRUE(look(LanguageType::TH) == selected);
  EXPECT_TRUE(look(LanguageType::FR) == other);
  // White text needs a plate far darker than itself to be read; the plain rows keep dark text.
  EXPECT_LT(UiPalette::kSelectedRowPlate.r + UiPalette::kSelectedRowPlate.g + UiPalette::kSelectedRowPlate.b,
            1.5f);
}

TEST_F(LanguagePicker, AClickBesideThePanelClosesItAndKeepsTheLanguage) {
  Show(LanguageType::EN);
  // Waits out the fade-in, during which a close is refused.
  h.RunFor(0.35);
  picker->SelectLanguage(LanguageType::DE);
  h.Tap(OnPanel());
  h.Swipe({OnPanel(), Beside()});  // a drag off the panel is no click beside it
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_FALSE(picker->didCloseSetting);

  // Cancelling drops the pending DE: the language stays EN, no event is raised, and the stack
  // entry goes at once, while the picker itself stays active until its fade-out ends.
  h.Tap(Beside());
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::EN);
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(stack.empty());
  h.RunFor(0.35);
  EXPECT_FALSE(picker->gameObject->activeSelf());
  // Shown again it offers the language in use, not the one given up.
  picker->gameObject->SetActive(true);
  EXPECT_EQ(picker->languageType, LanguageType::EN);
  EXPECT_EQ(MarksShown(), std::vector<int>{0});
  EXPECT_EQ(TextColor(LanguageType::DE), picker->defaultColor);
}

TEST_F(LanguagePicker, TheWheelScrollsTheListToItsEndsAndSelectsNothing) {
  Show(LanguageType::ES);
  h.RunFor(0.35);
  const RectTransform* grid = picker->languageGrid->rectTransform();
  const Rect view = grid->gameObject->parent()->rectTransform()->worldRect();
  const Vector2 overRows{view.x + view.width / 2, view.y + view.height / 2};
  // ES opens at 170, so the list has room to move both ways.
  const float start = grid->anchoredPosition.y;
  h.Scroll(overRows, {0, -1});
  EXPECT_GT(grid->anchoredPosition.y, start);
  // Far more than the list's length, so the result shows the clamp at the end and not the size of
  // a step.
  h.Scroll(overRows, {0, -100});
  EXPECT_NEAR(grid->anchoredPosition.y, LanguageDilogController::kMaxScroll, 1e-2);
  h.Scroll(overRows, {0, 100});
  EXPECT_NEAR(grid->anchoredPosition.y, 0, 1e-2);
  EXPECT_EQ(picker->languageType, LanguageType::ES);
  // Beside the panel the wheel finds no list.
  h.Scroll(Beside(), {0, -5});
  EXPECT_NEAR(grid->anchoredPosition.y, 0, 1e-2);
}

TEST_F(LanguagePicker, AClickBesideItWhileItFadesInIsRefusedLikeAnyClose) {
  Show(LanguageType::EN);
  // No time is run after Show(), so the fade-in is still under way.
  h.Tap(Beside());
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_TRUE(picker->gameObject->activeSelf());
}

TEST_F(LanguagePicker, SelectingMovesTheMarkAndTheColoursButAppliesNothing) {
  Show(LanguageType::EN);
  picker->SelectLanguage(LanguageType::DE);
  EXPECT_EQ(picker->languageType, LanguageType::DE);
  EXPECT_EQ(MarksShown(), std::vector<int>{1});
  EXPECT_EQ(TextColor(LanguageType::DE), Color::white());
  EXPECT_EQ(TextColor(LanguageType::EN), Color(0.2784314f, 0.30980393f, 0.32941177f));
  // Selecting is only a proposal until the picker closes; the service keeps the old language and
  // raises nothing.
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::EN);
  // A tap on a row selects it.
  picker->languageTexts[static_cast<size_t>(LanguageType::JP)]
      ->gameObject->parent()
      ->GetComponent<Button>()
      ->Press();
  EXPECT_EQ(picker->languageType, LanguageType::JP);
  EXPECT_EQ(MarksShown(), std::vector<int>{12});
  EXPECT_EQ(raised, 0);
}

TEST_F(LanguagePicker, ClosingIsRefusedWhileTheShadowFadesInThenAppliesTheSelectionOnce) {
  Show(LanguageType::EN);
  picker->SelectLanguage(LanguageType::DE);
  // A refused close must leave no trace: the language is not applied and the stack entry stays, so
  // a later close still works.
  picker->CloseView();  // still fading in
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::EN);
  EXPECT_EQ(stack.size(), 1u);
  h.RunFor(0.35);
  EXPECT_FLOAT_EQ(picker->BackgroundShadow->color.a, 0.8f);
  EXPECT_FALSE(picker->didCloseSetting);
  EXPECT_FALSE(picker->appearAnimationObject->activeSelf());

  picker->CloseView();
  // The language is applied at the close itself, before the fade-out has run.
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::DE);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(stack.empty());
  EXPECT_TRUE(picker->disappearAnimationObject->activeSelf());
  // The picker is still active while it fades out, so it can be called again; the event count must
  // stay at 1.
  picker->CloseView();  // a second close while leaving
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(picker->gameObject->activeSelf());
  h.RunFor(0.35);
  EXPECT_FALSE(picker->gameObject->activeSelf());
  EXPECT_FLOAT_EQ(picker->viewCanvas->alpha, 0);

  // Shown again: full opacity, and the selection is where it was left.
  picker->gameObject->SetActive(true);
  // The fade-out left the alpha at 0, so showing has to restore it or the picker would be
  // invisible.
  EXPECT_FLOAT_EQ(picker->viewCanvas->alpha, 1);
  EXPECT_EQ(MarksShown(), std::vector<int>{1});
  EXPECT_EQ(stack.size(), 1u);
}

TEST_F(LanguagePicker, SelectingAnotherLanguageAndThenTheCurrentOneChangesNothing) {
  Show(LanguageType::FR);
  h.RunFor(0.35);
  picker->SelectLanguage(LanguageType::DE);
  picker->SelectLanguage(LanguageType::FR);
  EXPECT_EQ(MarksShown(), std::vector<int>{2});
  EXPECT_EQ(TextColor(LanguageType::DE), picker->defaultColor);
  // What counts is the selection at closing against the language in use, not whether a row was
  // touched: FR equals FR, so no event is raised.
  picker->CloseView();
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::FR);
}

TEST_F(LanguagePicker, TheBackKeyThroughTheStackClosesAndAppliesIt) {
  Show(LanguageType::EN);
  h.RunFor(0.35);
  picker->SelectLanguage(LanguageType::SE);
  ASSERT_EQ(stack.size(), 1u);
  // Here the stack starts the close: the hook pops the entry first and then calls CloseView, which
  // must still apply the selection.
  ApplicationController::hooks.popPresendingViewMatchGameObject(stack.back());
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::SE);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(stack.empty());
}

using LanguagePickerInTheGame = FlowScene;

TEST_F(LanguagePickerInTheGame, TheBackKeyClosesThePickerBeforeTheScreen) {
  Build();
  // The real stack takes the place of the fixture's vector used in the tests above.
  SceneObject::Create("PopupViewStack")->AddComponent<PopupViewStack>();
  Settle();
  LanguageDilogController* picker = LanguageDilogController::Build(SceneObject::Create("Canvas"));
  picker->gameObject->SetActive(true);
  ASSERT_EQ(PopupViewStack::Instance->Count(), 1);
  h.RunFor(0.35);
  picker->SelectLanguage(LanguageType::IT);
  // Changes the screen under the open picker, so the back key has two possible takers: the picker
  // and the chapter screen's way home.
  manager->SwitchToSelectChapterScene();
  Settle();
  h.PressKey(KeyCode::Escape);
  EXPECT_EQ(PopupViewStack::Instance->Count(), 0);
  EXPECT_EQ(LanguageService::CurrentLanguage(), LanguageType::IT);
  EXPECT_EQ(current(), SceneType::ChapterSelect) << "the back key went to the picker only";
  h.RunFor(0.35);
  EXPECT_FALSE(picker->gameObject->activeSelf());
  // With the stack empty the same key now reaches the screen and leads from the chapters to Home.
  h.PressKey(KeyCode::Escape);
  EXPECT_EQ(current(), SceneType::Home);
}

}  // namespace
}  // namespace tavlo::testing
