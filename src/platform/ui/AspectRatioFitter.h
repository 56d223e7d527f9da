// Keeps an element at an aspect ratio: one side follows the other, or the whole fits in or covers its parent.
#pragma once

#include "platform/core/Component.h"

namespace tavlo {

// Acts on its own object's rectangle every LateUpdate (and at once through SetLayout).
// WidthControlsHeight keeps the width the anchors and offsets give and sets the height from it;
// HeightControlsWidth the other way round. FitInParent and EnvelopeParent stretch the anchors over the
// parent, centre the element and size it to lie inside (fit) or to cover (envelope) the parent.
class AspectRatioFitter : public Cloneable<AspectRatioFitter> {
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;  // width / height; a ratio that is not above 0 leaves the element alone

  void SetLayout();
  void OnEnable() override { SetLayout(); }
  void LateUpdate() override { SetLayout(); }
};

}  // namespace tavlo
