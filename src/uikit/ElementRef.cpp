// Looking up an element of a layout by its path from the layout's root.
#include "uikit/ElementRef.h"

#include <algorithm>

namespace tavlo {

SceneObject* FindLayoutElement(const Component& owner, const std::string& path, int rootDepth,
                               std::string_view what) {
  SceneObject* root = owner.gameObject;
  for (int i = 0; root && i < rootDepth; ++i) root = root->parent();
  SceneObject* found = root ? root->FindChild(path) : nullptr;
  if (!found)
    Debug::LogWarning("[Layout] " + std::string(what) + ": no element \"" + path + "\" in the layout of " +
                      (owner.gameObject ? owner.gameObject->path() : std::string("nothing")));
  return found;
}

int LayoutRootDepth(const LayoutContext& context) {
  return static_cast<int>(std::count(context.element.begin(), context.element.end(), '/'));
}

}  // namespace tavlo
