// The one place every screen change goes through: its guards, the current machine and the change event.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"
#include "screens/IViewControllerDelegate.h"
#include "screens/SceneType.h"
#include "uikit/GameEventController.h"

namespace tavlo {

class CanvasGroup;
class UISceneStateMachine;
struct ScreenRow;

// Scene singleton of the main scene, kept across scene loads. It starts after every other object of
// the scene (kExecutionOrder), so the screens, the hub's listeners and the application controller
// are wired when it presents the home screen. It follows each hub published (GameEventLink), since
// it outlives the scene that holds one.
//
// Each screen is a scene object, SceneObjects[type]; its controller is the one registered for the
// type, else the first component on that object (or below it) that implements the delegate. What a
// switch stores and which machine it presents come from the screen table (screens/ScreenTable.h).
class ApplicationSceneManager : public SingleInstance<ApplicationSceneManager> {
 public:
  static constexpr int kExecutionOrder = 1000;
  // Switches are refused this long after an accepted one.
  static constexpr float kChangeGuardSeconds = 0.6f;
  static constexpr float kBackgroundFadeSeconds = 0.5f;

  ApplicationSceneManager();
  ~ApplicationSceneManager() override;

  // The screen presented on the first frame; the game's composition chooses it.
  static inline SceneType firstScreen = SceneType::Home;

  std::array<WeakRef<SceneObject>, kSceneTypeSlots> SceneObjects;
  WeakRef<SceneObject> BackgroundCanvas;
  WeakRef<CanvasGroup> backgroundFadeGroup;

  // (source, destination); the source of the first change is Undefined.
  Event<SceneType, SceneType> onPresentingSceneChange;

  bool isPlayWordAnim = false;    // a found word's animation is playing: the board's or its flying letters'
  bool isLevelCompleted = false;  // every answer word of the level was just found
  bool isChangingScene = false;   // a switch was accepted less than kChangeGuardSeconds ago

  UISceneStateMachine* PresentingSceneFSM() const { return presenting_; }
  // Presents `machine`: the same machine again appears again; during a word animation or the change
  // guard the request is dropped; otherwise the current machine leaves to it.
  void SetPresentingSceneFSM(UISceneStateMachine* machine);

  // Stores the screen's view name as the current view (also when the guard then drops the switch)
  // and presents its machine, created on the first switch to it.
  void SwitchTo(SceneType type);
  void SwitchToHomeScene() { SwitchTo(SceneType::Home); }
  void SwitchToPlayGameScene() { SwitchTo(SceneType::GamePlay); }
  void SwitchToCompleteGameScene() { SwitchTo(SceneType::GameComplete); }
  void SwitchToSelectChapterScene() { SwitchTo(SceneType::ChapterSelect); }
  void SwitchToSelectLevelScene() { SwitchTo(SceneType::LevelSelect); }
  void SwitchToCalendarScene() { SwitchTo(SceneType::Calendar); }

  // The flying letters' hold. The board holds the guard on its own through its word-animation events:
  // the two overlap (letters land after the board's 0.5 s; the trivia board's animation outlasts
  // them), so each releases only its own hold.
  void OnWordAnimPlaying() { SetWordAnimHold(lettersFlying_, true); }
  void OnWordAnimStop() { SetWordAnimHold(lettersFlying_, false); }
  void OnLevelCompleted() { isLevelCompleted = true; }
  void IsLevelCompletedSetToFalse() { isLevelCompleted = false; }
  // Fades the shared background in (0.5 s) when it is off, and out and off when it is on.
  void ShowBackgroundCanvas();
  void HideBackgroundCanvas();

  // Screen controllers that do not sit on their screen's object register here (several types may
  // share one controller). A later registration for a type replaces the earlier one.
  void RegisterViewController(SceneType type, ViewControllerRef controller);
  ViewControllerRef ViewControllerFor(SceneType type) const;

  // The machine of a screen, or null before its first switch (the three boards share the play one).
  UISceneStateMachine* StateMachine(SceneType type) const;

  void Awake() override;
  void OnEnable() override { Instance = this; }
  void Start() override;

 private:
  void StoreCurrentView(const std::string& viewName);
  // The board's gesture gate sits below the screens, so it hears here that the play screen starts to
  // go (the swipe is dropped and the board locked) or is shown again (unlocked unless a pop-up is open);
  // the word tray empties as the play screen starts to go.
  static void TellGestureGate(SceneType source, SceneType destination);
  // Activates the screen object of `type`; false (logged once per type) when there is none.
  bool ActivateScreen(SceneType type);
  // The machine that presents `row`'s screen, created on first use, with its screen active and its
  // controller bound.
  UISceneStateMachine* Prepare(const ScreenRow& row);

  void SetWordAnimHold(bool& hold, bool on) {
    hold = on;
    isPlayWordAnim = boardAnimating_ || lettersFlying_;
  }

  bool boardAnimating_ = false;
  bool lettersFlying_ = false;
  UISceneStateMachine* presenting_ = nullptr;
  std::array<ViewControllerRef, kSceneTypeSlots> registered_;
  std::array<bool, kSceneTypeSlots> warnedMissingScreen_{};
  TweenPtr backgroundFade_;
  bool backgroundHiding_ = false;
  // Indexed by the owning screen's type; screens that share a machine find it at their owner's.
  std::array<std::unique_ptr<UISceneStateMachine>, kSceneTypeSlots> machines_;
  GameEventLink hub_;
};

}  // namespace tavlo
