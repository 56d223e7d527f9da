// UI shortcuts: alpha, colour and fill tweens on Image, Text and CanvasGroup.
#include "platform/tween/UiShortcuts.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace tavlo {
namespace {

// Shared builder for the shortcuts below: wraps a getter and setter in a tween bound to `target`.
// The lambdas capture the raw pointer but read nothing until the tween runs, so callers may build
// them before the null check here.
template <class C, class T, class G, class S>
TweenPtr On(C* target, const char* what, G getter, S setter, T endValue, float duration) {
  if (!target) {
    Debug::LogError(std::string(what) + ": null target");
    // A dead tween rather than nullptr, so chains such as DOFade(...)->SetDelay(1) do nothing
    // instead of crashing.
    return detail::DeadTween();
  }
  // Spelling out T selects the MakeTweener overload, float or Color here.
  TweenPtr tween = detail::MakeTweener(std::function<T()>(std::move(getter)),
                                       std::function<void(T)>(std::move(setter)), endValue, duration);
  // Ties the tween to the object's lifetime, so the captured pointer is not used after the target
  // is gone; also lets DOKill(target) find it.
  tween->SetTarget(target);
  return tween;
}

}  // namespace

// Writes only alpha, leaving r, g and b to other code.
TweenPtr DOFade(Image* t, float endAlpha, float duration) {
  return On<Image, float>(
      t, "DOFade", [t] { return t->color.a; }, [t](float a) { t->color.a = a; }, endAlpha, duration);
}
TweenPtr DOFade(Text* t, float endAlpha, float duration) {
  return On<Text, float>(
      t, "DOFade", [t] { return t->color.a; }, [t](float a) { t->color.a = a; }, endAlpha, duration);
}
TweenPtr DOFade(CanvasGroup* t, float endAlpha, float duration) {
  return On<CanvasGroup, float>(
      t, "DOFade", [t] { return t->alpha; }, [t](float a) { t->alpha = a; }, endAlpha, duration);
}
// Writes the whole colour, alpha included, so it competes with a DOFade running on the same image.
TweenPtr DOColor(Image* t, Color endValue, float duration) {
  return On<Image, Color>(
      t, "DOColor", [t] { return t->color; }, [t](Color c) { t->color = c; }, endValue, duration);
}
TweenPtr DOColor(Text* t, Color endValue, float duration) {
  return On<Text, Color>(
      t, "DOColor", [t] { return t->color; }, [t](Color c) { t->color = c; }, endValue, duration);
}
// endValue is passed on unclamped.
TweenPtr DOFillAmount(Image* t, float endValue, float duration) {
  return On<Image, float>(
      t, "DOFillAmount", [t] { return t->fillAmount; }, [t](float v) { t->fillAmount = v; }, endValue,
      duration);
}

}  // namespace tavlo
