// The base of the screen controllers: the canvas group they fade, the root they switch off once faded
// out, and the sorting order they set when a fade is done.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Canvas.h"
#include "screens/IViewControllerDelegate.h"
#include "uikit/ElementRef.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

template <class T>
class FadingViewController : public SingleInstance<T>, public IViewControllerDelegate {
 public:
  static constexpr int kShownSortingOrder = 1, kHiddenSortingOrder = 0;

  // The whole screen (faded) and its root (deactivated once faded out); both default to this
  // component's own object when unset.
  ElementRef<CanvasGroup> ViewCanvasGroup;
  WeakRef<SceneObject> CanvasObject;
  ElementRef<Canvas> canvas;
  float fadeOutDuration = 0.5f;
  float fadeInDuration = 0.5f;
  // Between ViewWillAppear and ViewWillDisappear.
  bool shown = false;

  void OnDestroy() override {
    if (fade_) fade_->Kill();
  }

  // The fields every such controller reads from its layout entry.
  static void ReadFadeFields(FadingViewController& controller, const nlohmann::ordered_json& fields,
                             LayoutContext& c) {
    controller.ViewCanvasGroup = ElementRef<CanvasGroup>::Read(fields, "ViewCanvasGroup", c);
    controller.canvas = ElementRef<Canvas>::Read(fields, "canvas", c);
    controller.fadeInDuration = c.Float(fields, "fadeInDuration", 0.5f);
    controller.fadeOutDuration = c.Float(fields, "fadeOutDuration", 0.5f);
  }

 protected:
  SceneObject* Root() { return CanvasObject ? CanvasObject.get() : this->gameObject; }
  void SetSortingOrder(int order) {
    Canvas* c = canvas.unset() ? this->gameObject->template GetComponent<Canvas>()
                               : canvas.Resolve(*this, TypeName<T>() + "'s \"canvas\"");
    if (c) c->sortingOrder = order;
  }
  // Fades in and then sets the shown sorting order, and `done`.
  void FadeIn(std::function<void()> done = {}) {
    Fade(1, fadeInDuration, [this, done] {
      SetSortingOrder(kShownSortingOrder);
      if (done) done();
    });
  }
  // Fades out, then sets the hidden sorting order, runs `done` and switches the root off.
  void FadeOut(std::function<void()> done = {}) {
    Fade(0, fadeOutDuration, [this, done] {
      SetSortingOrder(kHiddenSortingOrder);
      if (done) done();
      Root()->SetActive(false);
    });
  }

 protected:
  CanvasGroup* Group() {
    if (ViewCanvasGroup.unset()) return this->gameObject->template GetComponent<CanvasGroup>();
    return ViewCanvasGroup.Resolve(*this, TypeName<T>() + "'s \"ViewCanvasGroup\"");
  }

 private:
  void Fade(float alpha, float duration, std::function<void()> done) {
    if (fade_) fade_->Kill();
    if (CanvasGroup* group = Group()) {
      fade_ = DOFade(group, alpha, duration);
      fade_->OnComplete(std::move(done));
    } else {
      done();
    }
  }
  TweenPtr fade_;
};

}  // namespace tavlo
