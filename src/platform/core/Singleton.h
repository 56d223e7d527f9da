// The two singleton bases: SingleInstance (scene singleton) and SingletonMono (persistent, lazily created).
#pragma once

#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace tavlo {

// A scene singleton: the subclass assigns `Instance = this` when its object is created (in Awake) or
// enabled. There is no lookup and no creation on demand; the reference is cleared when the component
// goes away, so it never points at a dead object.
template <class T>
class SingleInstance : public Behaviour {
 public:
  static inline T* Instance = nullptr;
  ~SingleInstance() override {
    if (Instance == static_cast<void*>(this)) Instance = nullptr;
  }
};

namespace detail {
// Lets the frame loop clear the per-type quitting flags between sessions (tests start many).
void RegisterSingletonReset(void (*reset)());
void ResetSingletons();
}  // namespace detail

// A persistent singleton, created on first use and kept alive across scene loads.
template <class T>
class SingletonMono : public Behaviour {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      Debug::LogWarning("[Singleton] Instance '" + TypeName<T>() +
                        "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!instance) {
      RegisterReset();
      auto found = SceneObject::FindObjectsOfType<T>(true);
      if (!found.empty()) {
        instance = found.front();
        if (found.size() > 1) {
          Debug::LogError(
              "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
              "Reopening the scene might fix it.");
          return instance;
        }
      } else {
        SceneObject* object = SceneObject::Create("(singleton) " + TypeName<T>());
        // Awake publishes the new component as the instance.
        T* created = object->AddComponent<T>();
        if (!instance) instance = created;
        DontDestroyOnLoad(object);
      }
    }
    return instance;
  }

  virtual void Init() {}

  void Awake() override {
    RegisterReset();
    if (instance && instance != static_cast<void*>(this)) {
      Destroy(gameObject);
    } else {
      instance = static_cast<T*>(this);
      Init();
    }
    DontDestroyOnLoad(gameObject);
  }

  void OnDestroy() override {
    Debug::Log(TypeName<T>() + "onDestory");
    // Only the live instance going away means the application is shutting down; a duplicate that
    // removed itself in Awake must not stop the real one from being found.
    if (instance == static_cast<void*>(this)) {
      instance = nullptr;
      applicationIsQuitting = true;
    }
  }

 protected:
  static inline T* instance = nullptr;
  static inline std::recursive_mutex lock;
  static inline bool applicationIsQuitting = false;

 private:
  static void RegisterReset() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    detail::RegisterSingletonReset([] {
      instance = nullptr;
      applicationIsQuitting = false;
    });
  }
};

}  // namespace tavlo
