// Scene tree operations: creation, activation, parenting, sibling order and lookups.
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tavlo {
namespace {

// Keeps the scene tree and searches it. An object is owned by its parent's child list, or handed
// to the World as a root, and Detach() and Adopt() move that ownership while parent_ is a plain
// back pointer. Activation and parenting compare the effective active state before and after a
// change and tell the World only when it differs. Path lookups split the path into names and then
// walk down from a starting object.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// Takes the first matching child at each level and never backs up: if two children are called A
// and only the second has a B, "A/B" gives null. When no parts remain from `first` on, the
// starting object itself is the result.
SceneObject* FindDown(const SceneObject* from, const std::vector<std::string>& parts, size_t first,
                      bool activeOnly) {
  const SceneObject* current = from;
  for (size_t i = first; i < parts.size(); ++i) {
    const SceneObject* next = nullptr;
    for (const auto& child : current->children())
      if (child->name == parts[i] && (!activeOnly || child->activeSelf())) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

// Visits parents before children and skips the whole subtree of an inactive object. A visitor
// returning true ends the walk, and that true is passed up through the callers.
template <class Visit>
bool VisitActive(SceneObject* object, Visit&& visit) {
  if (!object->activeSelf()) return false;
  if (visit(object)) return true;
  for (const auto& child : object->children())
    if (VisitActive(child.get(), visit)) return true;
  return false;
}

}  // namespace

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject* SceneObject::Create(const std::string& name, SceneObject* parent) {
  std::unique_ptr<SceneObject> object(new SceneObject(name));
  SceneObject* raw = object.get();
  // Attached before the object joins the tree, because parenting and placement code uses rect_
  // without a null check.
  raw->Attach(std::make_unique<RectTransform>());
  if (parent)
    parent->Adopt(std::move(object), -1);
  else
    World::Get().AdoptRoot(std::move(object));
  return raw;
}

// Children go before this object's own components, and each list is emptied from the back, so the
// last added entry goes first.
SceneObject::~SceneObject() {
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject = this;
  // The first RectTransform attached stays the object's transform; a later one does not replace
  // it.
  if (!rect_) rect_ = dynamic_cast<RectTransform*>(raw);
  components_.push_back(std::move(component));
  World::Get().OnComponentAdded(raw);
  return raw;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool was = activeInHierarchy();
  activeSelf_ = value;
  // Under an inactive parent the flag changes but the effective state does not, so there is
  // nothing to refresh.
  if (was != activeInHierarchy()) World::Get().RefreshSubtree(this, was);
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// Hands ownership to the caller, who must store the result or the object is destroyed. The pointer
// is moved out before the erase, which then removes only an empty slot.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  if (!parent_) return World::Get().DetachRoot(this);
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void SceneObject::Adopt(std::unique_ptr<SceneObject> child, int index) {
  child->parent_ = this;
  if (index < 0 || index > childCount())
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + index, std::move(child));
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) {
    return;
  }
  if (newParent == this || (newParent && newParent->IsChildOf(this))) {
    Debug::LogError("SetParent: '" + name + "' cannot become a child of itself or of its own child");
    return;
  }
  // World values must be read before Detach(); afterwards the same calls would go through the new
  // parent.
  bool was = activeInHierarchy();
  Vector3 worldPos = rect_->position();
  Vector3 worldScale = rect_->lossyScale();
  float worldRot = rect_->localEulerAngles.z;
  for (SceneObject* o = parent_; o; o = o->parent_) worldRot += o->rect_->localEulerAngles.z;

  std::unique_ptr<SceneObject> self = Detach();
  if (newParent)
    newParent->Adopt(std::move(self), -1);
  else
    World::Get().AdoptRoot(std::move(self));

  if (worldPositionStays) {
    Vector3 parentScale = newParent ? newParent->rect_->lossyScale() : Vector3::one();
    // A parent scale of 0 cannot be divided out, so the world scale is kept as the local one.
    // Otherwise world scale 2 under a parent scale of 4 becomes 0.5.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    rect_->localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                         divide(worldScale.z, parentScale.z)};
    float parentRot = 0;
    for (SceneObject* o = newParent; o; o = o->parent_) parentRot += o->rect_->localEulerAngles.z;
    // Rotation is a plain sum of z angles: 30 in the world under parents adding up to 90 becomes
    // -60.
    rect_->localEulerAngles.z = worldRot - parentRot;
    rect_->SetPosition(worldPos);
  }
  if (was != activeInHierarchy()) World::Get().RefreshSubtree(this, was);
}

int SceneObject::GetSiblingIndex() const {
  if (!parent_) return World::Get().RootIndex(this);
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) {
    World::Get().MoveRoot(this, index);
    return;
  }
  auto& siblings = parent_->children_;
  int current = GetSiblingIndex();
  // The index counts positions after the move: in A, B, C, moving A to 2 leaves B, C, then inserts
  // at 2 for B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (current == index) return;
  std::unique_ptr<SceneObject> self = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(self));
}

// The huge index relies on the clamp in SetSiblingIndex() to mean the last place.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

SceneObject* SceneObject::FindChild(const std::string& path) const {
  auto parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  return FindDown(this, parts, 0, false);
}

std::string SceneObject::path() const {
  std::string out = name;
  for (const SceneObject* o = parent_; o; o = o->parent_) out = o->name + "/" + out;
  return out;
}

// Without a leading slash the first name may match at any depth. If the rest of the path is not
// below one match, the walk goes on to the next, so a second object of that name can still
// succeed.
SceneObject* SceneObject::Find(const std::string& path) {
  auto parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  bool fromRoot = !path.empty() && path.front() == '/';
  SceneObject* found = nullptr;
  for (SceneObject* root : World::Get().roots()) {
    if (fromRoot) {
      if (root->activeSelf() && root->name == parts[0]) found = FindDown(root, parts, 1, true);
    } else {
      VisitActive(root, [&](SceneObject* o) {
        if (o->name == parts[0]) found = FindDown(o, parts, 1, true);
        return found != nullptr;
      });
    }
    if (found) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::FindWithTag(const std::string& tag) {
  SceneObject* found = nullptr;
  for (SceneObject* root : World::Get().roots())
    if (VisitActive(root, [&](SceneObject* o) { return o->tag == tag ? (found = o, true) : false; })) break;
  return found;
}

// The visitor returns false on each object, so the walk does not stop at a match and results come
// in tree order.
std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<SceneObject*> out;
  for (SceneObject* root : World::Get().roots())
    VisitActive(root, [&](SceneObject* o) {
      if (o->tag == tag) out.push_back(o);
      return false;
    });
  return out;
}

}  // namespace tavlo
