// Painting an image with a two-colour gradient through the art kit.
#include "board/UIGradient.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace tavlo {

// Composes an "art:gradient" sprite name from two colours and a corner radius, and gives it to the
// Image on the same element. SetColors and Awake both end in Apply, which builds the name from the
// current fields, so a field changed directly shows only after Apply runs.
std::string UIGradient::SpriteName(Color begin, Color end, float radius) {
  char r[16];
  // The radius is clamped to 0..0.5 and cut to two decimals, so 0.8 is written as "0.50".
  std::snprintf(r, sizeof r, "%.2f", Mathf::Clamp(radius, 0.f, 0.5f));
  return "art:gradient?from=" + Text::FormatColor(begin) + "&to=" + Text::FormatColor(end) + "&radius=" + r;
}

void UIGradient::SetColors(Color begin, Color end) {
  color1 = begin;
  color2 = end;
  Apply();
}

void UIGradient::Apply() {
  Image* image = GetComponent<Image>();
  if (!image) {
    if (!warned_)
      Debug::LogWarning("[UIGradient] " + name() + " has no Image to paint; the gradient is not shown");
    warned_ = true;
    return;
  }
  const std::string sprite = SpriteName(color1, color2, radius);
  // An unchanged name is skipped, which makes repeated calls with the same colours cheap.
  if (image->spriteName != sprite) image->SetSprite(sprite);
}

}  // namespace tavlo
