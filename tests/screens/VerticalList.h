// Test helper: a scroll view that only scrolls up and down, its viewport over the list's own
// rectangle and its content pinned to the viewport's top edge, as the chapter list is built.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"

namespace tavlo::testing {

// `size` units at the canvas's bottom-left corner, so that canvas points fall on it; the viewport
// carries an image for the finger and the wheel to hit. The content starts empty.
inline ScrollRect* MakeVerticalList(Vector2 size) {
  SceneObject* list = SceneObject::Create("List");
  RectTransform* l = list->rectTransform();
  l->anchorMin = l->anchorMax = l->pivot = {0, 0};
  l->sizeDelta = size;
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  SceneObject* viewport = SceneObject::Create("Viewport", list);
  viewport->rectTransform()->Stretch();
  viewport->AddComponent<Image>();
  RectTransform* content = SceneObject::Create("Content", viewport)->rectTransform();
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 0};
  scroll->viewport = viewport->rectTransform();
  scroll->content = content;
  return scroll;
}

}  // namespace tavlo::testing
