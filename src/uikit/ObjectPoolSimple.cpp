// The simple element pool: copies on demand, parks returned elements, never hands one out twice.
#include "uikit/ObjectPoolSimple.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace tavlo {

void ObjectPoolSimple::Awake() {
  if (prefab) Initialize();
}

void ObjectPoolSimple::Initialize() {
  for (int i = 0; i < initialCapacity; ++i)
    if (!CreateIdle()) return;
}

bool ObjectPoolSimple::CreateIdle() {
  if (!prefab) {
    Debug::LogError("[ObjectPoolSimple] no template to copy under " + (gameObject ? gameObject->path() : ""));
    return false;
  }
  SceneObject* element = Instantiate(prefab, gameObject);
  if (!element) return false;
  element->name = prefab->name + "_" + std::to_string(avaiable.size() + used.size());
  element->SetActive(false);
  avaiable.emplace_back(element);
  return true;
}

SceneObject* ObjectPoolSimple::New() {
  while (true) {
    if (avaiable.empty() && !CreateIdle()) return nullptr;
    SceneObject* element = avaiable.back().get();
    avaiable.pop_back();
    // An element destroyed behind the pool's back is simply forgotten.
    if (!element || element->pendingDestroy()) continue;
    used.emplace_back(element);
    element->SetActive(true);
    return element;
  }
}

void ObjectPoolSimple::Return(SceneObject* element) {
  if (!element) {
    Debug::LogWarning("[ObjectPoolSimple] Return of a null element ignored");
    return;
  }
  element->SetActive(false);
  element->SetParent(gameObject, false);
  std::erase_if(used, [&](const WeakRef<SceneObject>& e) { return !e || e.get() == element; });
  // A second return of the same element must not let New hand it out twice.
  bool parked = std::any_of(avaiable.begin(), avaiable.end(),
                            [&](const WeakRef<SceneObject>& e) { return e.get() == element; });
  if (!parked) avaiable.emplace_back(element);
}

void ObjectPoolSimple::Clear() {
  for (auto* list : {&avaiable, &used})
    for (auto& e : *list)
      if (SceneObject* o = e.get()) Destroy(o);
  avaiable.clear();
  used.clear();
}

}  // namespace tavlo
