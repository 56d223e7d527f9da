// The pop-up stack: pushing, closing the topmost, the count events and the board's gesture lock.
#include "screens/PopupViewStack.h"

#include "board/GestureController.h"
#include "platform/core/SceneObject.h"
#include "screens/ApplicationController.h"
#include "screens/IPopupView.h"

namespace tavlo {

void PopupViewStack::Awake() {
  Instance = this;
  ApplicationController::hooks.pushViewToPresendingStack = [](SceneObject* go) {
    if (Instance) Instance->PushViewToPresendingStack(go);
  };
  ApplicationController::hooks.popPresendingViewMatchGameObject = [](SceneObject* go) {
    if (Instance) Instance->PopPresendingViewMatchGameObject(go);
  };
  ApplicationController::hooks.tryHidePresendingView = [] {
    return Instance && Instance->TryHidePresendingView();
  };
  // The gesture gate sits below the screens and cannot listen here itself; the gate of the moment
  // (the board may be built again) is told.
  Listen(onPopupViewOnScreen.Subscribe([] {
    if (GestureController::Instance) GestureController::Instance->OnPopupViewOnScreen();
  }));
  Listen(onPopupViewClear.Subscribe([] {
    if (GestureController::Instance) GestureController::Instance->OnPopupViewClear();
  }));
}

IPopupView* PopupViewStack::PopupViewOf(SceneObject* go) {
  if (!go) return nullptr;
  for (Behaviour* b : go->GetComponents<Behaviour>())
    if (auto* view = dynamic_cast<IPopupView*>(b)) return view;
  return nullptr;
}

void PopupViewStack::PushViewToPresendingStack(SceneObject* go) {
  if (PopupViewOf(go)) stack_.emplace_back(go);
  RaiseCountChange();
}

void PopupViewStack::PopViewFromPresendingStack() {
  if (!stack_.empty()) {
    // Off the stack before it closes: its CloseView comes back here to leave the stack.
    SceneObject* top = stack_.back().get();
    stack_.pop_back();
    if (IPopupView* view = PopupViewOf(top)) view->CloseView();
  }
  RaiseCountChange();
}

void PopupViewStack::PopPresendingViewMatchGameObject(SceneObject* go) {
  if (stack_.empty()) return;
  if (go && stack_.back().get() == go) {
    stack_.pop_back();
    if (IPopupView* view = PopupViewOf(go)) view->CloseView();
  }
  RaiseCountChange();
}

bool PopupViewStack::TryHidePresendingView() {
  if (stack_.empty()) return false;
  PopViewFromPresendingStack();
  return true;
}

void PopupViewStack::RaiseCountChange() {
  Event<>& change = stack_.empty() ? onPopupViewClear : onPopupViewOnScreen;
  if (change.HasListeners()) change();
}

}  // namespace tavlo
