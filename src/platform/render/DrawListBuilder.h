// Turns the live scene into a draw list: canvas layers by sorting order, hierarchy order within a layer.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"

namespace tavlo {

// The drawing pass only reads the scene. What it takes, and in which order:
//  - objects that are active (and not being destroyed) and not on SceneObject::kHiddenLayer (with
//    their subtrees), pre-order: a parent before its children,
//    siblings in order, roots in World order; on one object, components in the order they were added;
//  - enabled Images and Texts under an enabled Canvas (a disabled Canvas hides the graphics below it
//    until an enabled canvas further down, as the raycast does; graphics under no canvas at all draw in
//    layer 0), enabled ParticleSystems with live particles, enabled LineRenderers with two or more points;
//  - layers by the canvas's effective sorting order (stable), and within a layer a LineRenderer's own
//    sortingOrder before hierarchy order (every other command counts as 0);
//  - colour alpha times the CanvasGroup alpha inherited down the tree (a group that ignores its parents
//    starts afresh); whatever ends with alpha 0 is left out, as is anything masked away entirely;
//  - clip rectangles: the intersection of the world rectangles of every enabled RectMask2D at or above.
class DrawListBuilder {
 public:
  // Fills `out` (cleared first) from World::Get(), with the canvas size of Screen.
  static void Build(DrawList& out);
  static DrawList Build();
};

// One whole frame on `device`: BeginFrame, Draw(the scene's draw list), EndFrame.
void RenderFrame(RenderDevice& device);

}  // namespace tavlo
