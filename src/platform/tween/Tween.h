// Tweens: the tween state machine, sequences, the per-frame manager and the generic DOTo / DOVirtual helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace tavlo {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;
using TweenCallback = std::function<void()>;

enum class LoopType { Restart, Yoyo, Incremental };

// A timed change from a start value to an end value: it waits for its delay, runs, and is done.
//
// Every position is derived from the total time played (delay and loops included), so the value at a
// given time does not depend on how that time was cut into frames. Tweens are created playing and
// advance from the next TweenManager::Update; start values are read when the delay is over. A tween
// with a target (SetTarget, set by every shortcut) is killed without callbacks once the target is gone.
// Handles stay safe to call after the tween was killed: they simply do nothing.
//
// Callbacks run in this order within one update: OnStart, OnUpdate, OnStepComplete (once per loop
// finished), OnComplete; OnKill runs when the tween is killed (not when it dies with its target).
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  TweenPtr SetEase(Ease ease);
  // Overshoot for Back eases, amplitude and period for Elastic eases.
  TweenPtr SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f);
  TweenPtr SetEase(EaseFunction curve);
  // Eased by a drawn curve read over its own span of time (AnimationCurve::EvaluateProgress). A curve
  // without keys leaves the ease as it was: read as 0 throughout, it would hold the tween at its start.
  TweenPtr SetEase(const AnimationCurve& curve);
  TweenPtr SetDelay(float seconds);
  // loops = -1 repeats forever. Yoyo plays every second loop backwards; Incremental adds the change
  // again on each loop.
  TweenPtr SetLoops(int loops, LoopType loopType = LoopType::Restart);
  // true: advance with unscaled time (keeps moving while Time::timeScale is 0).
  TweenPtr SetUpdate(bool unscaledTime);
  // false: the tween stays alive (and can be restarted) after it completes, until killed.
  TweenPtr SetAutoKill(bool autoKill = true);
  // The end value counts as an offset from the start value read when the tween starts.
  TweenPtr SetRelative(bool relative = true);
  TweenPtr SetId(std::string id);
  TweenPtr SetTarget(const Object* target);
  // Swaps the ends: the value jumps to the given one now and tweens back to where it was.
  virtual TweenPtr From(bool relative = false);

  TweenPtr OnStart(TweenCallback callback);
  TweenPtr OnUpdate(TweenCallback callback);
  TweenPtr OnStepComplete(TweenCallback callback);
  TweenPtr OnComplete(TweenCallback callback);
  TweenPtr OnKill(TweenCallback callback);

  // With complete = true the tween first jumps to its end (firing what it has not fired yet, OnComplete
  // included), then dies.
  void Kill(bool complete = false);
  // Jumps to the end; an infinitely looping tween ends its current loop. Kills it when auto-kill is on.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start values and playing again (OnStart does not fire again).
  void Restart(bool includeDelay = true);
  // Back to the start values, paused.
  void Rewind(bool includeDelay = true);
  // Moves to `time` seconds after the delay (loops included) and pauses unless `andPlay`.
  void Goto(float time, bool andPlay = false);

  bool IsPlaying() const { return IsActive() && playing_ && !complete_; }
  // False once killed (also for a tween that completed with auto-kill on).
  bool IsActive() const { return !killed_; }
  bool IsComplete() const { return complete_; }
  bool HasStarted() const { return started_; }
  bool IsSequenced() const { return parent_ != nullptr; }
  // Seconds played after the delay; with includeLoops = false, within the current loop only.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinity for endless loops).
  float Duration(bool includeLoops = true) const;
  float Delay() const { return static_cast<float>(delay_); }
  int Loops() const { return loops_; }
  int CompletedLoops() const { return completedLoops_; }
  LoopType GetLoopType() const { return loopType_; }
  bool IsUnscaled() const { return unscaled_; }
  const std::string& id() const { return id_; }
  // The target's address (may be stale; compare only) and whether it is still alive.
  const Object* target() const { return target_; }
  bool TargetAlive() const { return target_ && !targetToken_.expired(); }

 protected:
  Tween(float duration, Ease ease);
  // Reads start values; called once when the delay is over.
  virtual void Startup() {}
  // Shows the tween at eased progress `eased` of loop `loopIndex`.
  virtual void Apply(double eased, int loopIndex) = 0;
  // Shows the start state without firing anything (loop restarts inside a sequence, Restart, Rewind).
  virtual void RenderStart() { Apply(EaseAt(0.0), 0); }
  virtual void OnKilled(bool silently) { (void)silently; }
  virtual void ReleaseCallbacks();

  bool TargetGone() const { return hasTarget_ && targetToken_.expired(); }
  void KillSilently();
  // Linear keeps double precision so long sequences place their callbacks exactly.
  double EaseAt(double t) const;
  // Moves to `total` seconds from the very start (delay included), firing callbacks on the way.
  void GotoTotal(double total);
  void RewindToStart();
  TweenPtr Self() { return shared_from_this(); }
  double FullDuration() const;
  bool Fire(const TweenCallback& callback);

  double duration_ = 0;
  double delay_ = 0;
  double total_ = 0;
  int loops_ = 1;
  int completedLoops_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_;
  float overshoot_ = ease::kDefaultOvershoot;
  float period_ = 0.f;
  bool shaped_ = false;  // overshoot or period were given
  EaseFunction customEase_;
  bool relative_ = false;
  bool unscaled_ = false;
  bool autoKill_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool hasTarget_ = false;
  const Object* target_ = nullptr;
  std::weak_ptr<void> targetToken_;
  std::string id_;
  Sequence* parent_ = nullptr;
  TweenCallback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

 private:
  friend class Sequence;
  friend class TweenManager;
  // Standalone frame step from the manager.
  void Advance(double dt);
  bool RefuseWhenSequenced(const char* what) const;
};

// A tween made of tweens and callbacks placed on a timeline. Nested tweens belong to the sequence
// (the manager no longer runs them) and must be added before the sequence starts. The default ease of a
// sequence is Linear; SetEase on a sequence reshapes its whole timeline. Callbacks placed on the
// timeline fire when the playhead passes them going forwards. Incremental loops behave like Restart.
class Sequence final : public Tween {
 public:
  static SequencePtr Create();

  SequencePtr Append(TweenPtr tween);
  // At the start time of the tween most recently appended, joined, inserted or prepended.
  SequencePtr Join(TweenPtr tween);
  SequencePtr Insert(float atPosition, TweenPtr tween);
  SequencePtr Prepend(TweenPtr tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(TweenCallback callback);
  SequencePtr PrependCallback(TweenCallback callback);
  SequencePtr InsertCallback(float atPosition, TweenCallback callback);

  size_t itemCount() const { return items_.size(); }

 private:
  struct Item {
    double time = 0;
    TweenPtr tween;
    TweenCallback callback;
    bool fired = false;
  };

  Sequence();
  void Startup() override;
  void Apply(double eased, int loopIndex) override;
  void RenderStart() override;
  void OnKilled(bool silently) override;
  void ReleaseCallbacks() override;

  bool Accepts(const TweenPtr& tween, const char* what);
  bool Locked(const char* what) const;
  static double LengthOf(const Tween& tween);
  void Place(double time, TweenPtr tween);
  void Shift(double seconds);
  // Plays the timeline from `from` to `to` (within one loop).
  void Move(double from, double to);

  std::vector<Item> items_;
  double lastStart_ = 0;
  double renderedT_ = 0;
  int renderedLoop_ = 0;
  bool rendered_ = false;
};

// Runs every live tween once per frame (called by the frame loop) and finds tweens by target or id.
class TweenManager {
 public:
  static TweenManager& Get();

  void Update(float deltaTime, float unscaledDeltaTime);
  // Drops every tween without callbacks (end of a session or a test).
  void Clear();

  void Add(TweenPtr tween);
  // Kills the standalone tweens on `target` (or with `id`); returns how many.
  int Kill(const Object* target, bool complete = false);
  int Kill(const std::string& id, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(const Object* target);
  int Pause(const Object* target);
  int Play(const Object* target);
  // True while `target` has a live standalone tween (a paused one counts unless onlyPlaying).
  bool IsTweening(const Object* target, bool onlyPlaying = false) const;
  std::vector<TweenPtr> TweensOf(const Object* target) const;
  // Standalone tweens that are alive (killed ones are counted until the next update removes them).
  int activeCount() const;

 private:
  template <class Pred>
  std::vector<TweenPtr> Matching(Pred pred) const;
  void Compact();

  std::vector<TweenPtr> tweens_;
  uint64_t generation_ = 0;
  bool updating_ = false;
};

// Global settings and the library-style entry points.
struct DOTween {
  static inline Ease defaultEaseType = Ease::OutQuad;
  static inline LoopType defaultLoopType = LoopType::Restart;
  static inline bool defaultAutoKill = true;

  static SequencePtr Sequence() { return tavlo::Sequence::Create(); }
  static int Kill(const Object* target, bool complete = false) {
    return TweenManager::Get().Kill(target, complete);
  }
  static int Kill(const std::string& id, bool complete = false) {
    return TweenManager::Get().Kill(id, complete);
  }
  static int KillAll(bool complete = false) { return TweenManager::Get().KillAll(complete); }
  static bool IsTweening(const Object* target, bool onlyPlaying = false) {
    return TweenManager::Get().IsTweening(target, onlyPlaying);
  }
  static int TotalPlayingTweens() { return TweenManager::Get().activeCount(); }
};

// Kills every standalone tween whose target is `target`; returns how many were killed.
inline int DOKill(const Object* target, bool complete = false) {
  return TweenManager::Get().Kill(target, complete);
}

namespace detail {
TweenPtr MakeTweener(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                     float duration);
TweenPtr MakeTweener(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                     float duration);
TweenPtr MakeTweener(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                     float duration);
TweenPtr MakeTweener(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                     float duration);
// A tween whose start and apply steps are supplied as functions (shakes, punches, paths, rotations).
// `startup(relative)` runs when the delay is over; `apply(eased, cycles)` shows a state, where
// `cycles` counts the loops already played when looping Incremental (0 otherwise).
TweenPtr MakeFunctionTween(float duration, std::function<void(bool relative)> startup,
                           std::function<void(float eased, int cycles)> apply);
// A tween that is already dead, returned for bad input so that chained calls stay harmless.
TweenPtr DeadTween();
}  // namespace detail

// Tweens any value through a getter and a setter. No target is set: use SetTarget when the value
// lives in an object that may go away.
template <class G, class S>
TweenPtr DOTo(G&& getter, S&& setter, float endValue, float duration) {
  return detail::MakeTweener(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
}
template <class G, class S>
TweenPtr DOTo(G&& getter, S&& setter, Vector2 endValue, float duration) {
  return detail::MakeTweener(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
}
template <class G, class S>
TweenPtr DOTo(G&& getter, S&& setter, Vector3 endValue, float duration) {
  return detail::MakeTweener(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
}
template <class G, class S>
TweenPtr DOTo(G&& getter, S&& setter, Color endValue, float duration) {
  return detail::MakeTweener(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
}

struct DOVirtual {
  // Calls `onValue` each frame with a value going from `from` to `to`.
  static TweenPtr Float(float from, float to, float duration, std::function<void(float)> onValue);
  // An empty tween of `delay` seconds that calls `callback` when done; it pauses and dies like any tween.
  static TweenPtr DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);
};

}  // namespace tavlo
