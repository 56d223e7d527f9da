// Re-pointing a copied component's references into the copy's own subtree (Instantiate keeps inner links).
#pragma once

#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace tavlo::detail {

// The path of `target` below `root` ("" for root itself), or nullopt when it lies outside.
std::optional<std::string> PathWithin(const SceneObject* root, const SceneObject* target);

// A reference remembered while copying: the copy's Awake resolves it against the copy's object, so a
// link into the original's own subtree lands on the matching object of the copy. Links that lead
// outside stay as they were.
template <class T>
struct CopiedRef {
  std::optional<std::string> path;
  void Remember(const SceneObject* originalRoot, const WeakRef<T>& ref) {
    path.reset();
    if (T* t = ref.get()) path = PathWithin(originalRoot, t->gameObject);
  }
  void Resolve(const SceneObject* copyRoot, WeakRef<T>& ref) {
    if (!path || !copyRoot) return;
    const SceneObject* o = path->empty() ? copyRoot : copyRoot->FindChild(*path);
    ref = o ? o->template GetComponent<T>() : nullptr;
    path.reset();
  }
};

}  // namespace tavlo::detail
