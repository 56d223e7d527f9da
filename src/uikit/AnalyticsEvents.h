// The hub the game reports its analytics events on, by event name.
#pragma once

#include <string>

#include "platform/core/Event.h"

namespace tavlo {

// The analytics clients are not part of this build; whatever sends the events subscribes here.
class AnalyticsEvents {
 public:
  static inline Event<const std::string&> onEvent;

  static void Report(const std::string& name) {
    if (onEvent.HasListeners()) onEvent(name);
  }
};

}  // namespace tavlo
