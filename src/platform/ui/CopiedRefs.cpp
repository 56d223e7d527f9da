// Paths of objects inside a subtree, for re-pointing copied references.
#include "platform/ui/CopiedRefs.h"

namespace tavlo::detail {

std::optional<std::string> PathWithin(const SceneObject* root, const SceneObject* target) {
  if (!root || !target) return std::nullopt;
  std::string path;
  for (const SceneObject* o = target; o; o = o->parent()) {
    if (o == root) return path;
    path = path.empty() ? o->name : o->name + "/" + path;
  }
  return std::nullopt;
}

}  // namespace tavlo::detail
