// What a screen controller answers when its screen enters and leaves, and a reference to one that
// turns null when the controller goes away.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace tavlo {

class IViewControllerDelegate {
 public:
  virtual ~IViewControllerDelegate() = default;
  virtual void ViewWillAppear() = 0;
  virtual void ViewWillDisappear() = 0;
};

// Screen controllers are engine objects (components) that implement the delegate. The state machines
// outlive a scene's objects, so they hold this instead of a raw pointer.
class ViewControllerRef {
 public:
  ViewControllerRef() = default;
  template <class C>
  requires std::is_base_of_v<IViewControllerDelegate, C> && std::is_base_of_v<Object, C> ViewControllerRef(
      C* controller)  // NOLINT: implicit, reads like assigning a reference
      : delegate_(controller) {
    if (controller) alive_ = static_cast<const Object*>(controller)->aliveToken();
  }
  // A delegate found on a component: `owner` is the engine object that carries it.
  static ViewControllerRef Of(IViewControllerDelegate* delegate, const Object* owner) {
    ViewControllerRef ref;
    if (!delegate || !owner) return ref;
    ref.delegate_ = delegate;
    ref.alive_ = owner->aliveToken();
    return ref;
  }
  // A delegate that is not an engine object: the caller keeps it alive while it is bound.
  static ViewControllerRef Unowned(IViewControllerDelegate* delegate) {
    ViewControllerRef ref;
    ref.delegate_ = delegate;
    ref.unowned_ = true;
    return ref;
  }

  IViewControllerDelegate* get() const {
    if (!delegate_) return nullptr;
    return unowned_ || !alive_.expired() ? delegate_ : nullptr;
  }
  IViewControllerDelegate* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  IViewControllerDelegate* delegate_ = nullptr;
  std::weak_ptr<void> alive_;
  bool unowned_ = false;
};

}  // namespace tavlo
