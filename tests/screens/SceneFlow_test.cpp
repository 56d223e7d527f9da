// Screen changes through the scene manager: guards, the change event, the machines and their buttons.
#include <gtest/gtest.h>

#include "FlowFixtures.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "progress/GameData.h"

namespace tavlo::testing {
namespace {

using Flow = FlowScene;

// The screen object becomes active in the same step as the change event, but its controller hears
// of the appearance later. Nothing has arrived 0.05 s after that step and one call has by 0.15 s,
// so the delay lies between the two.
TEST_F(Flow, FirstAppearanceReportsUndefinedAndAppearsAfterTheDelay) {
  Build();
  h.Step();  // the manager's Start presents Home
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].first, SceneType::Undefined);
  EXPECT_EQ(changes[0].second, SceneType::Home);
  EXPECT_TRUE(screen(SceneType::Home)->activeSelf());
  EXPECT_EQ(controller(SceneType::Home)->Count("appear"), 0);
  h.RunFor(0.05);
  EXPECT_EQ(controller(SceneType::Home)->Count("appear"), 0);
  h.RunFor(0.1);
  ASSERT_EQ(controller(SceneType::Home)->Count("appear"), 1);
}

// With the accepted switch at 0 s, the calendar request at 0.3 s is refused and the one at 0.61 s
// goes through. The refused request does not extend the guard, or the second one would still fall
// inside it.
TEST_F(Flow, OnlyTheFirstOfTwoSwitchesWithinTheGuardCounts) {
  Build();
  Settle();
  manager->SwitchToSelectChapterScene();
  h.RunFor(0.3);
  manager->SwitchToCalendarScene();
  EXPECT_EQ(current(), SceneType::ChapterSelect);
  EXPECT_EQ(controller(SceneType::Calendar)->Count("appear"), 0);
  h.RunFor(0.31);  // past 0.6 s since the accepted switch
  manager->SwitchToCalendarScene();
  EXPECT_EQ(current(), SceneType::Calendar);
  // The three changes are Undefined to Home, Home to ChapterSelect and ChapterSelect to Calendar,
  // so the refused request left no event behind.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[2], std::make_pair(SceneType::ChapterSelect, SceneType::Calendar));
}

// No time passes between the refused switch and the accepted one, so a switch refused during a
// word animation does not start the 0.6 s guard either.
TEST_F(Flow, AWordAnimationHoldsSwitchesUntilItStops) {
  Build();
  Settle();
  manager->OnWordAnimPlaying();
  manager->SwitchToSelectChapterScene();
  EXPECT_EQ(current(), SceneType::Home);
  manager->OnWordAnimStop();
  manager->SwitchToSelectChapterScene();
  EXPECT_EQ(current(), SceneType::ChapterSelect);
}

TEST_F(Flow, TheViewNameIsStoredEvenWhenTheSwitchIsDropped) {
  // GameData exists before the manager starts, and the subscription below is made before the first
  // frame. That is why "HomeView", stored when Home is first presented, is the first name in the
  // list.
  GameData* data = SceneObject::Create("GameData")->AddComponent<GameData>();
  Build();
  std::vector<std::string> views;
  Subscription s = data->ViewChangedEvent.Subscribe([&](const std::string& v) { views.push_back(v); });
  Settle();
  manager->SwitchToSelectChapterScene();
  manager->SwitchToCalendarScene();  // inside the guard
  EXPECT_EQ(current(), SceneType::ChapterSelect);
  // After a dropped switch the stored view and the screen shown disagree: the name says Calendar
  // while ChapterSelect is still up. Code that needs the real screen must not rely on the stored
  // name.
  EXPECT_EQ(data->CurrentView(), "Calendar");
  EXPECT_EQ(views, (std::vector<std::string>{"HomeView", "SelectChapterView", "Calendar"}));
}

TEST_F(Flow, SwitchingToTheScreenShownLogsAndAppearsAgain) {
  Build();
  Settle();
  // Capturing starts after Home has settled, so the error found below comes from the repeated
  // switch and not from the first presentation.
  LogCapture log;
  manager->SwitchToHomeScene();
  h.RunFor(0.15);
  EXPECT_TRUE(log.Contains("you're attempt getting into the same scene twice", LogLevel::Error));
  // One appearance comes from the start and one from the repeated switch. The screen is told to
  // appear again without having been told to disappear, so a controller's appear handling must
  // bear being run twice in a row.
  EXPECT_EQ(controller(SceneType::Home)->Count("appear"), 2);
  EXPECT_EQ(controller(SceneType::Home)->Count("disappear"), 0);
  EXPECT_EQ(changes.size(), 1u);  // no change is reported
}

TEST_F(Flow, LeavingTellsTheOldScreenAndRecordsTheTransition) {
  Build();
  Settle();
  manager->SwitchToSelectChapterScene();
  // The chapter list appears at once, the others after the delay.
  EXPECT_EQ(controller(SceneType::ChapterSelect)->Count("appear"), 1);
  EXPECT_EQ(controller(SceneType::Home)->Count("disappear"), 1);
  UISceneStateMachine* home = manager->StateMachine(SceneType::Home);
  UISceneStateMachine* chapter = manager->StateMachine(SceneType::ChapterSelect);
  // The machines are linked in both directions: the one left points to its successor and the one
  // entered points back to where the player came from.
  EXPECT_EQ(home->ToState, chapter);
  EXPECT_EQ(chapter->FromState, home);
  Settle();
  manager->SwitchToSelectLevelScene();
  EXPECT_EQ(controller(SceneType::LevelSelect)->Count("appear"), 0);
  h.RunFor(0.11);
  EXPECT_EQ(controller(SceneType::LevelSelect)->Count("appear"), 1);
  EXPECT_TRUE(screen(SceneType::LevelSelect)->activeSelf());
}

// Back on each screen, with the screen reached first and where back leads. `reach` is a plain function:
// GCC 12's undefined-behaviour sanitizer miscompiles member-function pointers held in such tables.
struct BackCase {
  // One row of the back test. `mode` is put in force after the screen is reached and before back
  // is pressed, and `backFromDaily` is the flag expected afterwards, which is set just for the
  // daily puzzle.
  const char* name;
  void (*reach)(ApplicationSceneManager&);
  GameMode mode;
  SceneType expected;
  bool backFromDaily;
};

// Each lap starts on Home, goes to the row's screen, presses back and returns to Home. The Settle
// calls let the switch guard run out, since a switch made too early would be dropped and the lap
// would check the wrong screen.
TEST_F(Flow, BackOnEachScreenLeadsWhereItShould) {
  const BackCase cases[] = {
      {"chapter", [](ApplicationSceneManager& m) { m.SwitchToSelectChapterScene(); }, GameMode::Normal,
       SceneType::Home, false},
      {"level", [](ApplicationSceneManager& m) { m.SwitchToSelectLevelScene(); }, GameMode::Normal,
       SceneType::ChapterSelect, false},
      {"calendar", [](ApplicationSceneManager& m) { m.SwitchToCalendarScene(); }, GameMode::Normal,
       SceneType::Home, false},
      {"complete", [](ApplicationSceneManager& m) { m.SwitchToCompleteGameScene(); }, GameMode::Normal,
       SceneType::GameComplete, false},
      {"play", [](ApplicationSceneManager& m) { m.SwitchToPlayGameScene(); }, GameMode::Normal,
       SceneType::Home, false},
      {"daily play", [](ApplicationSceneManager& m) { m.SwitchToPlayGameScene(); }, GameMode::Daily,
       SceneType::Calendar, true},
  };
  Build();
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Settle();
    c.reach(*manager);
    // The mode is set after the switch, so back must read it when pressed. The two play rows
    // differ in nothing else on the way in: Normal leads to Home, Daily to Calendar.
    GameData::curGameMode = c.mode;
    HomeViewFlags::isBackFormDaily = false;
    Settle();
    h.PressKey(KeyCode::Escape);
    EXPECT_EQ(current(), c.expected);
    EXPECT_EQ(GameData::curGameMode, GameMode::Normal);
    EXPECT_EQ(HomeViewFlags::isBackFormDaily, c.backFromDaily);
    EXPECT_FALSE(h.engine().quitRequested());
    Settle();
    // Some rows already end on Home. Switching there again would log the same-scene error and make
    // Home appear once more, so it is skipped.
    if (current() != SceneType::Home) manager->SwitchToHomeScene();
    GameData::curGameMode = GameMode::Normal;
  }
}

TEST_F(Flow, BackOnHomeQuitsExceptRightAfterAChange) {
  Build();
  h.Step();
  // The toolbar's buttons are interfaces a machine may implement, so they are looked up by cast. A
  // null result means that the screen does not offer that button.
  auto* home = dynamic_cast<IBack*>(manager->StateMachine(SceneType::Home));
  ASSERT_NE(home, nullptr);
  // Home was presented in the step above. The first tap comes 0.5 s later, inside the 0.6 s lock,
  // and the second at 0.65 s, just past it.
  h.RunFor(0.5);
  home->OnBackBtnTap();  // the toolbar's back, within 0.6 s of the first change
  EXPECT_FALSE(h.engine().quitRequested());
  h.RunFor(0.15);
  home->OnBackBtnTap();
  EXPECT_TRUE(h.engine().quitRequested());
  EXPECT_TRUE(ApplicationController::AboutToQuit);
}

// Same lock as for the toolbar's back, reached through the key. The early press is dropped and not
// remembered: quitting takes a second press.
TEST_F(Flow, TheBackKeyOnHomeQuitsOnceTheLockIsOver) {
  Build();
  h.Step();
  h.RunFor(0.5);
  h.PressKey(KeyCode::Escape);
  EXPECT_FALSE(h.engine().quitRequested());
  Settle();
  h.PressKey(KeyCode::Escape);
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(Flow, PlayButtonsReachThePlayController) {
  Build();
  Settle();
  manager->SwitchToPlayGameScene();
  auto* play = manager->StateMachine(SceneType::GamePlay);
  // The casts are used unchecked, so a play machine that lost one of these interfaces would crash
  // the test instead of failing it. Each tap must reach the controller of the board shown exactly
  // once.
  dynamic_cast<IHint*>(play)->OnHintBtnTap();
  dynamic_cast<IShuffle*>(play)->OnShuffleBtnTap();
  dynamic_cast<IFan*>(play)->OnFanBtnTap();
  dynamic_cast<IDic*>(play)->OnDictionaryBtnTap();
  dynamic_cast<IBonusWords*>(play)->OnBonusWordBtnTap();
  TestController* c = controller(SceneType::GamePlay);
  for (const char* name : {"hint", "shuffle", "fan", "dictionary", "bonus"})
    EXPECT_EQ(c->Count(name), 1) << name;
  EXPECT_EQ(dynamic_cast<IInvite*>(play), nullptr);
}

// The board variant in force picks which of the three play screens is shown.
TEST_F(Flow, ThePlayScreenFollowsTheTestLayoutSwitchAndTheLanguage) {
  // Both the test layout and the trivia switch are on for the whole test. The language change
  // alone moves play from the trivia board to the new one.
  PlayStateMachine::isTestGameMode = true;
  LevelData::triviaSwitch = [] { return true; };
  Build();
  Settle();
  manager->SwitchToPlayGameScene();
  EXPECT_EQ(current(), SceneType::TriviaGamePlay);
  EXPECT_TRUE(screen(SceneType::TriviaGamePlay)->activeSelf());
  EXPECT_FALSE(screen(SceneType::NewGamePlay)->activeSelf());
  h.RunFor(0.15);
  EXPECT_EQ(controller(SceneType::TriviaGamePlay)->Count("appear"), 1);

  Settle();
  manager->SwitchToHomeScene();
  EXPECT_EQ(controller(SceneType::TriviaGamePlay)->Count("disappear"), 1);
  // The language changes while Home is shown, so the board has to be chosen again on the next
  // switch to play and not kept from the first visit.
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  Settle();
  manager->SwitchToPlayGameScene();
  EXPECT_EQ(current(), SceneType::NewGamePlay);
  EXPECT_TRUE(screen(SceneType::NewGamePlay)->activeSelf());
  h.RunFor(0.15);
  EXPECT_EQ(controller(SceneType::NewGamePlay)->Count("appear"), 1);
  EXPECT_EQ(controller(SceneType::TriviaGamePlay)->Count("appear"), 1);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), std::make_pair(SceneType::Home, SceneType::NewGamePlay));
}

// The trivia switch alone is not enough: with the test layout off, the classic board is still
// chosen.
TEST_F(Flow, WithoutTheTestLayoutTheClassicPlayScreenIsShown) {
  LevelData::triviaSwitch = [] { return true; };
  Build();
  Settle();
  manager->SwitchToPlayGameScene();
  EXPECT_EQ(current(), SceneType::GamePlay);
}

// A registered controller replaces the screen's own one. The controller on the GamePlay screen
// must hear nothing, or both would react to the same appearance.
TEST_F(Flow, ARegisteredControllerIsUsedForItsScreens) {
  Build();
  TestController* shared = SceneObject::Create("PlayController")->AddComponent<TestController>();
  manager->RegisterViewController(SceneType::GamePlay, shared);
  Settle();
  manager->SwitchToPlayGameScene();
  h.RunFor(0.15);
  EXPECT_EQ(shared->Count("appear"), 1);
  EXPECT_EQ(controller(SceneType::GamePlay)->Count("appear"), 0);
}

TEST_F(Flow, AControllerThatIsGoneIsSkipped) {
  Build();
  Settle();
  manager->SwitchToSelectLevelScene();
  // The controller is destroyed between the switch and its delayed appearance, so the pending call
  // meets an object that has gone.
  DestroyImmediate(controller(SceneType::LevelSelect)->gameObject);
  h.RunFor(0.15);  // the delayed appearance finds no controller
  Settle();
  manager->SwitchToHomeScene();  // leaving calls no dead controller
  EXPECT_EQ(current(), SceneType::Home);
}

TEST_F(Flow, TheBackgroundStaysWhenShownDuringItsFadeOut) {
  Build();
  SceneObject* background = SceneObject::Create("Background");
  CanvasGroup* group = background->AddComponent<CanvasGroup>();
  group->alpha = 0;
  background->SetActive(false);
  manager->BackgroundCanvas = background;
  manager->backgroundFadeGroup = group;
  manager->ShowBackgroundCanvas();
  h.RunFor(0.6);
  EXPECT_TRUE(background->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  manager->HideBackgroundCanvas();
  // The second show arrives 0.2 s into the fade-out, whose end would switch the object off. That
  // pending end must be cancelled, or the background would vanish after being asked to stay.
  h.RunFor(0.2);
  manager->ShowBackgroundCanvas();
  h.RunFor(0.6);
  EXPECT_TRUE(background->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // An undisturbed hide does switch the object off within 0.6 s, which shows that the wait after
  // the interrupted fade was long enough to reveal a leftover one.
  manager->HideBackgroundCanvas();
  h.RunFor(0.6);
  EXPECT_FALSE(background->activeSelf());
}

}  // namespace
}  // namespace tavlo::testing
