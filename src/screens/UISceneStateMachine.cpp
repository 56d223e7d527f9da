// The screen state machine base: entering, the delayed appearance and leaving.
#include "screens/UISceneStateMachine.h"

namespace tavlo {

UISceneStateMachine::UISceneStateMachine(SceneType sceneType, ViewControllerRef controller, Behaviour* host)
    : viewController(controller), type(sceneType), host_(host) {}

void UISceneStateMachine::EnterFrom(UISceneStateMachine* fromState) {
  FromState = fromState;
  Next();
}

void UISceneStateMachine::Next() {
  Behaviour* host = host_.get();
  if (!host) {
    // A machine without a live host still shows its screen, only without the delay.
    AppearNow();
    return;
  }
  ViewControllerRef controller = viewController;
  host->Invoke("ViewWillAppear", kAppearDelay, [controller] {
    if (IViewControllerDelegate* c = controller.get()) c->ViewWillAppear();
  });
}

void UISceneStateMachine::AppearNow() const {
  if (IViewControllerDelegate* c = viewController.get()) c->ViewWillAppear();
}

void UISceneStateMachine::LeaveTo(UISceneStateMachine* toState) {
  if (IViewControllerDelegate* c = viewController.get()) c->ViewWillDisappear();
  ToState = toState;
  if (toState) toState->EnterFrom(this);
}

}  // namespace tavlo
