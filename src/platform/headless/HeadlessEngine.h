// Runs the engine without a window: fixed steps, a scripted pointer and a null render device.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/schedule/Engine.h"

namespace tavlo {

// Tests and tools drive the game through this by the same inputs a player gives:
//   HeadlessEngine h;  h.RunFor(1);  h.Press(a);  h.MoveTo(b);  h.Release();
// Each pointer action is fed to the input layer and followed by one frame, so handlers see it.
class HeadlessEngine {
 public:
  explicit HeadlessEngine(double fixedStep = 1.0 / 60.0);

  Engine& engine() { return engine_; }
  NullRenderDevice& renderDevice() { return device_; }
  double fixedStep() const { return step_; }

  void Step() { Step(step_); }
  void Step(double seconds);
  // Runs fixed steps until at least `seconds` of real time have passed.
  void RunFor(double seconds);
  // Runs fixed steps until `pred` holds (checked after each frame) or `maxSeconds` pass.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 60);

  void Press(Vector2 canvasPoint);
  void MoveTo(Vector2 canvasPoint);
  void Release();
  void Tap(Vector2 canvasPoint);
  // Press on the first point, move through the others one frame each, release on the last.
  void Swipe(const std::vector<Vector2>& canvasPoints);
  void PressKey(KeyCode key);
  // Moves the pointer to the point (held or not, as it is) and turns the wheel there by `notches`
  // (y > 0 away from the player, x > 0 to the right), then runs a frame.
  void Scroll(Vector2 canvasPoint, Vector2 notches);

  Vector2 pointer() const { return pointer_; }
  bool pointerDown() const { return down_; }

 private:
  Engine engine_;
  NullRenderDevice device_;
  double step_;
  Vector2 pointer_;
  bool down_ = false;
};

}  // namespace tavlo
