// Small helpers on scene elements that many screens share.
#pragma once

namespace tavlo {

class SceneObject;

class GUIGameObject {
 public:
  // Sets the element's own active state only when it differs from the one it has; a null element
  // (one a screen did not find) is left alone.
  static void SafeSetActive(SceneObject* element, bool active);
};

}  // namespace tavlo
