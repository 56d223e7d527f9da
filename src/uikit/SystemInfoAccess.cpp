// The device check: the decoration flag and the screen's shape.
#include "uikit/SystemInfoAccess.h"

#include "platform/core/Screen.h"

namespace tavlo {

// Decides whether the screen counts as tall and stores the answer on waking and on each size
// change; 1080 by 1920 passes, while 1080 by 1900 gives 1.759, below the limit of about 1.768.
bool SystemInfoAccess::IsVertical(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  return static_cast<float>(height) / static_cast<float>(width) - kTallAspect > -kTallMargin;
}

void SystemInfoAccess::CheckSystemInfo() { isVerticalScreen = IsVertical(Screen::width, Screen::height); }

void SystemInfoAccess::Awake() {
  Instance = this;
  CheckSystemInfo();
  Listen(Screen::onSizeChanged.Subscribe(&SystemInfoAccess::CheckSystemInfo));
}

void SystemInfoAccess::Reset() {
  isDeviceHighPerformance = true;
  isVerticalScreen = false;
}

}  // namespace tavlo
