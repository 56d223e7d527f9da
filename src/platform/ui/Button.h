// A clickable UI element: onClick when pressed and released over it while interactable, and its tint state.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/CopiedRefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTypes.h"

namespace tavlo {

class Button : public Cloneable<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
 public:
  Button() = default;
  // A copy's target graphic is re-pointed into the copy's subtree at its Awake.
  Button(const Button& other);

  enum class Transition { None, ColorTint, Scale };
  enum class State { Normal, Highlighted, Pressed, Disabled };
  struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::FromBytes(245, 245, 245);
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    float colorMultiplier = 1;
  };

  bool interactable = true;
  ComponentEvent<> onClick;
  // The graphic the transition applies to; defaults to a Graphic on the same object at Awake.
  WeakRef<Graphic> targetGraphic;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  float pressedScale = 0.95f;  // for Transition::Scale

  // Own flag, enabled, active, and every CanvasGroup above allowing interaction.
  bool IsInteractable() const;
  State state() const;
  // What the front end multiplies the target graphic's colour by (white unless ColorTint).
  Color tint() const;
  // What the front end multiplies the target's drawn scale by (1 unless Scale).
  float transitionScale() const;
  // Raises onClick as a click would, when interactable.
  void Press();

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  detail::CopiedRef<Graphic> copiedTarget_;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace tavlo
