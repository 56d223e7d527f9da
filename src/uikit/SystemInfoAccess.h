// What the screens ask of the device: whether it can afford the animated decorations and whether its
// screen is at least as tall as 16:9.
#pragma once

#include "platform/core/Singleton.h"

namespace tavlo {

// A scene singleton whose check runs when it is created. A desktop has no platform version that rules
// the decorations out, so the flag keeps its start-up value there; the screen's shape is read from the
// window and read again whenever the window changes size.
class SystemInfoAccess : public SingleInstance<SystemInfoAccess> {
 public:
  // The home screen's waterfall and mist, the animated series backgrounds and the loading waterfall.
  static inline bool isDeviceHighPerformance = true;
  static inline bool isVerticalScreen = false;

  // Height over width of a 16:9 screen, and how far below it a screen still counts as tall.
  static constexpr float kTallAspect = 1.7777778f;
  static constexpr float kTallMargin = 0.01f;
  static bool IsVertical(int width, int height);

  static void CheckSystemInfo();
  void Awake() override;
  // Back to the start-up values (tests).
  static void Reset();
};

}  // namespace tavlo
