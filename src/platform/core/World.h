// The live scene: root objects, the behaviours that get frame callbacks, and deferred creation and removal.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace tavlo {

class SceneObject;
class Component;
class Behaviour;

class World {
 public:
  static World& Get();

  std::vector<SceneObject*> roots() const;

  // Frame phases, called by the frame loop.
  void RunPendingStarts();
  void UpdateBehaviours();
  void LateUpdateBehaviours();
  // Removes what Destroy scheduled (including delayed removals that are due).
  void ProcessDestroyQueue();

  // Removes every object (end of a session or of a test). OnDisable/OnDestroy run as usual.
  void Clear();
  // Removes every root not marked to survive scene loads.
  void UnloadScene();

  bool building() const { return buildDepth_ > 0; }
  size_t behaviourCount() const;

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class SceneBuild;
  friend void Destroy(SceneObject*, float);
  friend void Destroy(Component*);
  friend void DestroyImmediate(SceneObject*);

  void AdoptRoot(std::unique_ptr<SceneObject> root, int index = -1);
  std::unique_ptr<SceneObject> DetachRoot(SceneObject* root);
  int RootIndex(const SceneObject* root) const;
  void MoveRoot(SceneObject* root, int index);

  void OnComponentAdded(Component* component);
  void AwakeAndEnable(Behaviour* b);
  // Brings OnEnable/OnDisable in line with the current active state of the subtree.
  void RefreshSubtree(SceneObject* object, bool deactivating);
  void RefreshBehaviour(Behaviour* b);
  void QueueStart(Behaviour* b);
  void QueueDestroy(SceneObject* object, double dueUnscaled);
  void QueueDestroy(Component* component);
  void DestroyNow(SceneObject* object);
  void DestroyComponentNow(Component* component);
  void NotifyDestroySubtree(SceneObject* object);
  void EndBuild();
  void ForEachUpdating(void (Behaviour::*callback)());

 public:
  // Attaches a copied component (used by Instantiate).
  static void AttachClone(SceneObject* object, std::unique_ptr<Component> component);

 private:
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Behaviour*> behaviours_;  // registration order; null slots are compacted between frames
  std::vector<WeakRef<Behaviour>> pendingAwake_;
  std::vector<WeakRef<Behaviour>> pendingStart_;
  struct PendingDestroy {
    WeakRef<SceneObject> object;
    double due;
  };
  std::vector<PendingDestroy> destroyObjects_;
  std::vector<WeakRef<Component>> destroyComponents_;
  int buildDepth_ = 0;
  int iterating_ = 0;
  bool hasNullSlots_ = false;
};

// While one lives, Awake/OnEnable of new components wait until the outermost one ends, so a scene or
// template is complete before any of its components wakes.
class SceneBuild {
 public:
  SceneBuild();
  ~SceneBuild();
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;
};

}  // namespace tavlo
