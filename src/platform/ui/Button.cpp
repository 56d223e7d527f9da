// Button click rules and transition state.
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace tavlo {

Button::Button(const Button& other)
    : Cloneable<Button>(other),
      interactable(other.interactable),
      onClick(other.onClick),
      targetGraphic(other.targetGraphic),
      transition(other.transition),
      colors(other.colors),
      pressedScale(other.pressedScale) {
  // Up to Awake the copy still refers to the original's graphic; only a path is recorded here,
  // since the lookup has to start from the copy's own object.
  copiedTarget_.Remember(other.gameObject, other.targetGraphic);
}

// Resolve comes first because the fallback fills only an empty reference, including one that
// Resolve cleared for want of a matching graphic.
void Button::Awake() {
  copiedTarget_.Resolve(gameObject, targetGraphic);
  if (!targetGraphic && gameObject) targetGraphic = gameObject->GetComponent<Graphic>();
}

// Without this reset, a button disabled while held would read as Pressed when enabled again.
void Button::OnDisable() { pressed_ = hovered_ = false; }

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject);
}

// The checks run in order of priority, so a held button that stops being interactable reads as
// Disabled, though pressed_ stays set.
Button::State Button::state() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

Color Button::tint() const {
  if (transition != Transition::ColorTint) return Color::white();
  Color c = colors.normalColor;
  switch (state()) {
    case State::Normal:
      c = colors.normalColor;
      break;
    case State::Highlighted:
      c = colors.highlightedColor;
      break;
    case State::Pressed:
      c = colors.pressedColor;
      break;
    case State::Disabled:
      c = colors.disabledColor;
      break;
  }
  float m = colors.colorMultiplier;
  // The multiplier scales alpha too, and clamping follows it: a channel of 0.8 with multiplier 2
  // gives 1, not 1.6.
  return {Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m)};
}

float Button::transitionScale() const {
  return transition == Transition::Scale && state() == State::Pressed ? pressedScale : 1.f;
}

void Button::Press() {
  if (IsInteractable()) onClick();
}

void Button::OnPointerDown(PointerEventData& data) {
  // Only button 0 sets or clears the flag, so releasing another button does not end a press.
  if (data.button == 0) pressed_ = true;
}
void Button::OnPointerUp(PointerEventData& data) {
  if (data.button == 0) pressed_ = false;
}
void Button::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Button::OnPointerExit(PointerEventData&) { hovered_ = false; }
void Button::OnPointerClick(PointerEventData& data) {
  if (data.button == 0) Press();
}

}  // namespace tavlo
