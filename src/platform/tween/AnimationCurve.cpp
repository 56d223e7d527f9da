// Curve evaluation (cubic Hermite pieces between keys) and the tangents of the two drawing modes.
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavlo {
namespace {

// Turns key frames into a value at any time. Both constructors sort their keys here first, because
// the neighbour slopes and the binary search in Evaluate need time order. The mode constructor
// then works out every tangent, the two factories feed it two points each, and EvaluateProgress
// maps progress to a time for Evaluate. The sort is stable, so keys sharing a time keep the order
// they were given.
void Sort(std::vector<Keyframe>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Keys at the same time give 0 rather than a division by zero.
float Slope(const Keyframe& a, const Keyframe& b) {
  const float dt = b.time - a.time;
  return dt > 0 ? (b.value - a.value) / dt : 0.f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(keys_); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, TangentMode mode) : keys_(std::move(keys)) {
  Sort(keys_);
  const size_t n = keys_.size();
  for (size_t i = 0; i < n; ++i) {
    Keyframe& k = keys_[i];
    if (mode == TangentMode::Linear) {
      // The first key has no piece before it, so it borrows the slope of the piece after it; a
      // lone key gets 0.
      k.inTangent = i > 0 ? Slope(keys_[i - 1], k) : (n > 1 ? Slope(k, keys_[1]) : 0.f);
      k.outTangent = i + 1 < n ? Slope(k, keys_[i + 1]) : k.inTangent;
    } else {
      const bool inner = i > 0 && i + 1 < n;
      k.inTangent = k.outTangent = inner ? Slope(keys_[i - 1], keys_[i + 1]) : 0.f;
    }
  }
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}}, TangentMode::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}}, TangentMode::Smooth);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // NaN has to leave here: it compares false with every key, so the search below would return
  // end(). These two exits also guarantee a key on each side of `time`.
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The first key later than `time`; the one before it starts the piece.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  const float s = (time - a.time) / dt, s2 = s * s, s3 = s2 * s;
  // Tangents are per second while s runs 0..1 over the piece, hence the factor dt. With flat
  // tangents from (0, 0) to (2, 10), time 0.5 gives s = 0.25 and 0.15625 * 10 = 1.5625.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}

float AnimationCurve::EvaluateProgress(float t) const {
  if (keys_.empty()) return 0.f;
  const float start = keys_.front().time, span = keys_.back().time - start;
  // With keys from time 2 to 6, progress 0.25 reads the curve at time 3.
  return Evaluate(start + std::clamp(t, 0.f, 1.f) * span);
}

}  // namespace tavlo
