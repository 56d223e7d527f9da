// Element helpers shared by the screens.
#include "uikit/GUIGameObject.h"

#include "platform/core/SceneObject.h"

namespace tavlo {

void GUIGameObject::SafeSetActive(SceneObject* element, bool active) {
  if (element && element->activeSelf() != active) element->SetActive(active);
}

}  // namespace tavlo
