// The entrance and exit of a series button or a level cell: two animation objects whose scale
// animations move the element itself, each played by switching its object off and on again.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "uikit/ElementRef.h"
#include "uikit/LayoutComponents.h"
#include "uikit/SequenceAnimations.h"

namespace tavlo {

class EntranceAnimated : public Behaviour {
 public:
  // Their scale animations bring the element in and take it out.
  ElementRef<RectTransform> appearAnimationObject;
  ElementRef<RectTransform> disappearAnimationObject;

  // The entrance `after` seconds from now; until then the element is not seen.
  void Appear(float after) {
    // An exit still under way would go on scaling what is meant to wait unseen.
    CancelInvoke(kDisappear);
    Switch(disappearAnimationObject.get(), false);
    rectTransform()->localScale = {0, 0, 1};
    Invoke(kAppear, after, [this] { Play(appearAnimationObject.get(), disappearAnimationObject.get()); });
  }
  void Disappear(float after) {
    CancelInvoke(kAppear);
    Invoke(kDisappear, after, [this] { Play(disappearAnimationObject.get(), appearAnimationObject.get()); });
  }
  // Both animation objects off and nothing pending. An object left on would play again by itself the
  // next time its screen is shown, out of its turn.
  void StopAnimations() {
    CancelInvoke(kAppear);
    CancelInvoke(kDisappear);
    Switch(appearAnimationObject.get(), false);
    Switch(disappearAnimationObject.get(), false);
  }

  void OnDisable() override { StopAnimations(); }

  // The two fields of a layout entry.
  static void ReadAnimationFields(EntranceAnimated& element, const nlohmann::ordered_json& fields,
                                  LayoutContext& c) {
    element.appearAnimationObject = ElementRef<RectTransform>::Read(fields, "appearAnimationObject", c);
    element.disappearAnimationObject = ElementRef<RectTransform>::Read(fields, "disappearAnimationObject", c);
  }

 protected:
  // Called by the owner's Awake once both objects are resolved.
  void AimAnimations() {
    Aim(appearAnimationObject.get());
    Aim(disappearAnimationObject.get());
  }
  void ResolveAnimations(const std::string& owner) {
    appearAnimationObject.Resolve(*this, owner + "'s \"appearAnimationObject\"");
    disappearAnimationObject.Resolve(*this, owner + "'s \"disappearAnimationObject\"");
  }

 private:
  static constexpr const char* kAppear = "Appear";
  static constexpr const char* kDisappear = "Disappear";

  static void Switch(RectTransform* rt, bool on) {
    if (rt) rt->gameObject->SetActive(on);
  }
  // Stops the opposite animation object and starts `own` over.
  static void Play(RectTransform* own, RectTransform* opposite) {
    Switch(opposite, false);
    if (own) {
      own->gameObject->SetActive(false);
      own->gameObject->SetActive(true);
    }
  }
  // The scale animations of `object` that name no element of their own move this element: a layout
  // path cannot name the root the animation object sits under. Such an animation may already have
  // taken its own object for its target.
  void Aim(RectTransform* object) {
    if (!object) return;
    for (GUIScaleSequence* animation : object->gameObject->GetComponents<GUIScaleSequence>())
      if (animation->selfPath.unset() && (!animation->self || animation->self.get() == object))
        animation->self = rectTransform();
  }
};

}  // namespace tavlo
