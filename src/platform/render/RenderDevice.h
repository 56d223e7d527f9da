// What draws a frame: the window, an image file, or nothing at all.
#pragma once

#include "platform/core/Math.h"

namespace tavlo {

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Called once per frame after the frame's update, with the canvas size in reference units.
  virtual void BeginFrame(Vector2 canvasSize) = 0;
  virtual void EndFrame() = 0;
};

// Draws nothing; counts frames so headless runs can check the loop presented them.
class NullRenderDevice : public RenderDevice {
 public:
  void BeginFrame(Vector2 size) override {
    canvasSize = size;
    inFrame = true;
  }
  void EndFrame() override {
    inFrame = false;
    ++framesPresented;
  }
  int framesPresented = 0;
  Vector2 canvasSize;
  bool inFrame = false;
};

}  // namespace tavlo
