// Closes a pop-up when the player clicks on the dimmed screen around its panel.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/CopiedRefs.h"
#include "platform/ui/PointerEvents.h"

namespace tavlo {

// Goes on a full-screen element behind the pop-up's panel that takes input (a dimming image). A click
// on that element closes the pop-up when both its press and its release lie outside `panel`: a tap
// on the panel, or a drag that starts on the panel and ends beside it, leaves the pop-up open.
// Closing raises onClickOutside; with no listener, the IPopupView on this object or its nearest
// ancestor is closed.
class CloseOnClickOutside : public Cloneable<CloseOnClickOutside>, public IPointerClickHandler {
 public:
  CloseOnClickOutside() = default;
  CloseOnClickOutside(const CloseOnClickOutside& other);

  // The pop-up's panel; null: the whole element counts as outside. A copy of the element points at
  // its own copy of the panel when the panel lies below the element, else at the same panel.
  WeakRef<RectTransform> panel;
  ComponentEvent<> onClickOutside;

  void Awake() override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  bool OnPanel(Vector2 point, const SceneObject* hit) const;
  detail::CopiedRef<RectTransform> copiedPanel_;
};

}  // namespace tavlo
