// Canvases (draw and input layers), canvas groups (alpha and input over a subtree) and rectangular masks.
#pragma once

#include "platform/core/Component.h"

namespace tavlo {

class SceneObject;

// A layer of UI. A root canvas, or a nested one with overrideSorting, draws and takes input at its own
// sortingOrder; a nested canvas without the override belongs to its parent canvas's layer.
class Canvas : public Cloneable<Canvas> {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;

  bool isRootCanvas() const;
  // The outermost canvas above (or this one).
  Canvas* rootCanvas() const;
  // The order this canvas draws and takes input at, after inheritance.
  int effectiveSortingOrder() const;

  // The nearest enabled canvas at or above `object`, or null.
  static Canvas* CanvasOf(const SceneObject* object);
  // The layer `object` draws in: its canvas's effective order, 0 for an object under no canvas.
  static int SortingOrderOf(const SceneObject* object);
};

// Lets the graphics of its canvas take pointer input. A canvas that carries raycasters takes input
// (its whole subtree, down to a nested canvas with raycasters of its own) only while one of them is
// enabled; a canvas without any raycaster follows the canvas above it, so plain screens take input
// as they always have.
class GraphicRaycaster : public Cloneable<GraphicRaycaster> {};

// Fades and gates input for a subtree. Groups multiply (alpha) or combine with AND (interactable,
// blocksRaycasts) up the hierarchy until a group that ignores its parents. A disabled group counts as absent.
class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static float EffectiveAlpha(const SceneObject* object);
  static bool EffectiveInteractable(const SceneObject* object);
  static bool EffectiveBlocksRaycasts(const SceneObject* object);
};

// Clips its subtree to its own rectangle: the front end clips drawing, and the raycast ignores
// points outside it (items scrolled out of a viewport cannot be pressed).
class RectMask2D : public Cloneable<RectMask2D> {};

}  // namespace tavlo
