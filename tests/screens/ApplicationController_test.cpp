// The back key (pop-ups first, the locks), pause and resume counting, and quitting.
#include <gtest/gtest.h>

#include <vector>

#include "FlowFixtures.h"
#include "platform/store/Application.h"

namespace tavlo::testing {
namespace {

using AppController = FlowScene;

// One key press does one thing: the first closes the pop-up and leaves the screen alone, the
// second finds no pop-up and goes back to Home.
TEST_F(AppController, BackWithAPopupOpenClosesOnlyThePopup) {
  int popups = 1;
  // The return value tells the controller whether a pop-up took the key press; false lets the
  // press go on to the screen.
  ApplicationController::hooks.tryHidePresendingView = [&] {
    if (popups == 0) return false;
    --popups;
    return true;
  };
  Build();
  Settle();
  manager->SwitchToSelectChapterScene();
  Settle();
  h.PressKey(KeyCode::Escape);
  EXPECT_EQ(popups, 0);
  EXPECT_EQ(current(), SceneType::ChapterSelect);
  h.PressKey(KeyCode::Escape);
  EXPECT_EQ(current(), SceneType::Home);
}

// Each lock keeps the back key from the screen (and from the pop-ups where it is checked first).
struct LockCase {
  const char* name;
  void (*lock)(ApplicationSceneManager&, ApplicationController&);
  // True where the pop-up is asked before the lock takes effect, so the first press still closes
  // it.
  bool popupStillCloses;
};

// Each case presses twice under the lock. In the first two the pop-up stays open through both
// presses. With a completed level the first press closes it and the second meets the lock on the
// screen itself. The screen has to stay Calendar either way.
TEST_F(AppController, TheBackKeyIsInertWhileLocked) {
  const LockCase cases[] = {
      {"escape disabled",
       [](ApplicationSceneManager&, ApplicationController& a) { a.SetDisableEscape(true); }, false},
      {"board animation",
       [](ApplicationSceneManager&, ApplicationController&) { TavloLetterLayout::isSceneInAnimPlay = true; },
       false},
      {"level completed", [](ApplicationSceneManager& m, ApplicationController&) { m.OnLevelCompleted(); },
       true},
  };
  int closed = 0;
  bool popupOpen = false;
  ApplicationController::hooks.tryHidePresendingView = [&] {
    if (!popupOpen) return false;
    popupOpen = false;
    ++closed;
    return true;
  };
  Build();
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    Settle();
    // The previous case ended on Home, where going back could not show whether the lock held.
    manager->SwitchToCalendarScene();
    Settle();
    closed = 0;
    popupOpen = true;
    c.lock(*manager, *app);
    h.PressKey(KeyCode::Escape);
    EXPECT_EQ(closed, c.popupStillCloses ? 1 : 0);
    h.PressKey(KeyCode::Escape);
    EXPECT_EQ(current(), SceneType::Calendar);

    // Releases all three locks whichever case ran, so none leaks into the next. The pop-up flag is
    // cleared too, because a pop-up left open would take the last press. That press then reaches
    // Home, which shows that the lock was what held the screen.
    app->EnableEscape();
    TavloLetterLayout::isSceneInAnimPlay = false;
    manager->IsLevelCompletedSetToFalse();
    popupOpen = false;
    h.PressKey(KeyCode::Escape);
    EXPECT_EQ(current(), SceneType::Home);
  }
}

// The lock still holds 0.65 s after the change and is gone at 0.75 s. The expected list is true
// for the switch to Calendar, false when the lock ends, and true again because the back key's own
// change to Home locks once more.
TEST_F(AppController, TheBackKeyIsLockedForAMomentAfterEveryChange) {
  Build();
  std::vector<bool> assignments;
  Settle();
  // Subscribing after Settle keeps the assignments made by the opening screen out of the list.
  Subscription s = app->onDisableEscapeValueChanged.Subscribe([&](bool v) { assignments.push_back(v); });
  manager->SwitchToCalendarScene();
  EXPECT_TRUE(app->disableEscape());
  h.RunFor(0.65);
  h.PressKey(KeyCode::Escape);
  EXPECT_EQ(current(), SceneType::Calendar);
  h.RunFor(0.1);
  EXPECT_FALSE(app->disableEscape());
  h.PressKey(KeyCode::Escape);
  EXPECT_EQ(current(), SceneType::Home);
  EXPECT_EQ(assignments, (std::vector<bool>{true, false, true}));
  app->EnableEscape();
  app->EnableEscape();
  EXPECT_EQ(assignments.size(), 5u);  // every assignment is reported, also of the same value
}

// Plays three pause and resume pairs: before the configuration is ready, after it, and one caused
// by an advertisement. The interstitial count goes 0, 1, 1 while pauseCnt and the cancels reach 3.
TEST_F(AppController, ResumesCountAndOnlyLaterOnesAskForAnInterstitial) {
  int interstitials = 0, cancels = 0, reschedules = 0, pauses = 0;
  bool ready = false;
  ApplicationController::hooks.tryShowInterstitial = [&] { ++interstitials; };
  ApplicationController::hooks.cancelNotifications = [&] { ++cancels; };
  ApplicationController::hooks.rescheduleNotifications = [&] { ++reschedules; };
  // Captures `ready` by reference, so changing the variable later takes effect without building
  // the scene again.
  ApplicationController::hooks.configReady = [&] { return ready; };
  Build();
  h.Step();
  Subscription s = app->onApplicationPauseAction.Subscribe([&] { ++pauses; });

  Application::onApplicationPause(true);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(reschedules, 0);  // the configuration is not ready yet
  Application::onApplicationPause(false);
  EXPECT_EQ(interstitials, 0);  // the first resume never shows one
  EXPECT_EQ(app->pauseCnt, 1);

  ready = true;
  Application::onApplicationPause(true);
  EXPECT_EQ(reschedules, 1);
  Application::onApplicationPause(false);
  EXPECT_EQ(interstitials, 1);

  // The flag covers a single pause and is cleared on the resume. That resume still counts in
  // pauseCnt; it is just the interstitial that is left out.
  ApplicationController::applicationPauseByAd = true;
  Application::onApplicationPause(true);
  Application::onApplicationPause(false);
  EXPECT_EQ(interstitials, 1);  // the advertisement caused that pause
  EXPECT_FALSE(ApplicationController::applicationPauseByAd);
  EXPECT_EQ(app->pauseCnt, 3);
  EXPECT_EQ(cancels, 3);
}

TEST_F(AppController, CancelRestoresTimeAndStartDisablesMultiTouch) {
  Build();
  h.Step();
  EXPECT_FALSE(Input::multiTouchEnabled);
  // Sets by hand the state that Cancel has to undo: stopped time and a raised didshow.
  Time::timeScale = 0;
  app->didshow = true;
  app->Cancel();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(app->didshow);
}

TEST_F(AppController, GoingAwayReportsTheQuit) {
  Build();
  h.Step();
  int quits = 0;
  Subscription s = app->onApplicationQuitAction.Subscribe([&] { ++quits; });
  // What is checked after the shutdown is a local counter and a static flag, so the test does not
  // touch `app` once the engine has gone down.
  h.engine().Shutdown();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(ApplicationController::AboutToQuit);
}

}  // namespace
}  // namespace tavlo::testing
