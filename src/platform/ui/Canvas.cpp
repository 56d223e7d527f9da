// Canvas layer inheritance and canvas-group combination up the hierarchy.
#include "platform/ui/Canvas.h"

#include "platform/core/SceneObject.h"

namespace tavlo {
namespace {

// With several canvases on one object the first enabled one counts; when all are disabled the
// callers go on climbing.
Canvas* EnabledCanvasOn(const SceneObject* o) {
  for (Canvas* c : o->GetComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}

// The search starts at the parent object, so a second canvas on the same object is never taken as
// the parent.
Canvas* ParentCanvas(const Canvas* canvas) {
  if (!canvas->gameObject) return nullptr;
  for (const SceneObject* o = canvas->gameObject->parent(); o; o = o->parent())
    if (Canvas* c = EnabledCanvasOn(o)) return c;
  return nullptr;
}

template <class Combine>
void WalkGroups(const SceneObject* object, Combine&& combine) {
  for (const SceneObject* o = object; o; o = o->parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      combine(*g);
      // The flag is acted on only after the inner loop, so every enabled group on this object is
      // combined before the walk ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* p = ParentCanvas(c)) c = p;
  return const_cast<Canvas*>(c);
}

// Climbs until a canvas overrides sorting or has no parent canvas, then uses that one's order. A
// nested canvas with order 5 and no override, under a root of order 20, gives 20.
int Canvas::effectiveSortingOrder() const {
  const Canvas* c = this;
  while (!c->overrideSorting) {
    Canvas* p = ParentCanvas(c);
    if (!p) break;
    c = p;
  }
  return c->sortingOrder;
}

Canvas* Canvas::CanvasOf(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->parent())
    if (Canvas* c = EnabledCanvasOn(o)) return c;
  return nullptr;
}

int Canvas::SortingOrderOf(const SceneObject* object) {
  Canvas* c = CanvasOf(object);
  return c ? c->effectiveSortingOrder() : 0;
}

float CanvasGroup::EffectiveAlpha(const SceneObject* object) {
  // Starting from 1 leaves an object without groups opaque; two nested groups at 0.5 give 0.25.
  float a = 1;
  WalkGroups(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject* object) {
  bool v = true;
  WalkGroups(object, [&](const CanvasGroup& g) { v = v && g.interactable; });
  return v;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject* object) {
  bool v = true;
  WalkGroups(object, [&](const CanvasGroup& g) { v = v && g.blocksRaycasts; });
  return v;
}

}  // namespace tavlo
