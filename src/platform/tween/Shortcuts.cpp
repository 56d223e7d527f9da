// RectTransform shortcuts built on the generic tweeners, plus the shake, punch, rotation and path curves.
#include "platform/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace tavlo {
namespace {

// Turns properties of a RectTransform into tweens. Every public shortcut, directly or through the
// function it forwards to, passes its target through Check and returns a dead tween on null, so
// callers get a handle either way. Plain values go through Targeted as a getter and setter pair.
// Rotations, shakes, punches and paths use function tweens instead: their startup step reads the
// current value into a shared State, and their apply step computes each frame from it. The lambdas
// hold the raw target pointer, so the SetTarget call on each tween is what ties it to the object's
// lifetime.
bool Check(const RectTransform* target, const char* what) {
  if (target) return true;
  Debug::LogError(std::string(what) + ": null target");
  return false;
}

// The lambdas are wrapped in std::function of the exact type T because MakeTweener is overloaded
// on those types; a bare lambda would not pick an overload by itself.
template <class T, class G, class S>
TweenPtr Targeted(RectTransform* target, G getter, S setter, T endValue, float duration) {
  TweenPtr tween = detail::MakeTweener(std::function<T()>(std::move(getter)),
                                       std::function<void(T)>(std::move(setter)), endValue, duration);
  tween->SetTarget(target);
  return tween;
}

// Sums the z angles of all ancestors, leaving out the target's own. The sum is not wrapped, so it
// can exceed 360 degrees.
float ParentAngle(const RectTransform* target) {
  float angle = 0;
  for (RectTransform* p = target->parent(); p; p = p->parent()) angle += p->localEulerAngles.z;
  return angle;
}

// Signed turn from one angle to another, within -180..180. From 350 to 10 the difference is -340,
// which becomes +20; from 10 to 350 it is 340, which becomes -20. An exact half turn keeps its
// sign.
float ShortestTurn(float from, float to) {
  float delta = std::fmod(to - from, 360.f);
  if (delta > 180.f) delta -= 360.f;
  if (delta < -180.f) delta += 360.f;
  return delta;
}

// Shared by DORotate and DOLocalRotate. In world mode the tween runs on the sum of the own and
// parent angles, and the parents are subtracted again on each write, so the element keeps to its
// world angle even if a parent turns meanwhile.
TweenPtr Rotate(RectTransform* target, float endZ, float duration, RotateMode mode, bool world) {
  struct State {
    float start = 0, delta = 0;
  };
  // Startup and apply are separate lambdas, so they share the start angle and turn through this
  // one heap object.
  auto state = std::make_shared<State>();
  auto read = [target, world] { return target->localEulerAngles.z + (world ? ParentAngle(target) : 0.f); };
  TweenPtr tween = detail::MakeFunctionTween(
      duration,
      [state, read, endZ, mode](bool relative) {
        // Read when the tween starts, not when it is created, so a rotation queued behind another
        // continues from where that one ended.
        state->start = read();
        const bool adds = mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd;
        // A relative tween or an Add mode takes endZ as the turn itself. From 350 to an endZ of
        // 370, Fast turns 20, FastBeyond360 also 20, and an Add mode 370.
        if (relative || adds)
          state->delta = endZ;
        else
          state->delta = mode == RotateMode::Fast ? ShortestTurn(state->start, endZ) : endZ - state->start;
      },
      [state, target, world](float eased, int cycles) {
        // Cycles is nonzero only for incremental loops and adds one whole delta per finished loop:
        // start 0, delta 90, cycle 2 and eased 0.5 give 225.
        float angle = state->start + state->delta * (eased + static_cast<float>(cycles));
        target->localEulerAngles.z = angle - (world ? ParentAngle(target) : 0.f);
      });
  tween->SetTarget(target);
  return tween;
}

// A tween that walks a list of offsets (first and last zero) added to the value read at its start.
TweenPtr OffsetCurve(RectTransform* target, float duration, std::function<Vector3()> read,
                     std::function<void(Vector3)> write, std::function<std::vector<Vector3>()> build) {
  // Filled by startup and read by apply. Both the base value and the offsets stay fixed for the
  // tween's life, so a rewound tween replays the same curve.
  struct State {
    Vector3 start;
    std::vector<Vector3> offsets;
  };
  auto state = std::make_shared<State>();
  TweenPtr tween = detail::MakeFunctionTween(
      duration,
      [state, read, build](bool) {
        state->start = read();
        // Built here rather than at creation, so a shake draws its random numbers only when it
        // starts.
        state->offsets = build();
      },
      [state, write](float eased, int) {
        const auto& o = state->offsets;
        // Fewer than two offsets leave no segment to interpolate, and size() - 2 below would wrap
        // around.
        if (o.size() < 2) return write(state->start);
        // The list is spread evenly over the progress. With 7 offsets there are 6 segments, so
        // eased 0.75 gives s = 4.5, halfway between offsets 4 and 5. Clamping keeps an
        // overshooting ease inside the list.
        float s = std::clamp(eased, 0.f, 1.f) * static_cast<float>(o.size() - 1);
        // At eased 1, s equals the last index; the cap selects the final segment, and the Lerp
        // factor then becomes 1.
        size_t i = std::min(static_cast<size_t>(s), o.size() - 2);
        write(state->start + Vector3::Lerp(o[i], o[i + 1], s - static_cast<float>(i)));
      });
  tween->SetTarget(target);
  // Linear replaces the default ease so the swings are evenly spaced in time. A caller can still
  // set another ease on the returned tween.
  tween->SetEase(Ease::Linear);
  return tween;
}

// Builds one offset per swing between two zeros. With vibrato 10 over 0.5 s there are 5 swings and
// 7 offsets, and fadeOut scales the swings by 1, 0.8, 0.6, 0.4 and 0.2.
std::vector<Vector3> ShakeOffsets(float duration, Vector3 strength, int vibrato, float randomness,
                                  bool fadeOut) {
  // At least two swings, however short the duration, so there is always movement to both sides. A
  // vibrato below 1 counts as 1.
  int swings = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * duration)));
  randomness = std::clamp(randomness, 0.f, 180.f);
  std::vector<Vector3> offsets{Vector3::zero()};
  float angle = Random::Range(0.f, 360.f);
  for (int i = 0; i < swings; ++i) {
    // Each swing turns half a circle from the last, give or take randomness. At 0 the shake stays
    // on one line through the centre; at 180 any direction can follow.
    if (i > 0) angle += 180.f + Random::Range(-randomness, randomness);
    float size = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(swings) : 1.f;
    float rad = angle * Mathf::Deg2Rad;
    // x and y are scaled separately, so unequal strengths give an elliptical shake. The z strength
    // is not used.
    offsets.push_back({std::cos(rad) * strength.x * size, std::sin(rad) * strength.y * size, 0});
  }
  // The closing zero makes the curve end exactly on the start value.
  offsets.push_back(Vector3::zero());
  return offsets;
}

// Swings alternate between the punch direction and its opposite while shrinking linearly. With 5
// swings and elasticity 0.5 the factors are 1, -0.4, 0.6, -0.2 and 0.2.
std::vector<Vector3> PunchOffsets(Vector3 punch, float duration, int vibrato, float elasticity) {
  int swings = std::max(1, static_cast<int>(std::lround(std::max(vibrato, 1) * duration)));
  elasticity = std::clamp(elasticity, 0.f, 1.f);
  std::vector<Vector3> offsets{Vector3::zero()};
  for (int i = 0; i < swings; ++i) {
    float size = static_cast<float>(swings - i) / static_cast<float>(swings);
    // Elasticity scales only the odd, opposite swings; at 0 they become zero offsets and the value
    // never passes behind its start.
    offsets.push_back(punch * (size * (i % 2 == 0 ? 1.f : -elasticity)));
  }
  offsets.push_back(Vector3::zero());
  return offsets;
}

// Uniform Catmull-Rom between p1 and p2, with p0 and p3 shaping the tangents. At t = 0 the terms
// reduce to p1 and at t = 1 to p2, so neighbouring segments meet exactly at the waypoints.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
         0.5f;
}

// Shared by DOPath and DOLocalPath. Startup measures the straight distances between points; apply
// turns progress into a distance, finds the segment holding it, and interpolates there. The
// relative flag and the loop cycle are ignored.
TweenPtr Path(RectTransform* target, std::vector<Vector3> waypoints, float duration, PathType type,
              bool world, const char* what) {
  if (!Check(target, what)) return detail::DeadTween();
  if (waypoints.empty()) {
    Debug::LogWarning(std::string(what) + ": no waypoints");
    return detail::DeadTween();
  }
  // points holds the start position followed by the waypoints, so it has one entry more than ends.
  struct State {
    std::vector<Vector3> points;
    std::vector<float> ends;  // cumulative length at the end of each segment
  };
  auto state = std::make_shared<State>();
  auto read = [target, world] { return world ? target->position() : target->localPosition(); };
  auto write = [target, world](Vector3 p) {
    if (world)
      target->SetPosition(p);
    else
      target->SetLocalPosition(p);
  };
  TweenPtr tween = detail::MakeFunctionTween(
      duration,
      [state, read, waypoints = std::move(waypoints)](bool) {
        // The position at the start becomes point 0, so even a single waypoint makes one segment.
        state->points.assign(1, read());
        state->points.insert(state->points.end(), waypoints.begin(), waypoints.end());
        state->ends.clear();
        float length = 0;
        for (size_t i = 1; i < state->points.size(); ++i) {
          length += Vector3::Distance(state->points[i - 1], state->points[i]);
          state->ends.push_back(length);
        }
      },
      [state, write, type](float eased, int) {
        const auto& p = state->points;
        const auto& ends = state->ends;
        if (ends.empty()) return;
        float total = ends.back();
        // An overshooting ease is held at the ends of the path.
        float at = std::clamp(eased, 0.f, 1.f) * total;
        size_t seg = 0;
        while (seg + 1 < ends.size() && at > ends[seg]) ++seg;
        float begin = seg == 0 ? 0.f : ends[seg - 1];
        float length = ends[seg] - begin;
        // A zero-length segment, made by repeated points, would divide by zero. It counts as
        // finished, unless the whole path has no length; then the progress itself is used.
        float f =
            length > 1e-6f ? (at - begin) / length : (total > 1e-6f ? 1.f : std::clamp(eased, 0.f, 1.f));
        if (type == PathType::Linear) {
          write(Vector3::Lerp(p[seg], p[seg + 1], f));
        } else {
          // The first and last segments lack a neighbour on one side, so the end point is doubled
          // there.
          Vector3 before = seg == 0 ? p[0] : p[seg - 1];
          Vector3 after = seg + 2 < p.size() ? p[seg + 2] : p[seg + 1];
          write(CatmullRom(before, p[seg], p[seg + 1], after, f));
        }
      });
  tween->SetTarget(target);
  return tween;
}

}  // namespace

TweenPtr DOAnchorPos(RectTransform* t, Vector2 endValue, float duration) {
  if (!Check(t, "DOAnchorPos")) return detail::DeadTween();
  return Targeted<Vector2>(
      t, [t] { return t->anchoredPosition; }, [t](Vector2 v) { t->anchoredPosition = v; }, endValue,
      duration);
}
// Writes x alone, so a separate tween on y can run on the same target at the same time. The other
// single-axis shortcuts keep to their own axis too.
TweenPtr DOAnchorPosX(RectTransform* t, float endValue, float duration) {
  if (!Check(t, "DOAnchorPosX")) return detail::DeadTween();
  return Targeted<float>(
      t, [t] { return t->anchoredPosition.x; }, [t](float v) { t->anchoredPosition.x = v; }, endValue,
      duration);
}
TweenPtr DOAnchorPosY(RectTransform* t, float endValue, float duration) {
  if (!Check(t, "DOAnchorPosY")) return detail::DeadTween();
  return Targeted<float>(
      t, [t] { return t->anchoredPosition.y; }, [t](float v) { t->anchoredPosition.y = v; }, endValue,
      duration);
}
TweenPtr DOMove(RectTransform* t, Vector3 endValue, float duration) {
  if (!Check(t, "DOMove")) return detail::DeadTween();
  return Targeted<Vector3>(
      t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, endValue, duration);
}
TweenPtr DOMoveX(RectTransform* t, float endValue, float duration) {
  if (!Check(t, "DOMoveX")) return detail::DeadTween();
  return Targeted<float>(
      t, [t] { return t->position().x; },
      [t](float v) {
        // The position is read again on every write, so y and z keep whatever other tweens or code
        // gave them since the last frame.
        Vector3 p = t->position();
        t->SetPosition({v, p.y, p.z});
      },
      endValue, duration);
}
TweenPtr DOMoveY(RectTransform* t, float endValue, float duration) {
  if (!Check(t, "DOMoveY")) return detail::DeadTween();
  return Targeted<float>(
      t, [t] { return t->position().y; },
      [t](float v) {
        Vector3 p = t->position();
        t->SetPosition({p.x, v, p.z});
      },
      endValue, duration);
}
TweenPtr DOLocalMove(RectTransform* t, Vector3 endValue, float duration) {
  if (!Check(t, "DOLocalMove")) return detail::DeadTween();
  return Targeted<Vector3>(
      t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, endValue, duration);
}
TweenPtr DOLocalMoveX(RectTransform* t, float endValue, float duration) {
  if (!Check(t, "DOLocalMoveX")) return detail::DeadTween();
  return Targeted<float>(
      t, [t] { return t->localPosition().x; },
      [t](float v) {
        Vector3 p = t->localPosition();
        t->SetLocalPosition({v, p.y, p.z});
      },
      endValue, duration);
}
TweenPtr DOLocalMoveY(RectTransform* t, float endValue, float duration) {
  if (!Check(t, "DOLocalMoveY")) return detail::DeadTween();
  return Targeted<float>(
      t, [t] { return t->localPosition().y; },
      [t](float v) {
        Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x, v, p.z});
      },
      endValue, duration);
}
// The null check happens in the Vector3 overload.
TweenPtr DOScale(RectTransform* t, float endValue, float duration) {
  return DOScale(t, Vector3{endValue, endValue, endValue}, duration);
}
TweenPtr DOScale(RectTransform* t, Vector3 endValue, float duration) {
  if (!Check(t, "DOScale")) return detail::DeadTween();
  return Targeted<Vector3>(
      t, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, endValue, duration);
}
TweenPtr DOScaleX(RectTransform* t, float endValue, float duration) {
  if (!Check(t, "DOScaleX")) return detail::DeadTween();
  return Targeted<float>(
      t, [t] { return t->localScale.x; }, [t](float v) { t->localScale.x = v; }, endValue, duration);
}
TweenPtr DOScaleY(RectTransform* t, float endValue, float duration) {
  if (!Check(t, "DOScaleY")) return detail::DeadTween();
  return Targeted<float>(
      t, [t] { return t->localScale.y; }, [t](float v) { t->localScale.y = v; }, endValue, duration);
}
TweenPtr DOSizeDelta(RectTransform* t, Vector2 endValue, float duration) {
  if (!Check(t, "DOSizeDelta")) return detail::DeadTween();
  return Targeted<Vector2>(
      t, [t] { return t->sizeDelta; }, [t](Vector2 v) { t->sizeDelta = v; }, endValue, duration);
}
// Passes world = true, so endValue.z is measured with the parents' angles included; DOLocalRotate
// passes false and leaves them out.
TweenPtr DORotate(RectTransform* t, Vector3 endValue, float duration, RotateMode mode) {
  if (!Check(t, "DORotate")) return detail::DeadTween();
  return Rotate(t, endValue.z, duration, mode, true);
}
TweenPtr DOLocalRotate(RectTransform* t, Vector3 endValue, float duration, RotateMode mode) {
  if (!Check(t, "DOLocalRotate")) return detail::DeadTween();
  return Rotate(t, endValue.z, duration, mode, false);
}

TweenPtr DOShakePosition(RectTransform* t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return DOShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
// Works on the anchored position, which has two axes, so xy() drops z on the way back. The [=]
// lambda keeps copies of the settings until the tween starts and ShakeOffsets runs.
TweenPtr DOShakePosition(RectTransform* t, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  if (!Check(t, "DOShakePosition")) return detail::DeadTween();
  return OffsetCurve(
      t, duration, [t] { return Vector3(t->anchoredPosition); },
      [t](Vector3 v) { t->anchoredPosition = v.xy(); },
      [=] { return ShakeOffsets(duration, strength, vibrato, randomness, fadeOut); });
}
// Same effect as DOShakePosition, whose name also appears in the log if the target is null.
TweenPtr DOShakeAnchorPos(RectTransform* t, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
  return DOShakePosition(t, duration, strength, vibrato, randomness, fadeOut);
}

TweenPtr DOPunchScale(RectTransform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(t, "DOPunchScale")) return detail::DeadTween();
  return OffsetCurve(
      t, duration, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; },
      [=] { return PunchOffsets(punch, duration, vibrato, elasticity); });
}
TweenPtr DOPunchPosition(RectTransform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(t, "DOPunchPosition")) return detail::DeadTween();
  return OffsetCurve(
      t, duration, [t] { return Vector3(t->anchoredPosition); },
      [t](Vector3 v) { t->anchoredPosition = v.xy(); },
      [=] { return PunchOffsets(punch, duration, vibrato, elasticity); });
}
// The z angle travels in the z component of a Vector3 so that OffsetCurve can be reused; x and y
// of the punch are dropped.
TweenPtr DOPunchRotation(RectTransform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(t, "DOPunchRotation")) return detail::DeadTween();
  return OffsetCurve(
      t, duration,
      [t] {
        return Vector3{0, 0, t->localEulerAngles.z};
      },
      [t](Vector3 v) { t->localEulerAngles.z = v.z; },
      [=] {
        return PunchOffsets(Vector3{0, 0, punch.z}, duration, vibrato, elasticity);
      });
}

// The waypoints are moved through to the tween, which keeps them until startup.
TweenPtr DOPath(RectTransform* t, std::vector<Vector3> waypoints, float duration, PathType pathType) {
  return Path(t, std::move(waypoints), duration, pathType, true, "DOPath");
}
TweenPtr DOLocalPath(RectTransform* t, std::vector<Vector3> waypoints, float duration, PathType pathType) {
  return Path(t, std::move(waypoints), duration, pathType, false, "DOLocalPath");
}

}  // namespace tavlo
