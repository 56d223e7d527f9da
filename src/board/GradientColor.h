// A word colour: the two ends of the gradient a selection runs through, and the colour a found word keeps.
#pragma once

#include "platform/core/Math.h"

namespace tavlo {

struct GradientColor {
  Color BeginColor;
  Color Endolor;

  GradientColor() = default;
  GradientColor(Color begin, Color end) : BeginColor(begin), Endolor(end) {}

  // Block `letterIndex` (1-based) of a selection of `count` blocks: the first takes the begin colour,
  // the last the end colour, the ones between a straight blend.
  Color GetPlayColor(int letterIndex, int count) const {
    if (letterIndex == 1) return BeginColor;
    if (letterIndex == count || count <= 1) return Endolor;
    return Color::Lerp(BeginColor, Endolor,
                       static_cast<float>(letterIndex - 1) / static_cast<float>(count - 1));
  }
  Color GetSuccessColor() const { return BeginColor; }
};

}  // namespace tavlo
