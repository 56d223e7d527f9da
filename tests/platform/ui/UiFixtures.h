// Scene-building helpers for UI and input tests: boxes placed by their world rectangle.
#pragma once

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/schedule/Engine.h"

namespace tavlo::testing {

// An object whose rectangle is `r` relative to its parent's lower-left corner (world, for a root).
inline SceneObject* Box(const std::string& name, SceneObject* parent, Rect r) {
  SceneObject* o = SceneObject::Create(name, parent);
  RectTransform* rt = o->rectTransform();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = {r.x, r.y};
  rt->sizeDelta = {r.width, r.height};
  return o;
}

// Feeds a pointer event and runs one frame.
inline void PointerFrame(Engine& engine, bool down, Vector2 at) {
  Input::FeedPointer(down, at);
  engine.Step(1.0 / 60);
}

}  // namespace tavlo::testing
