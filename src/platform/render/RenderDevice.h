// What draws a frame: the window, an image file, or nothing at all.
#pragma once

#include <cstddef>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace tavlo {

// A frame is BeginFrame(canvasSize), then Draw(list) zero or more times (each list drawn over what
// came before, in its command order), then EndFrame, which presents (or writes) the frame.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Called once per frame after the frame's update, with the canvas size in reference units.
  virtual void BeginFrame(Vector2 canvasSize) = 0;
  virtual void Draw(const DrawList& list) = 0;
  virtual void EndFrame() = 0;
};

// Draws nothing; counts frames so headless runs can check the loop presented them.
class NullRenderDevice : public RenderDevice {
 public:
  void BeginFrame(Vector2 size) override {
    canvasSize = size;
    inFrame = true;
    commandsThisFrame = 0;
  }
  void Draw(const DrawList& list) override { commandsThisFrame += list.commands.size(); }
  void EndFrame() override {
    inFrame = false;
    ++framesPresented;
  }
  int framesPresented = 0;
  Vector2 canvasSize;
  bool inFrame = false;
  size_t commandsThisFrame = 0;
};

}  // namespace tavlo
