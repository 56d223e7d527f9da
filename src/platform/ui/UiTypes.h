// Small types shared by the UI components: the nine-way anchor and its fractions.
#pragma once

#include "platform/core/Event.h"

namespace tavlo {

// Where text sits in its box and where a layout group puts its children.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 = left, 0.5 = centre, 1 = right.
inline float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 = top, 0.5 = middle, 1 = bottom (layout measures downwards from the top edge).
inline float VerticalFractionFromTop(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace tavlo
