// A pool of reusable UI elements copied from one template, parked inactive under the pool's own object.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tavlo {

class SceneObject;

class ObjectPoolSimple : public Behaviour {
 public:
  // The element template; set it before Initialize (an element set up in a scene has it at Awake).
  SceneObject* prefab = nullptr;
  int initialCapacity = 0;
  // Idle elements, used as a stack (the back is the top).
  std::vector<WeakRef<SceneObject>> avaiable;
  std::vector<WeakRef<SceneObject>> used;

  void Awake() override;
  // Adds `initialCapacity` idle copies of the template.
  void Initialize();
  // An active element, taken from the idle ones or copied when none is left; null without a template.
  SceneObject* New();
  // Parks `element` again, whether or not this pool handed it out.
  void Return(SceneObject* element);
  // Destroys every idle and handed-out element.
  void Clear();

  int idleCount() const { return static_cast<int>(avaiable.size()); }
  int usedCount() const { return static_cast<int>(used.size()); }

 private:
  bool CreateIdle();
};

}  // namespace tavlo
