// The base of the screen state machines: one per screen, entered from and left to another machine.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "screens/IViewControllerDelegate.h"
#include "screens/SceneType.h"

namespace tavlo {

// A machine drives one screen controller. Machines are created once, on the first switch to their
// screen, and reused; FromState and ToState hold the last transition. Timers (the delayed appearance)
// run on `host`, the object that owns the machines, so they end with it.
class UISceneStateMachine {
 public:
  static constexpr float kAppearDelay = 0.1f;

  UISceneStateMachine(SceneType sceneType, ViewControllerRef controller, Behaviour* host);
  virtual ~UISceneStateMachine() = default;
  UISceneStateMachine(const UISceneStateMachine&) = delete;
  UISceneStateMachine& operator=(const UISceneStateMachine&) = delete;

  ViewControllerRef viewController;
  SceneType type;
  UISceneStateMachine* FromState = nullptr;
  UISceneStateMachine* ToState = nullptr;

  // FromState = fromState, then Next().
  virtual void EnterFrom(UISceneStateMachine* fromState);
  // The controller's ViewWillAppear, kAppearDelay seconds from now.
  virtual void Next();
  // The controller's ViewWillDisappear, ToState = toState, then toState->EnterFrom(this).
  virtual void LeaveTo(UISceneStateMachine* toState);

 protected:
  void AppearNow() const;
  WeakRef<Behaviour> host_;
};

}  // namespace tavlo
