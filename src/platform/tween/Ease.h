// Easing curves: the standard named set, evaluation on 0..1, and parsing names from designer data.
#pragma once

#include <functional>
#include <string_view>

namespace tavlo {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A designer-supplied curve: maps progress 0..1 to eased progress (0 at the start, 1 at the end).
using EaseFunction = std::function<float(float)>;

namespace ease {
inline constexpr float kDefaultOvershoot = 1.70158f;
}  // namespace ease

// Eased progress for `t` (clamped to 0..1). Back eases overshoot by 1.70158, elastic eases use
// amplitude 1 and period 0.3 (0.45 for InOut).
float Evaluate(Ease ease, float t);
// The same with a chosen overshoot (Back) or amplitude (Elastic, values below 1 count as 1) and
// period (Elastic; 0 picks the default).
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

// The name as designers write it ("OutBack").
const char* EaseName(Ease ease);
// Reads a name such as "OutBack" (case does not matter). Leaves `out` alone and returns false for
// an unknown name.
bool TryParseEase(std::string_view name, Ease& out);
// Like TryParseEase, but logs a warning naming the bad value and returns `fallback`.
Ease ParseEase(std::string_view name, Ease fallback);

}  // namespace tavlo
