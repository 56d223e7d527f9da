// The aspect-ratio fitter's sizing of its own rectangle.
#include "platform/ui/AspectRatioFitter.h"

#include <cmath>

#include "platform/core/RectTransform.h"

namespace tavlo {

void AspectRatioFitter::SetLayout() {
  RectTransform* rt = rectTransform();
  if (!rt || aspectMode == AspectMode::None || !std::isfinite(aspectRatio) || aspectRatio <= 0) return;
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors(1, rt->rect().width / aspectRatio);
      return;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(0, rt->rect().height * aspectRatio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const Vector2 parent = rt->parentRect().size();
      if (parent.x <= 0 || parent.y <= 0) return;
      // The parent is relatively wider than the content: a fit takes the parent's height, an
      // envelope its width; the other side follows the ratio.
      const bool parentWider = parent.x / parent.y > aspectRatio;
      const bool byHeight = parentWider == (aspectMode == AspectMode::FitInParent);
      const Vector2 size =
          byHeight ? Vector2{parent.y * aspectRatio, parent.y} : Vector2{parent.x, parent.x / aspectRatio};
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
      rt->anchoredPosition = {0, 0};
      rt->sizeDelta = size - parent;
      return;
    }
    case AspectMode::None:
      return;
  }
}

}  // namespace tavlo
