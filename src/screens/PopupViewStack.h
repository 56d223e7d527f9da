// The stack of open pop-up views: the back key closes the topmost first, and the board rests meanwhile.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Singleton.h"

namespace tavlo {

class IPopupView;

// Scene singleton. When it wakes it takes over the application controller's pop-up hooks, so every
// pop-up view that is shown joins it and leaves it when it closes, and the back key asks it first.
// Each change of the number of open pop-ups raises onPopupViewOnScreen (some are open) or
// onPopupViewClear (none); the board's gesture gate follows them.
class PopupViewStack : public SingleInstance<PopupViewStack> {
 public:
  Event<> onPopupViewClear;
  Event<> onPopupViewOnScreen;

  // The scene object of each open pop-up, topmost last.
  const std::vector<WeakRef<SceneObject>>& currentPresendingViewObjectStack() const { return stack_; }
  int Count() const { return static_cast<int>(stack_.size()); }

  // `go` joins the stack when it carries an IPopupView; the count is raised either way.
  void PushViewToPresendingStack(SceneObject* go);
  // Closes the topmost pop-up (its CloseView) and takes it off.
  void PopViewFromPresendingStack();
  // A pop-up that closes or goes inactive: taken off (and closed) only when it is the topmost; nothing
  // at all happens while the stack is empty.
  void PopPresendingViewMatchGameObject(SceneObject* go);
  // The back key: false when no pop-up is open, else the topmost is closed.
  bool TryHidePresendingView();

  // The pop-up view `go` carries, or null.
  static IPopupView* PopupViewOf(SceneObject* go);

  void Awake() override;
  void OnEnable() override { Instance = this; }

 private:
  void RaiseCountChange();
  std::vector<WeakRef<SceneObject>> stack_;
};

}  // namespace tavlo
