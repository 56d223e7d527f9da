// The small reusable pieces beside the screen controller: toolbar button animations, press feedback,
// pop-up registration, the back-key switch, the dimmed pop-up and self-destruction on disable.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Graphic.h"
#include "screens/IPopupView.h"

namespace tavlo {

// A toolbar button that slides in and out: each listed object carries an animation that plays when
// the object is activated, so entering or leaving restarts those objects.
class UIViewAnimatableButton : public Behaviour {
 public:
  std::vector<WeakRef<SceneObject>> EnterAnimationControlObject;
  std::vector<WeakRef<SceneObject>> EvacuateAnimationControlObject;
  bool didEnter = false;

  // Child paths (relative to this element) a layout file names; added to the lists above on first
  // use, since the layout may create the children after this component.
  std::vector<std::string> enterPaths;
  std::vector<std::string> evacuatePaths;

  void Enter();
  void Evacuate();
  void Start() override { ResolvePaths(); }

 private:
  void ResolvePaths();
  bool resolved_ = false;
};

// Press feedback: a pressed image while held (after 0.3 s when delayed) and a bounce on click.
class UIViewButton : public Behaviour {
 public:
  static constexpr float kPointerDownImageDelay = 0.3f;

  WeakRef<Image> pointerDownImage;
  std::string pointerDownImagePath;  // from a layout file, resolved when the button starts
  bool ScaleWhenPointerClick = true;
  bool DelayShowPointerDownImage = true;
  bool pointerDown = false;

  void PointerDown();
  void PointerUp();
  void PointerClick();
  void ShowPointerDownImage();
  void Start() override;
};

// Registers its element as a pop-up while it is active.
class GuiPopStackView : public Behaviour, public IPopupView {
 public:
  void CloseView() override {}
  void OnEnable() override;
  void OnDisable() override;
};

// The back key is off while this component is enabled, even when something else turns it on.
class DisableApplicationEscape : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription watching_;
};

// What a view answers when asked to close itself.
class ICloseView {
 public:
  virtual ~ICloseView() = default;
  virtual void CloseView() = 0;
};

// A dimmed pop-up: the shadow fades in with the entrance animation and out with the exit animation.
class GUIShadowViewController : public Behaviour, public ICloseView {
 public:
  static constexpr float kShadowAlpha = 0.8f;
  static constexpr float kFadeSeconds = 0.5f;

  WeakRef<Image> BackgroundShadow;
  WeakRef<SceneObject> settingViewAppearAnimationObject;
  WeakRef<SceneObject> settingViewDisppearAnimationObject;
  // Child paths from a layout file, resolved when the view wakes.
  std::string backgroundShadowPath, appearPath, disappearPath;

  void OnEnable() override;
  void CloseView() override;

 private:
  void ResolvePaths();
};

// Destroys its element when the element is disabled.
class AutoDestroyOnDisable : public Behaviour {
 public:
  void OnDisable() override;
};

}  // namespace tavlo
