// Tween shortcuts on UI components: fades, colours and image fill.
#pragma once

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace tavlo {

class Image;
class Text;
class CanvasGroup;

// Each targets the component it was given (the tween dies with it; DOKill(component) finds it).
// A null component logs an error and returns a dead tween.
TweenPtr DOFade(Image* target, float endAlpha, float duration);
TweenPtr DOFade(Text* target, float endAlpha, float duration);
TweenPtr DOFade(CanvasGroup* target, float endAlpha, float duration);
// All four channels, alpha included.
TweenPtr DOColor(Image* target, Color endValue, float duration);
TweenPtr DOColor(Text* target, Color endValue, float duration);
TweenPtr DOFillAmount(Image* target, float endValue, float duration);

}  // namespace tavlo
