// The back key, pause and resume, and quitting the application.
#pragma once

#include <functional>

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "screens/SceneType.h"

namespace tavlo {

// What the application controller asks of objects that other subsystems own. Each is unset until its
// owner installs it, and an unset hook is skipped.
struct ApplicationControllerHooks {
  // The screen controller base's pop-up stack: closes the topmost pop-up; false when none is open.
  std::function<bool()> tryHidePresendingView;
  // The same stack for the pop-up views themselves: a view joins it when it is shown (the object
  // carries its IPopupView) and leaves it when it closes.
  std::function<void(SceneObject*)> pushViewToPresendingStack;
  std::function<void(SceneObject*)> popPresendingViewMatchGameObject;
  // Whether the configuration document has been processed.
  std::function<bool()> configReady;
  // Local notifications: schedule again on pause, cancel through every back-end on resume.
  std::function<void()> rescheduleNotifications;
  std::function<void()> cancelNotifications;
  // The advertising client's interstitial attempt on a return from the background.
  std::function<void()> tryShowInterstitial;
};

// Scene singleton of the main scene. Every frame it reads the back key: the topmost pop-up closes
// first; otherwise the current screen's machine answers it (every machine answers back).
class ApplicationController : public SingleInstance<ApplicationController> {
 public:
  // The back key stays off this long after every screen change.
  static constexpr float kEscapeLockSeconds = 0.7f;

  static inline ApplicationControllerHooks hooks;
  // The application is quitting; set on Close and when the controller goes with the application.
  static inline bool AboutToQuit = false;
  // Set by the advertising client just before a full-screen advertisement, which pauses the app.
  static inline bool applicationPauseByAd = false;

  bool disableEscape() const { return disableEscape_; }
  // Raises onDisableEscapeValueChanged on every assignment, also of the value already held.
  void SetDisableEscape(bool value);
  Event<bool> onDisableEscapeValueChanged;

  Event<> onApplicationPauseAction;
  Event<> onApplicationQuitAction;

  int pauseCnt = 0;  // resumes so far
  bool didshow = false;

  // Asks the front end to stop after this frame.
  void Close();
  void Cancel();
  void EnableEscape() { SetDisableEscape(false); }
  // Close without an instance (the home screen's back when the controller is not in the scene).
  static void QuitApplication();

  void OnApplicationPause(bool paused);
  // The back key of this frame, with the rules above.
  void HandleBackKey();

  void Awake() override;
  void OnEnable() override { Instance = this; }
  void Start() override;
  void Update() override { HandleBackKey(); }
  void OnDestroy() override;

 private:
  void OnPresentingSceneChange(SceneType source, SceneType destination);
  bool disableEscape_ = false;
};

}  // namespace tavlo
