// Closing a pop-up on a click beside its panel.
#include "screens/CloseOnClickOutside.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "screens/IPopupView.h"

namespace tavlo {

namespace {

IPopupView* PopupAbove(SceneObject* o) {
  for (; o; o = o->parent())
    for (Behaviour* b : o->GetComponents<Behaviour>())
      if (auto* view = dynamic_cast<IPopupView*>(b)) return view;
  return nullptr;
}

}  // namespace

CloseOnClickOutside::CloseOnClickOutside(const CloseOnClickOutside& o)
    : Cloneable<CloseOnClickOutside>(o), panel(o.panel) {
  copiedPanel_.Remember(o.gameObject, o.panel);
}

void CloseOnClickOutside::Awake() { copiedPanel_.Resolve(gameObject, panel); }

bool CloseOnClickOutside::OnPanel(Vector2 point, const SceneObject* hit) const {
  const RectTransform* p = panel.get();
  if (!p) return false;
  if (p->ContainsWorldPoint(point)) return true;
  // A part of the panel reaching beyond its rectangle (a close button on its corner) is the panel too.
  for (const SceneObject* o = hit; o; o = o->parent())
    if (o == p->gameObject) return true;
  return false;
}

void CloseOnClickOutside::OnPointerClick(PointerEventData& data) {
  if (data.button != 0) return;
  if (OnPanel(data.pressPosition, data.rawPointerPress.get()) ||
      OnPanel(data.position, data.pointerCurrentRaycast.get()))
    return;
  if (onClickOutside.HasListeners()) {
    onClickOutside();
    return;
  }
  if (IPopupView* view = PopupAbove(gameObject)) {
    view->CloseView();
    return;
  }
  Debug::LogWarning("[CloseOnClickOutside] " + gameObject->name + " belongs to no pop-up; nothing closed");
}

}  // namespace tavlo
