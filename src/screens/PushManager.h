// The cross-promotion panel as the level-complete screen offers it.
#pragma once

#include <functional>

namespace tavlo {

// The promotion panel is not built yet: Push offers nothing (-1) until a panel installs `push`.
class PushManager {
 public:
  static inline std::function<int()> push;
  static inline std::function<void()> pull;

  // The index of the promotion put up, or -1 when there is none to show.
  static int Push() { return push ? push() : -1; }
  static void Pull() {
    if (pull) pull();
  }
};

}  // namespace tavlo
