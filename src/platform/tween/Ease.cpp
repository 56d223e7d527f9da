// The easing formulas and the table of ease names.
#include "platform/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

// Maps progress 0..1 to an eased value and converts eases to and from their names. The short
// Evaluate fills in default parameters and calls the long one, which clamps progress and picks the
// formula in a single switch; the bounce and elastic cases go through the helpers above it. Names
// run through one table, read forwards by the parsers and backwards by EaseName. Nothing here
// keeps state between calls.
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas with the same steepness, each shifted so that neighbours meet at 1, where the
// bounce hits. The added constants are the low points between hits. For t = 0.5 the second piece
// applies: t becomes about -0.0455, giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1.f / d1) return n1 * t * t;
  if (t < 2.f / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// Penner's elastic with amplitude a and period p; with a = 1 the phase shift is a quarter period.
float ElasticPhase(float a, float p) { return a <= 1.f ? p / 4.f : p / (2.f * kPi) * std::asin(1.f / a); }
float InElastic(float t, float a, float p) {
  // The ends are returned directly because the formula only comes close at 0: with a = 1 and p =
  // 0.3 it would give about -0.0005.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // An amplitude under 1 could not reach the end value, so it is raised to 1. Above 1, the phase
  // shift makes a * sin equal 1 in size at the end, so the wave still lands on it.
  a = std::max(a, 1.f);
  float s = ElasticPhase(a, p);
  return -(a * std::pow(2.f, 10.f * (t - 1.f)) * std::sin((t - 1.f - s) * 2.f * kPi / p));
}
// Swings around 1 with a size that halves every 0.1 of progress. The phase shift makes the sine
// term -1 at t = 0, so the curve leaves from 0 without a jump.
float OutElastic(float t, float a, float p) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  a = std::max(a, 1.f);
  float s = ElasticPhase(a, p);
  return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / p) + 1.f;
}
float InOutElastic(float t, float a, float p) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  a = std::max(a, 1.f);
  float s = ElasticPhase(a, p);
  // u runs from -1 to 1, growing the swing up to the middle and fading it after; both halves give
  // 0.5 at u = 0.
  float u = 2.f * t - 1.f;
  if (u < 0.f) return -0.5f * a * std::pow(2.f, 10.f * u) * std::sin((u - s) * 2.f * kPi / p);
  return 0.5f * a * std::pow(2.f, -10.f * u) * std::sin((u - s) * 2.f * kPi / p) + 1.f;
}

// A new ease needs a row here and a larger count. A count above the number of rows would leave
// entries with a null name, which the lookups would then read as text.
constexpr std::array<std::pair<const char*, Ease>, 31> kNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

// The length check lets one index serve both strings. The casts matter because tolower is
// undefined for negative char values other than EOF.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
  // For the elastic eases the overshoot argument is the amplitude, so they get 1 instead of the
  // back eases' default. Period 0 selects the default of each elastic ease.
  return Evaluate(ease, t, elastic ? 1.f : ease::kDefaultOvershoot, 0.f);
}

float Evaluate(Ease ease, float t, float overshoot, float period) {
  // Clamping also keeps the square roots of the circular eases from going negative. The result
  // itself may still leave 0..1 for the back and elastic eases.
  t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
  const float s = overshoot;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
      // The second half is the first turned about the centre: t = 0.75 gives 1 - 0.25 / 2 = 0.875.
      // In the higher powers the leading factor 4, 8 or 16 likewise makes the halves meet at 0.5.
      return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.f * std::pow(t, 4.f) : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
    case Ease::InQuint:
      return std::pow(t, 5.f);
    case Ease::OutQuint:
      return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16.f * std::pow(t, 5.f) : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
    case Ease::InExpo:
      // The power alone would start at 2^-10, about 0.001, instead of 0.
      return t <= 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
      return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      if (t <= 0.f) return 0.f;
      if (t >= 1.f) return 1.f;
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc:
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
    case Ease::InElastic:
      return InElastic(t, overshoot, period > 0.f ? period : 0.3f);
    case Ease::OutElastic:
      return OutElastic(t, overshoot, period > 0.f ? period : 0.3f);
    case Ease::InOutElastic:
      return InOutElastic(t, overshoot, period > 0.f ? period : 0.45f);
    case Ease::InBack:
      // Dips below 0 before rising: with s = 2, t = 0.5 gives 0.375 - 0.5 = -0.125. With s = 0 it
      // is a plain cubic.
      return (s + 1.f) * t * t * t - s * t * t;
    case Ease::OutBack: {
      float u = t - 1.f;
      return 1.f + (s + 1.f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      float s2 = s * 1.525f;
      // The s2 terms cancel at t = 0.5, so the halves meet at 0.5 whatever the overshoot.
      return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((s2 + 1.f) * 2.f * t - s2)) / 2.f
                      : (std::pow(2.f * t - 2.f, 2.f) * ((s2 + 1.f) * (t * 2.f - 2.f) + s2) + 2.f) / 2.f;
    }
    case Ease::InBounce:
      // OutBounce run backwards and flipped, so t = 0.5 gives 1 - 0.765625 = 0.234375.
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only by a value matching no case, such as an integer cast to Ease; it reads as linear.
  return t;
}

const char* EaseName(Ease ease) {
  for (const auto& [name, value] : kNames)
    if (value == ease) return name;
  return "Linear";
}

// `out` is written only on a match, so the caller's value survives an unknown name.
bool TryParseEase(std::string_view name, Ease& out) {
  for (const auto& [candidate, value] : kNames) {
    if (EqualsIgnoreCase(name, candidate)) {
      out = value;
      return true;
    }
  }
  return false;
}

Ease ParseEase(std::string_view name, Ease fallback) {
  Ease parsed = fallback;
  // An unknown name is logged with the ease used in its place, and the caller carries on with
  // `fallback`.
  if (TryParseEase(name, parsed)) return parsed;
  Debug::LogWarning("Ease: unknown ease name \"" + std::string(name) + "\", using " + EaseName(fallback));
  return fallback;
}

}  // namespace tavlo
