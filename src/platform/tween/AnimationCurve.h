// Designer-drawn curves: key frames joined by cubic pieces, read at any time and usable as a tween's ease.
#pragma once

#include <vector>

namespace tavlo {

// One point of a curve; the tangents are the slopes (value per second) arriving at and leaving it.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// How tangents are worked out when a curve is drawn from bare points.
enum class TangentMode {
  Linear,  // straight lines between the points
  Smooth,  // each inner point takes the slope between its neighbours; the two ends are flat
};

// A curve through its keys, kept sorted by time. Before the first key it holds the first value,
// after the last the last value; a curve without keys is 0 everywhere.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys with their own tangents.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // Keys from their time and value (any tangents given are replaced by the mode's).
  AnimationCurve(std::vector<Keyframe> keys, TangentMode mode);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;
  // The curve read over its own span of time, first key to last, as progress 0..1: what a tween eased
  // by the curve shows at progress `t`.
  float EvaluateProgress(float t) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace tavlo
