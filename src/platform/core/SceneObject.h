// Scene objects: named, tagged, activatable nodes of the scene tree that carry components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"

namespace tavlo {

class SceneObject;
void Destroy(SceneObject* object, float delaySeconds);

class SceneObject : public Object {
 public:
  // Creates an object under `parent` (or as a scene root). Use this instead of constructing directly.
  static SceneObject* Create(const std::string& name = "GameObject", SceneObject* parent = nullptr);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  // The render layer. Interface objects sit on kUILayer; an object moved to kHiddenLayer (a pop-up
  // sent behind another) is not drawn, nor is anything below it.
  int layer = 0;
  static constexpr int kUILayer = 5;
  static constexpr int kHiddenLayer = 8;
  // Roots marked so survive scene loads.
  bool dontDestroyOnLoad = false;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }
  bool pendingDestroy() const { return pendingDestroy_; }

  RectTransform* transform() const { return rect_; }
  RectTransform* rectTransform() const { return rect_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const;
  // Moves this object under `newParent` (null: a scene root) as its last child. With
  // `worldPositionStays` the object keeps its world position, scale and rotation.
  void SetParent(SceneObject* newParent, bool worldPositionStays = true);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;
  // "A/B/C" below this object, inactive objects included.
  SceneObject* FindChild(const std::string& path) const;
  // Slash-separated path from the root, for logs.
  std::string path() const;
  bool IsChildOf(const SceneObject* ancestor) const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<A>(args)...)));
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene-wide lookups. Find takes a name or a slash path ("Guide/GuideCanvas"; a leading "/" means
  // from a root) and, like FindWithTag, only returns active objects.
  static SceneObject* Find(const std::string& path);
  static SceneObject* FindWithTag(const std::string& tag);
  static std::vector<SceneObject*> FindGameObjectsWithTag(const std::string& tag);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

 private:
  friend class World;
  friend void Destroy(SceneObject*, float);
  explicit SceneObject(std::string objectName);
  Component* Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  std::unique_ptr<SceneObject> Detach();
  void Adopt(std::unique_ptr<SceneObject> child, int index);

  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  SceneObject* parent_ = nullptr;
  RectTransform* rect_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Schedules the object (and its subtree) or the component for removal at the end of the frame.
void Destroy(SceneObject* object, float delaySeconds = 0);
void Destroy(Component* component);
// Removes at once; for tools, tests and teardown.
void DestroyImmediate(SceneObject* object);
void DontDestroyOnLoad(SceneObject* object);

// Copies `original` with its subtree and every component that can be copied, under `parent`.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);
template <class T>
T* Instantiate(const T* originalComponent, SceneObject* parent = nullptr) {
  if (!originalComponent || !originalComponent->gameObject) return nullptr;
  const auto& comps = originalComponent->gameObject->components();
  size_t index = 0;
  for (; index < comps.size(); ++index)
    if (comps[index].get() == originalComponent) break;
  SceneObject* copy = Instantiate(originalComponent->gameObject, parent);
  if (!copy) return nullptr;
  // Components that cannot be copied are skipped, so find the copy by type and order.
  size_t nth = 0;
  for (size_t i = 0; i < index; ++i)
    if (dynamic_cast<const T*>(comps[i].get())) ++nth;
  auto found = copy->GetComponents<T>();
  return nth < found.size() ? found[nth] : nullptr;
}

// Component template helpers, defined here because they need SceneObject.
template <class T>
T* Component::GetComponent() const {
  return gameObject ? gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject ? gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject ? gameObject->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject ? gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace tavlo

#include "platform/core/World.h"

namespace tavlo {
template <class T>
std::vector<T*> SceneObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (SceneObject* root : World::Get().roots()) root->CollectInChildren<T>(out, includeInactive);
  return out;
}
}  // namespace tavlo
