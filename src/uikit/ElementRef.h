// Links from a component to another element of its layout: set by code, or written in a layout file as a
// path from the layout's root and looked up when the component starts.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

// The element at `path` below the layout root that lies `rootDepth` parents above `owner`'s object, or
// null with one warning naming `what` (the component and field) and the path.
SceneObject* FindLayoutElement(const Component& owner, const std::string& path, int rootDepth,
                               std::string_view what);

// How many parents above the element being read its layout's root is (the depth of context.element).
int LayoutRootDepth(const LayoutContext& context);

template <class T = RectTransform>
class ElementRef {
 public:
  std::string path;   // from the layout's root ("Panel/Mask"); empty when code sets the target
  int rootDepth = 0;  // parents from the owner up to that root

  ElementRef() = default;
  ElementRef(T* target) : target_(target) {}  // NOLINT: reads like assigning a reference
  ElementRef(std::string layoutPath, int depth) : path(std::move(layoutPath)), rootDepth(depth) {}
  // A copy of a component looks its path up again in its own layout; a link code set stays as it is.
  ElementRef(const ElementRef& other)
      : path(other.path), rootDepth(other.rootDepth), target_(other.path.empty() ? other.target_ : nullptr) {}
  ElementRef& operator=(const ElementRef& other) {
    path = other.path;
    rootDepth = other.rootDepth;
    target_ = other.path.empty() ? other.target_ : WeakRef<T>();
    return *this;
  }

  T* get() const { return target_.get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Neither a target nor a path: the field was left empty.
  bool unset() const { return path.empty() && !target_.address(); }

  // The target, looked up by path the first time; null (logged once, naming `what` and the path) when
  // the layout has no such element or it lacks the component.
  T* Resolve(const Component& owner, std::string_view what) {
    if (target_ || path.empty() || looked_) return get();
    looked_ = true;
    SceneObject* element = FindLayoutElement(owner, path, rootDepth, what);
    if (!element) return nullptr;
    T* component = nullptr;
    if constexpr (std::is_same_v<T, RectTransform>)
      component = element->rectTransform();
    else
      component = element->template GetComponent<T>();
    if (!component)
      Debug::LogWarning("[Layout] " + std::string(what) + ": the element \"" + path + "\" has no " +
                        TypeName<T>());
    target_ = component;
    return component;
  }

  // The field `name` of a layout entry: a path text (missing: unset).
  static ElementRef Read(const nlohmann::ordered_json& fields, std::string_view name,
                         LayoutContext& context) {
    return ElementRef(context.String(fields, name, ""), LayoutRootDepth(context));
  }
  // The field `name` as a list of path texts.
  static std::vector<ElementRef> ReadList(const nlohmann::ordered_json& fields, std::string_view name,
                                          LayoutContext& context) {
    std::vector<ElementRef> refs;
    for (const auto& item : context.Array(fields, name)) {
      if (item.is_string())
        refs.emplace_back(item.template get<std::string>(), LayoutRootDepth(context));
      else
        context.Fault("an entry of \"" + std::string(name) + "\" is not a path text");
    }
    return refs;
  }

 private:
  WeakRef<T> target_;
  bool looked_ = false;
};

}  // namespace tavlo
