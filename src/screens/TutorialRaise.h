// Lifting an element above a tutorial's overlay while the tutorial is on screen, and putting it back.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace tavlo {

// The element draws at `sortingOrder` of its own and takes input there.
inline void RaiseAboveTutorial(SceneObject* element, int sortingOrder) {
  if (!element) return;
  Canvas* canvas = element->GetComponent<Canvas>();
  if (!canvas) canvas = element->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = sortingOrder;
  if (!element->GetComponent<GraphicRaycaster>()) element->AddComponent<GraphicRaycaster>();
}

inline void LowerUnderTutorial(SceneObject* element) {
  if (!element) return;
  if (auto* raycaster = element->GetComponent<GraphicRaycaster>()) Destroy(raycaster);
  if (auto* canvas = element->GetComponent<Canvas>()) Destroy(canvas);
}

}  // namespace tavlo
