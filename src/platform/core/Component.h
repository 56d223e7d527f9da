// Components attached to scene objects, and Behaviour with the engine's lifecycle, timers and routines.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace tavlo {

class SceneObject;
class RectTransform;
class World;
class Component;
void Destroy(Component* component);

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other) {}  // a copy belongs to no object yet
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  SceneObject* gameObject = nullptr;

  RectTransform* transform() const;
  RectTransform* rectTransform() const { return transform(); }
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const { return tag() == t; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // A copy of this component for Instantiate(original); null when the component cannot be copied.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

 protected:
  friend class World;
  friend class SceneObject;
  friend void Destroy(Component*);
  bool pendingDestroy_ = false;
};

// A component with an enabled flag and the lifecycle:
// Awake → OnEnable → Start → Update → LateUpdate → OnDisable → OnDestroy.
// Awake runs once when the component is created (for a scene or template being built: after the whole
// batch exists), even when its object is inactive, so scene singletons publish themselves early.
// Start runs once, before the first Update in which the behaviour is active and enabled.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other)
      : Component(other), executionOrder(other.executionOrder), enabled_(other.enabled_) {}
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Lower values Awake and Start first within one batch; objects whose starts depend on each other
  // declare their order here.
  int executionOrder = 0;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Named delayed calls on scaled time. They keep running while the object is inactive and end with it.
  void Invoke(const std::string& methodName, float delaySeconds, std::function<void()> method);
  void InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatRate,
                       std::function<void()> method);
  void CancelInvoke();
  void CancelInvoke(const std::string& methodName);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& methodName) const;

  // Starts a routine owned by this behaviour. It runs at once up to its first wait, and stops when the
  // object is deactivated or destroyed. Starting on an inactive object logs a warning and does nothing.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Keeps a subscription alive until this behaviour is destroyed.
  void Listen(Subscription subscription) { listening_.Add(std::move(subscription)); }

  bool hasAwoken() const { return awoken_; }
  bool hasStarted() const { return started_; }

 private:
  friend class World;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledNotified_ = false;  // OnEnable ran and OnDisable has not yet
  size_t registryIndex_ = static_cast<size_t>(-1);
  Subscriptions listening_;
};

using MonoBehaviour = Behaviour;

// Implements Clone() for a component whose copy constructor is a faithful copy.
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace tavlo
