// The small view components: button animations and press feedback, pop-up registration, the back-key
// switch, the dimmed pop-up and destruction on disable.
#include "screens/ViewComponents.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/PointerEvents.h"
#include "screens/ApplicationController.h"
#include "uikit/LayoutLoader.h"

namespace tavlo {
namespace {

// Deactivating first makes an animation object start over when it is activated again.
void Replay(SceneObject* o) {
  // A weak reference whose object is gone arrives here as null and is skipped.
  if (!o) return;
  if (o->activeSelf()) o->SetActive(false);
  o->SetActive(true);
}

// Appends to whatever the list already holds, so an object that is both listed directly and named
// by a path is replayed twice. Empty paths and paths that find nothing are passed over.
void AddResolved(const SceneObject* element, const std::vector<std::string>& paths,
                 std::vector<WeakRef<SceneObject>>& into) {
  for (const std::string& path : paths)
    if (!path.empty())
      if (SceneObject* o = FindLayoutElement(element, path)) into.emplace_back(o);
}

}  // namespace

// Enter, Evacuate and Start all come through here, because a screen change may reach the button
// before its Start. The flag goes up before the lookups, so the paths are added once and a path
// that finds no element is not tried again.
void UIViewAnimatableButton::ResolvePaths() {
  if (resolved_) return;
  resolved_ = true;
  AddResolved(gameObject, enterPaths, EnterAnimationControlObject);
  AddResolved(gameObject, evacuatePaths, EvacuateAnimationControlObject);
}

// The other direction's objects go inactive: an animation object left active would play again when
// the button's screen comes back, and the last of them to play would decide where the button stands.
void UIViewAnimatableButton::Enter() {
  ResolvePaths();
  for (const auto& o : EvacuateAnimationControlObject)
    if (o) o->SetActive(false);
  for (const auto& o : EnterAnimationControlObject) Replay(o.get());
  // Records the direction last asked for; the animation itself has only just begun.
  didEnter = true;
}

// The mirror of Enter: afterwards the entrance objects are inactive and the exit objects are
// active and playing from their beginning.
void UIViewAnimatableButton::Evacuate() {
  ResolvePaths();
  for (const auto& o : EnterAnimationControlObject)
    if (o) o->SetActive(false);
  for (const auto& o : EvacuateAnimationControlObject) Replay(o.get());
  didEnter = false;
}

// An image set beforehand wins over the path. ScaleWhenPointerClick is read here once, so changing
// it after the start neither adds nor removes the bounce.
void UIViewButton::Start() {
  if (!pointerDownImagePath.empty() && !pointerDownImage)
    if (SceneObject* o = FindLayoutElement(gameObject, pointerDownImagePath))
      pointerDownImage = o->GetComponent<Image>();
  EventTrigger* trigger = gameObject->GetComponent<EventTrigger>();
  if (!trigger) trigger = gameObject->AddComponent<EventTrigger>();
  Listen(trigger->onPointerDown.Subscribe([this](PointerEventData&) { PointerDown(); }));
  Listen(trigger->onPointerUp.Subscribe([this](PointerEventData&) { PointerUp(); }));
  if (ScaleWhenPointerClick)
    Listen(trigger->onPointerClick.Subscribe([this](PointerEventData&) { PointerClick(); }));
}

// With the delay on, a press released before 0.3 s never shows the image, since PointerUp cancels
// the pending call. The flag is set first because ShowPointerDownImage checks it.
void UIViewButton::PointerDown() {
  pointerDown = true;
  if (DelayShowPointerDownImage)
    Invoke("ShowPointerDownImage", kPointerDownImageDelay, [this] { ShowPointerDownImage(); });
  else
    ShowPointerDownImage();
}

void UIViewButton::PointerUp() {
  pointerDown = false;
  // The name has to match the one given to Invoke in PointerDown, or the pending call is not
  // found.
  CancelInvoke("ShowPointerDownImage");
  if (Image* image = pointerDownImage.get()) image->gameObject->SetActive(false);
}

void UIViewButton::ShowPointerDownImage() {
  // Keeps the image hidden if the call comes when the button is no longer held.
  if (!pointerDown) return;
  if (Image* image = pointerDownImage.get()) image->gameObject->SetActive(true);
}

// Grows to 1.25 in 0.3 s and returns to 1 in 0.25 s, 0.55 s in all. Tweens already on the
// transform are stopped first, so quick clicks do not pull the scale two ways. The bounce ends at
// scale 1 whatever scale the element had before.
void UIViewButton::PointerClick() {
  RectTransform* rt = transform();
  DOKill(rt);
  SequencePtr bounce = Sequence::Create();
  bounce->Append(DOScale(rt, 1.25f, 0.3f));
  bounce->Append(DOScale(rt, 1.f, 0.25f));
}

// Goes through a hook, so this component needs no knowledge of the screen controller; while the
// hook is unset the element is simply not registered.
void GuiPopStackView::OnEnable() {
  if (ApplicationController::hooks.pushViewToPresendingStack)
    ApplicationController::hooks.pushViewToPresendingStack(gameObject);
}

// Hands over its own object, so the entry to remove is named rather than taken to be the topmost
// one.
void GuiPopStackView::OnDisable() {
  if (ApplicationController::hooks.popPresendingViewMatchGameObject)
    ApplicationController::hooks.popPresendingViewMatchGameObject(gameObject);
}

// Switches the key off, then answers each change back to false by switching it off again. The
// handler ignores changes to true, so its own call does not set it off a second time.
void DisableApplicationEscape::OnEnable() {
  ApplicationController* app = ApplicationController::Instance;
  if (!app) return;
  app->SetDisableEscape(true);
  watching_ = app->onDisableEscapeValueChanged.Subscribe([](bool disabled) {
    if (!disabled && ApplicationController::Instance) ApplicationController::Instance->SetDisableEscape(true);
  });
}

void DisableApplicationEscape::OnDisable() {
  // Must come before the switch is released below: a handler still subscribed would answer that
  // false by setting true again.
  watching_.Reset();
  if (ApplicationController::Instance) ApplicationController::Instance->SetDisableEscape(false);
}

// Fills only references that are still empty. There is no done flag, so a child that was not found
// is looked for again at the next opening or closing.
void GUIShadowViewController::ResolvePaths() {
  if (!BackgroundShadow && !backgroundShadowPath.empty())
    if (SceneObject* o = FindLayoutElement(gameObject, backgroundShadowPath))
      BackgroundShadow = o->GetComponent<Image>();
  if (!settingViewAppearAnimationObject && !appearPath.empty())
    settingViewAppearAnimationObject = FindLayoutElement(gameObject, appearPath);
  if (!settingViewDisppearAnimationObject && !disappearPath.empty())
    settingViewDisppearAnimationObject = FindLayoutElement(gameObject, disappearPath);
}

void GUIShadowViewController::OnEnable() {
  ResolvePaths();
  if (Image* shadow = BackgroundShadow.get()) {
    // If the view was hidden in the middle of closing and is shown again, the old fade-out must
    // not run on, as its completion would deactivate the view.
    DOKill(shadow);
    DOFade(shadow, kShadowAlpha, kFadeSeconds);
  }
  if (SceneObject* exit = settingViewDisppearAnimationObject.get()) exit->SetActive(false);
  if (SceneObject* entrance = settingViewAppearAnimationObject.get()) {
    // Off and on again, because the animation plays on activation and an object already active
    // would not restart.
    entrance->SetActive(false);
    entrance->SetActive(true);
  }
}

// With a shadow the view stays active for the 0.5 s fade and is deactivated when that completes,
// so callers must not expect it to be inactive on return. Without one there is no fade to wait for
// and it goes inactive at once.
void GUIShadowViewController::CloseView() {
  ResolvePaths();
  // The view may be destroyed while the shadow fades; the weak reference then yields null and the
  // completion does nothing.
  WeakRef<SceneObject> view(gameObject);
  if (Image* shadow = BackgroundShadow.get()) {
    DOKill(shadow);
    DOFade(shadow, 0, kFadeSeconds)->OnComplete([view] {
      if (SceneObject* o = view.get()) o->SetActive(false);
    });
  } else {
    gameObject->SetActive(false);
  }
  if (SceneObject* entrance = settingViewAppearAnimationObject.get()) entrance->SetActive(false);
  Replay(settingViewDisppearAnimationObject.get());
}

// Hiding such an element is final: it cannot be shown again and has to be created anew.
void AutoDestroyOnDisable::OnDisable() { Destroy(gameObject); }

}  // namespace tavlo
