// The live scene: lifecycle dispatch, frame callbacks, deferred removal, cloning and templates.
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace tavlo {
namespace {

// Keeps the scene's root objects and a flat registry of behaviours, and takes each behaviour
// through awake, enable, start, update, disable and destroy. An added behaviour wakes at once, or
// waits in a queue while a SceneBuild is open; enabling it queues its start, and the update passes
// call only started ones. Destroy just queues, and ProcessDestroyQueue removes what is due.
// Callbacks can change these lists at any point, so queues are moved out before they are walked
// and hold weak references, while the registry is walked by index and keeps null slots for dead
// behaviours until it is packed.
template <class Visit>
void PreOrder(SceneObject* object, Visit&& visit) {
  visit(object);
  // Children may be added by callbacks; index so growth is safe.
  for (size_t i = 0; i < object->children().size(); ++i) PreOrder(object->children()[i].get(), visit);
}

// Stable, so behaviours of equal order keep the order they were queued in. Dead references count
// as order 0, which keeps the comparison consistent; callers skip them afterwards.
void SortByOrder(std::vector<WeakRef<Behaviour>>& items) {
  std::stable_sort(items.begin(), items.end(), [](const WeakRef<Behaviour>& a, const WeakRef<Behaviour>& b) {
    int oa = a ? a->executionOrder : 0;
    int ob = b ? b->executionOrder : 0;
    return oa < ob;
  });
}

}  // namespace

World& World::Get() {
  static World world;
  return world;
}

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

size_t World::behaviourCount() const {
  return static_cast<size_t>(
      std::count_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b; }));
}

void World::AdoptRoot(std::unique_ptr<SceneObject> root, int index) {
  root->parent_ = nullptr;
  // An index outside the list, such as -1, appends.
  if (index < 0 || index > static_cast<int>(roots_.size()))
    roots_.push_back(std::move(root));
  else
    roots_.insert(roots_.begin() + index, std::move(root));
}

// Ownership passes to the caller; the result is null when the object is not a root.
std::unique_ptr<SceneObject> World::DetachRoot(SceneObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<SceneObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

int World::RootIndex(const SceneObject* root) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == root) return static_cast<int>(i);
  return -1;
}

void World::MoveRoot(SceneObject* root, int index) {
  int current = RootIndex(root);
  if (current < 0) return;
  // The index is the final position. Moving A to 2 in A B C D first leaves B C D, and inserting at
  // 2 gives B C A D. The clamp has a valid range because the root was found, so the list is not
  // empty.
  index = std::clamp(index, 0, static_cast<int>(roots_.size()) - 1);
  if (index == current) return;
  std::unique_ptr<SceneObject> self = std::move(roots_[static_cast<size_t>(current)]);
  roots_.erase(roots_.begin() + current);
  roots_.insert(roots_.begin() + index, std::move(self));
}

void World::OnComponentAdded(Component* component) {
  auto* b = dynamic_cast<Behaviour*>(component);
  if (!b) return;
  // The destructor uses this index to clear its own slot without a search.
  b->registryIndex_ = behaviours_.size();
  behaviours_.push_back(b);
  if (buildDepth_ > 0)
    pendingAwake_.push_back(b);
  else
    AwakeAndEnable(b);
}

void World::AwakeAndEnable(Behaviour* b) {
  if (b->awoken_ || b->pendingDestroy_) return;
  // Set before the call so that a re-entrant attempt cannot run Awake twice. Awake runs even for a
  // disabled behaviour; RefreshBehaviour then decides whether OnEnable follows.
  b->awoken_ = true;
  b->Awake();
  RefreshBehaviour(b);
}

// Compares what the state should be with the last callback sent, so OnEnable and OnDisable
// alternate however often this is called. The flag changes before the callback, which may itself
// lead back here.
void World::RefreshBehaviour(Behaviour* b) {
  if (!b->awoken_ || b->pendingDestroy_ || !b->gameObject) return;
  bool should = b->enabled_ && b->gameObject->activeInHierarchy();
  if (should && !b->enabledNotified_) {
    b->enabledNotified_ = true;
    b->OnEnable();
    if (!b->started_) QueueStart(b);
  } else if (!should && b->enabledNotified_) {
    b->enabledNotified_ = false;
    b->OnDisable();
  }
}

// Ends routines only when the object goes inactive. SetEnabled(false) goes through
// RefreshBehaviour alone and leaves them running.
void World::RefreshSubtree(SceneObject* object, bool deactivating) {
  PreOrder(object, [&](SceneObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
      if (!b) continue;
      RefreshBehaviour(b);
      // Routines belong to an active object; deactivation ends them.
      if (deactivating && !o->activeInHierarchy()) Scheduler::Get().StopRoutines(b);
    }
  });
}

void World::QueueStart(Behaviour* b) {
  if (b->startQueued_) return;
  b->startQueued_ = true;
  pendingStart_.push_back(b);
}

void World::RunPendingStarts() {
  while (!pendingStart_.empty()) {
    std::vector<WeakRef<Behaviour>> batch = std::move(pendingStart_);
    // A moved-from vector has no guaranteed content, so it is cleared before callbacks add to it.
    pendingStart_.clear();
    SortByOrder(batch);
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      // Cleared even if the start is then skipped: a behaviour disabled before its turn can be
      // queued again when it is next enabled.
      b->startQueued_ = false;
      if (b->started_ || b->pendingDestroy_ || !b->enabledNotified_) continue;
      // Behaviours enabled by this Start land in a new batch and start within the same
      // RunPendingStarts call. Execution order therefore holds inside a batch, not across batches.
      b->started_ = true;
      b->Start();
    }
  }
}

void World::ForEachUpdating(void (Behaviour::*callback)()) {
  // Keeps ProcessDestroyQueue from packing the registry during the pass, which would shift entries
  // and make the index skip some.
  ++iterating_;
  // Index, not iterators: callbacks may add behaviours.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->enabledNotified_ && !b->pendingDestroy_) (b->*callback)();
  }
  --iterating_;
}

void World::UpdateBehaviours() { ForEachUpdating(&Behaviour::Update); }
void World::LateUpdateBehaviours() { ForEachUpdating(&Behaviour::LateUpdate); }

void World::QueueDestroy(SceneObject* object, double due) { destroyObjects_.push_back({object, due}); }
void World::QueueDestroy(Component* component) { destroyComponents_.push_back(component); }

void World::ProcessDestroyQueue() {
  // Callbacks may destroy more; keep going until nothing due is left.
  for (int guard = 0; guard < 1000; ++guard) {
    bool any = false;
    std::vector<WeakRef<Component>> components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components)
      if (Component* c = ref.get()) {
        DestroyComponentNow(c);
        any = true;
      }
    std::vector<PendingDestroy> objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    std::vector<PendingDestroy> later;
    for (auto& item : objects) {
      SceneObject* o = item.object.get();
      if (!o) continue;
      if (!Time::Reached(item.due)) {
        // Kept for a later call and not counted as progress: an object due at 5.0 when the time is
        // 3.0 must not keep the rounds going.
        later.push_back(item);
        continue;
      }
      DestroyNow(o);
      any = true;
    }
    destroyObjects_.insert(destroyObjects_.end(), later.begin(), later.end());
    if (!any) break;
  }
  if (iterating_ == 0) {
    std::erase(behaviours_, nullptr);
    // Packing moves the entries, so the stored indices are renumbered to match for the destructor.
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = i;
  }
}

// Marks the whole subtree first, so Destroy calls on its objects from the callbacks are ignored.
// Every OnDisable then comes before the first OnDestroy, and the weak references skip behaviours
// that a callback has already deleted.
void World::NotifyDestroySubtree(SceneObject* object) {
  std::vector<WeakRef<Behaviour>> all;
  PreOrder(object, [&](SceneObject* o) {
    o->pendingDestroy_ = true;
    for (auto& c : o->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) all.push_back(b);
  });
  for (auto& ref : all)
    if (Behaviour* b = ref.get(); b && b->enabledNotified_) {
      b->enabledNotified_ = false;
      b->OnDisable();
    }
  for (auto& ref : all)
    if (Behaviour* b = ref.get()) {
      Scheduler::Get().ForgetOwner(b);
      // A behaviour that never had Awake gets no OnDestroy either.
      if (b->awoken_) b->OnDestroy();
      b->listening_.Clear();
      b->pendingDestroy_ = true;
    }
}

void World::DestroyNow(SceneObject* object) {
  WeakRef<SceneObject> ref(object);
  NotifyDestroySubtree(object);
  // Looked up again because the callbacks may already have destroyed the object. Detach hands over
  // ownership, and the reset deletes it.
  if (SceneObject* o = ref.get()) {
    std::unique_ptr<SceneObject> owned = o->Detach();
    owned.reset();
  }
}

void World::DestroyComponentNow(Component* component) {
  SceneObject* owner = component->gameObject;
  if (!owner) return;
  if (auto* b = dynamic_cast<Behaviour*>(component)) {
    if (b->enabledNotified_) {
      b->enabledNotified_ = false;
      b->OnDisable();
    }
    Scheduler::Get().ForgetOwner(b);
    if (b->awoken_) b->OnDestroy();
    b->listening_.Clear();
  }
  auto& list = owner->components_;
  // Searched only now, since the callbacks above may have changed the component list.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
  if (it != list.end()) list.erase(it);
}

void World::Clear() {
  // Takes the last root each round, as callbacks may add or remove roots. Whatever remains after
  // 1000 rounds is dropped without these callbacks. Roots marked dontDestroyOnLoad go too.
  for (int guard = 0; guard < 1000 && !roots_.empty(); ++guard) {
    SceneObject* root = roots_.back().get();
    DestroyNow(root);
  }
  roots_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  pendingAwake_.clear();
  pendingStart_.clear();
  std::erase(behaviours_, nullptr);
  buildDepth_ = 0;
}

void World::UnloadScene() {
  // Collected first because DestroyNow changes roots_ while it works.
  std::vector<WeakRef<SceneObject>> doomed;
  for (auto& r : roots_)
    if (!r->dontDestroyOnLoad) doomed.push_back(r.get());
  for (auto& ref : doomed)
    if (SceneObject* o = ref.get()) DestroyNow(o);
}

void World::EndBuild() {
  // Only the outermost build wakes the queue. The depth is 0 by then, so a component added inside
  // one of these Awakes wakes immediately instead of joining the queue.
  if (--buildDepth_ > 0) return;
  while (!pendingAwake_.empty()) {
    std::vector<WeakRef<Behaviour>> batch = std::move(pendingAwake_);
    pendingAwake_.clear();
    SortByOrder(batch);
    for (auto& ref : batch)
      if (Behaviour* b = ref.get()) AwakeAndEnable(b);
  }
}

SceneBuild::SceneBuild() { ++World::Get().buildDepth_; }
SceneBuild::~SceneBuild() { World::Get().EndBuild(); }

// --- Component and Behaviour ---

RectTransform* Component::transform() const { return gameObject ? gameObject->rectTransform() : nullptr; }
const std::string& Component::name() const {
  static const std::string empty;
  return gameObject ? gameObject->name : empty;
}
const std::string& Component::tag() const {
  static const std::string empty;
  return gameObject ? gameObject->tag : empty;
}

Behaviour::~Behaviour() {
  // Catches what was begun after the earlier ForgetOwner, such as a timer set in OnDestroy.
  Scheduler::Get().ForgetOwner(this);
  World& w = World::Get();
  if (registryIndex_ < w.behaviours_.size() && w.behaviours_[registryIndex_] == this) {
    // The slot is emptied, not erased, so a running update pass keeps its indices.
    w.behaviours_[registryIndex_] = nullptr;
    w.hasNullSlots_ = true;
  }
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before Awake this call does nothing; the stored value takes effect when AwakeAndEnable
  // refreshes the behaviour.
  World::Get().RefreshBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject && gameObject->activeInHierarchy() && !pendingDestroy_;
}

// --- free functions ---

void Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->pendingDestroy_) return;
  // A delayed object stays unmarked, so a later call can still remove it sooner. The delay counts
  // in scaled time.
  if (delaySeconds <= 0) object->pendingDestroy_ = true;
  World::Get().QueueDestroy(object, Time::timeAsDouble + std::max(0.f, delaySeconds));
}

void Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  if (dynamic_cast<RectTransform*>(component)) {
    Debug::LogError("Destroy: the RectTransform of '" + component->name() + "' cannot be removed");
    return;
  }
  component->pendingDestroy_ = true;
  World::Get().QueueDestroy(component);
}

void DestroyImmediate(SceneObject* object) {
  if (object) World::Get().DestroyNow(object);
}

void DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // The mark goes on the topmost parent, because UnloadScene tests roots only.
  SceneObject* root = object;
  while (root->parent()) root = root->parent();
  root->dontDestroyOnLoad = true;
}

namespace {

SceneObject* CloneTree(const SceneObject* original, SceneObject* parent, bool isTop) {
  SceneObject* copy = SceneObject::Create(isTop ? original->name + "(Clone)" : original->name, parent);
  copy->tag = original->tag;
  copy->layer = original->layer;
  copy->SetActive(original->activeSelf());
  copy->rectTransform()->CopyFrom(*original->rectTransform());
  for (const auto& c : original->components()) {
    // The copy already has its own RectTransform, whose values were copied above.
    if (c.get() == original->rectTransform()) continue;
    std::unique_ptr<Component> clone = c->Clone();
    if (!clone) {
      Debug::LogWarning("Instantiate: a component of '" + original->name + "' cannot be copied; skipped");
      continue;
    }
    World::AttachClone(copy, std::move(clone));
  }
  for (const auto& child : original->children()) CloneTree(child.get(), copy, false);
  return copy;
}

}  // namespace

void World::AttachClone(SceneObject* object, std::unique_ptr<Component> component) {
  object->Attach(std::move(component));
}

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent) {
  if (!original) {
    Debug::LogError("Instantiate: the original is null");
    return nullptr;
  }
  // Closes after the whole tree is copied, so the copies' Awakes see it complete and run before
  // the caller gets the result, unless an outer build is still open.
  SceneBuild build;
  return CloneTree(original, parent, true);
}

}  // namespace tavlo
