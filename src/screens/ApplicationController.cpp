// The back key each frame, the back-key lock around screen changes, pause and resume, and quitting.
#include "screens/ApplicationController.h"

#include "board/TavloLetterLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/schedule/Engine.h"
#include "platform/store/Application.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/SceneButtons.h"
#include "screens/UISceneStateMachine.h"

namespace tavlo {

// Handles the back key, the app's pause and resume, and quitting. Each frame HandleBackKey offers
// the key first to the pop-up hook and then to the presenting machine. A screen change sets
// disableEscape_ and a delayed EnableEscape clears it, so the key is ignored in between. Resumes
// share applicationPauseByAd and pauseCnt to decide whether an interstitial is tried.
void ApplicationController::Awake() {
  Instance = this;
  AboutToQuit = false;
  Listen(Application::onApplicationPause.Subscribe([this](bool paused) { OnApplicationPause(paused); }));
}

void ApplicationController::Start() {
  Input::multiTouchEnabled = false;
  // The manager presents its first screen in its own, later Start, so a subscription made here
  // still hears the first change.
  if (ApplicationSceneManager* manager = ApplicationSceneManager::Instance) {
    Listen(manager->onPresentingSceneChange.Subscribe(
        [this](SceneType source, SceneType destination) { OnPresentingSceneChange(source, destination); }));
  } else {
    Debug::LogWarning(
        "[ApplicationController] no scene manager: the back key is not locked around screen changes");
  }
}

void ApplicationController::SetDisableEscape(bool value) {
  disableEscape_ = value;
  if (onDisableEscapeValueChanged.HasListeners()) onDisableEscapeValueChanged(value);
}

void ApplicationController::OnPresentingSceneChange(SceneType, SceneType) {
  // Drops the unlock of an earlier change. With changes at 0 s and 0.65 s, the old timer would
  // free the key at 0.7 s, only 0.05 s into the second lock.
  CancelInvoke("EnableEscape");
  SetDisableEscape(true);
  Invoke("EnableEscape", kEscapeLockSeconds, [this] { EnableEscape(); });
}

void ApplicationController::HandleBackKey() {
  if (disableEscape_ || TavloLetterLayout::isSceneInAnimPlay || !Input::GetKeyDown(KeyCode::Escape)) return;
  // Asked before the level-completed check, so a pop-up can still be closed on a completed level.
  if (hooks.tryHidePresendingView && hooks.tryHidePresendingView()) return;
  ApplicationSceneManager* manager = ApplicationSceneManager::Instance;
  if (!manager || manager->isLevelCompleted) return;
  // With no machine presented, or one that does not implement IBack, the cast gives null and the
  // key does nothing.
  if (auto* back = dynamic_cast<IBack*>(manager->PresentingSceneFSM())) back->OnBackBtnTap();
}

void ApplicationController::Close() { QuitApplication(); }

void ApplicationController::QuitApplication() {
  AboutToQuit = true;
  if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

void ApplicationController::Cancel() {
  Time::timeScale = 1;
  didshow = false;
}

void ApplicationController::OnApplicationPause(bool paused) {
  if (paused) {
    if (onApplicationPauseAction.HasListeners()) onApplicationPauseAction();
    if (hooks.configReady && hooks.configReady() && hooks.rescheduleNotifications)
      hooks.rescheduleNotifications();
    return;
  }
  if (hooks.cancelNotifications) hooks.cancelNotifications();
  // The flag covers a single resume: the return from an advertisement clears it and tries no
  // interstitial.
  if (applicationPauseByAd) {
    applicationPauseByAd = false;
  } else if (pauseCnt > 0 && hooks.tryShowInterstitial) {
    hooks.tryShowInterstitial();
  }
  // Counted after the test above, so the first resume sees 0 and tries nothing, while the second
  // sees 1 and may. Returns from an advertisement count too.
  pauseCnt += 1;
}

void ApplicationController::OnDestroy() {
  if (onApplicationQuitAction.HasListeners()) onApplicationQuitAction();
  if (Engine* engine = Engine::Current(); engine && engine->quitting()) AboutToQuit = true;
}

}  // namespace tavlo
