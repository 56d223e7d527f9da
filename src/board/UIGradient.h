// A two-colour gradient across an image: its left end in one colour, its right end in the other.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

// On an element with an Image. The image shows the art kit's "gradient" bar from color1 (left) to
// color2 (right); the image's own colour still tints it and its alpha fades it.
class UIGradient : public Cloneable<UIGradient> {
 public:
  Color color1 = Color::white();
  Color color2 = Color::white();
  // Corner radius as a fraction of the shorter side (0.5: round ends).
  float radius = 0.5f;

  void SetColors(Color begin, Color end);
  // Paints the image with the current colours.
  void Apply();
  // The sprite name of a gradient bar.
  static std::string SpriteName(Color begin, Color end, float radius);

  void Awake() override { Apply(); }

 private:
  bool warned_ = false;
};

}  // namespace tavlo
