// Test helper: when each of a few elements started to grow from nothing or to leave its full size,
// while the engine steps time.
#pragma once

#include <vector>

#include "platform/core/RectTransform.h"
#include "platform/headless/HeadlessEngine.h"

namespace tavlo::testing {

// Steps `seconds` of frames; for each element the seconds from the start of the watch to the first
// frame whose scale (its x component) left `from` after a frame at `from`, or -1 when it never did.
inline std::vector<double> ScaleDepartures(HeadlessEngine& h, const std::vector<RectTransform*>& elements,
                                           float from, double seconds) {
  std::vector<double> moved(elements.size(), -1);
  std::vector<float> before;
  for (RectTransform* rt : elements) before.push_back(rt->localScale.x);
  for (double now = h.fixedStep(); now <= seconds + 1e-9; now += h.fixedStep()) {
    h.Step();
    for (size_t i = 0; i < elements.size(); ++i) {
      const float scale = elements[i]->localScale.x;
      if (moved[i] < 0 && before[i] == from && scale != from) moved[i] = now;
      before[i] = scale;
    }
  }
  return moved;
}

}  // namespace tavlo::testing
