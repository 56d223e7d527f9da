// The colour the found-word markers turn into when they fly off at the end of a level.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

class LineColor : public Cloneable<LineColor> {
 public:
  static constexpr Color SunColor{1, 0.78431374f, 0.39215687f, 0.75f};
};

}  // namespace tavlo
