// The tween state machine, sequences, the manager's frame step, typed tweeners and DOVirtual.
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

// Frame times arrive as floats and are summed in double; positions this close to a boundary count
// as having reached it, so ten frames of 0.1 s finish a one-second tween.
constexpr double kEps = 1e-6;

float Plus(float a, float b) { return a + b; }
Vector2 Plus(Vector2 a, Vector2 b) { return a + b; }
Vector3 Plus(Vector3 a, Vector3 b) { return a + b; }
// Channels are combined one by one, alpha included, with no clamping, so an overshooting ease can
// hand the setter values outside 0..1.
Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
float Minus(float a, float b) { return a - b; }
Vector2 Minus(Vector2 a, Vector2 b) { return a - b; }
Vector3 Minus(Vector3 a, Vector3 b) { return a - b; }
Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
float Times(float a, float s) { return a * s; }
Vector2 Times(Vector2 a, float s) { return a * s; }
Vector3 Times(Vector3 a, float s) { return a * s; }
Color Times(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// NaN fails the first comparison and infinity the second, so both become 0 like negative values. A
// tween with duration 0 jumps to its end as soon as its delay has passed.
float CheckedDuration(float duration, const char* who) {
  if (duration >= 0 && std::isfinite(duration)) return duration;
  Debug::LogWarning(std::string(who) + ": invalid duration " + std::to_string(duration) + ", using 0");
  return 0.f;
}

// A tween of one value read and written through functions.
template <class T>
class Tweener final : public Tween {
 public:
  // endValue goes into end_ unchanged. Until Startup it may be a target value or, for a relative
  // tween, an offset.
  Tweener(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
      : Tween(CheckedDuration(duration, "DOTo"), DOTween::defaultEaseType),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        end_(endValue) {}

  // Makes the given value the start and the current value the end. With the property at 10 and an
  // end value of 4, From(false) jumps to 4 and tweens to 10; From(true) jumps to 14 and tweens to
  // 10.
  TweenPtr From(bool relative) override {
    if (started_ || killed_ || TargetGone()) {
      if (started_) Debug::LogWarning("Tween: From() must be called before the tween starts");
      return Self();
    }
    T current = getter_();
    T from = relative ? Plus(current, end_) : end_;
    end_ = current;
    // end_ is now an absolute value, so Startup must not add the start to it again.
    relative_ = false;
    // Written at once, not at the start, so the property already shows the from value during a
    // delay. Startup later reads it back as start_.
    setter_(from);
    return Self();
  }

 protected:
  // Runs once, after the delay, so the start is the value at that moment. Relative offsets become
  // absolute here, and Apply needs only start_ and change_.
  void Startup() override {
    start_ = getter_();
    if (relative_) end_ = Plus(start_, end_);
    change_ = Minus(end_, start_);
  }
  void Apply(double eased, int loopIndex) override {
    // Checked before each write, because an earlier callback in the same step may have destroyed
    // the object the setter writes to.
    if (TargetGone()) {
      KillSilently();
      return;
    }
    // Incremental loops add one whole change per earlier loop: start 0, change 10, loop index 2
    // and eased 0.5 give 25.
    float cycles = loopType_ == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.f;
    setter_(Plus(start_, Times(change_, static_cast<float>(eased) + cycles)));
  }
  void ReleaseCallbacks() override {
    Tween::ReleaseCallbacks();
    getter_ = nullptr;
    setter_ = nullptr;
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{}, end_{}, change_{};
};

// A tween driven by two functions instead of a getter and setter, for motions that are not a plain
// start-to-end blend. Startup receives the relative flag; apply receives the eased progress and
// the incremental cycle. Either may be null, which leaves a plain timer.
class FunctionTween final : public Tween {
 public:
  FunctionTween(float duration, std::function<void(bool)> startup, std::function<void(float, int)> apply)
      : Tween(CheckedDuration(duration, "Tween"), DOTween::defaultEaseType),
        startup_(std::move(startup)),
        apply_(std::move(apply)) {}

 protected:
  void Startup() override {
    if (startup_) startup_(relative_);
  }
  void Apply(double eased, int loopIndex) override {
    if (TargetGone()) {
      KillSilently();
      return;
    }
    if (apply_) apply_(static_cast<float>(eased), loopType_ == LoopType::Incremental ? loopIndex : 0);
  }
  void ReleaseCallbacks() override {
    Tween::ReleaseCallbacks();
    startup_ = nullptr;
    apply_ = nullptr;
  }

 private:
  std::function<void(bool)> startup_;
  std::function<void(float, int)> apply_;
};

// The manager holds a strong reference from here on, so a caller may drop the returned handle and
// the tween still runs.
template <class T, class... A>
TweenPtr Register(A&&... args) {
  TweenPtr tween = std::make_shared<T>(std::forward<A>(args)...);
  TweenManager::Get().Add(tween);
  return tween;
}

}  // namespace

// ---- Tween ----------------------------------------------------------------------------------------

Tween::Tween(float duration, Ease ease)
    : duration_(duration),
      loopType_(DOTween::defaultLoopType),
      ease_(ease),
      autoKill_(DOTween::defaultAutoKill) {}

// Resets everything an earlier SetEase left behind, including a custom curve, which would
// otherwise win over the named ease in EaseAt.
TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  overshoot_ = ease::kDefaultOvershoot;
  period_ = 0.f;
  shaped_ = false;
  customEase_ = nullptr;
  return Self();
}
// The plain overload runs first because it resets these same fields.
TweenPtr Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  SetEase(ease);
  overshoot_ = overshootOrAmplitude;
  period_ = period;
  shaped_ = true;
  return Self();
}
// The custom curve takes precedence over the named ease. Passing an empty function returns to the
// named one.
TweenPtr Tween::SetEase(EaseFunction curve) {
  customEase_ = std::move(curve);
  return Self();
}
// An empty curve keeps the current ease. The curve is captured by copy, so the caller's object
// need not outlive the tween.
TweenPtr Tween::SetEase(const AnimationCurve& curve) {
  if (curve.empty()) return Self();
  customEase_ = [curve](float t) { return curve.EvaluateProgress(t); };
  return Self();
}
TweenPtr Tween::SetDelay(float seconds) {
  // Written as a negated comparison so that NaN is caught as well as negative values.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    Debug::LogWarning("Tween: invalid delay " + std::to_string(seconds) + ", using 0");
    seconds = 0;
  }
  if (started_)
    Debug::LogWarning("Tween: SetDelay after the tween started has no effect");
  else
    delay_ = seconds;
  return Self();
}
// Zero means one play, and anything below -1 means endless. Inside a sequence endless is refused,
// since the sequence needs a finite length for each item.
TweenPtr Tween::SetLoops(int loops, LoopType loopType) {
  if (loops == 0) loops = 1;
  if (loops < -1) loops = -1;
  if (loops < 0 && parent_) {
    Debug::LogWarning("Tween: endless loops are not allowed inside a sequence, playing once");
    loops = 1;
  }
  loops_ = loops;
  loopType_ = loopType;
  return Self();
}
// Chooses which of the two frame times TweenManager::Update passes on. A nested tween gets its
// time from its sequence instead.
TweenPtr Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return Self();
}
TweenPtr Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return Self();
}
TweenPtr Tween::SetRelative(bool relative) {
  if (started_)
    Debug::LogWarning("Tween: SetRelative after the tween started has no effect");
  else
    relative_ = relative;
  return Self();
}
TweenPtr Tween::SetId(std::string id) {
  id_ = std::move(id);
  return Self();
}
// Keeps a weak token beside the raw pointer, so the tween can notice that the object is gone
// without keeping it alive. Null removes the link to a target.
TweenPtr Tween::SetTarget(const Object* target) {
  target_ = target;
  hasTarget_ = target != nullptr;
  targetToken_ = target ? target->aliveToken() : std::weak_ptr<void>{};
  return Self();
}
TweenPtr Tween::From(bool) {
  Debug::LogWarning("Tween: From() applies to value tweens only");
  return Self();
}

TweenPtr Tween::OnStart(TweenCallback callback) {
  onStart_ = std::move(callback);
  return Self();
}
TweenPtr Tween::OnUpdate(TweenCallback callback) {
  onUpdate_ = std::move(callback);
  return Self();
}
TweenPtr Tween::OnStepComplete(TweenCallback callback) {
  onStepComplete_ = std::move(callback);
  return Self();
}
TweenPtr Tween::OnComplete(TweenCallback callback) {
  onComplete_ = std::move(callback);
  return Self();
}
TweenPtr Tween::OnKill(TweenCallback callback) {
  onKill_ = std::move(callback);
  return Self();
}

// Returns whether the tween is still alive after the callback; callers in GotoTotal stop when it
// is false.
bool Tween::Fire(const TweenCallback& callback) {
  if (callback) {
    // A copy, so that the callback may kill this tween (and drop its callbacks) while it runs.
    TweenCallback call = callback;
    call();
  }
  return !killed_;
}

// Linear returns the double unchanged. Sequences use Linear by default, so their time is not
// rounded through float on the way to nested tweens.
double Tween::EaseAt(double t) const {
  if (customEase_) return customEase_(static_cast<float>(t));
  if (ease_ == Ease::Linear) return t;
  const float f = static_cast<float>(t);
  return shaped_ ? Evaluate(ease_, f, overshoot_, period_) : Evaluate(ease_, f);
}

// Length of all loops without the delay. Zero duration is tested first, so even an endless tween
// of no length is finite; an infinite result therefore implies a positive duration_, which Kill
// and Complete rely on when dividing.
double Tween::FullDuration() const {
  if (duration_ <= 0) return 0;
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return duration_ * loops_;
}

// Time since the delay ended. For a 2 s tween with 3 loops, 5 s in gives 1 without loops. Once
// complete it reports 2, where the remainder would be 0.
float Tween::Elapsed(bool includeLoops) const {
  double p = std::max(0.0, total_ - delay_);
  if (includeLoops || duration_ <= 0) return static_cast<float>(p);
  if (complete_) return static_cast<float>(duration_);
  return static_cast<float>(std::fmod(p, duration_));
}

float Tween::Duration(bool includeLoops) const {
  return static_cast<float>(includeLoops ? FullDuration() : duration_);
}

// Moves the tween to an absolute time counted from the beginning of its delay. Advance, Goto,
// Complete and a parent sequence all come through here, which keeps start, value, loop count and
// callbacks in one order: Startup, onStart, Apply, onUpdate, onStepComplete, onComplete. Any
// callback may kill the tween, so each is followed by a check before more work is done.
void Tween::GotoTotal(double total) {
  if (killed_) return;
  if (TargetGone()) {
    KillSilently();
    return;
  }
  double end = delay_ + FullDuration();
  if (total < 0) total = 0;
  if (total >= end - kEps) total = end;
  if (!started_) {
    // Still inside the delay: only the clock moves, and no value is read or written.
    if (total + kEps < delay_) {
      total_ = total;
      return;
    }
    started_ = true;
    // Remembered before Startup, because a sequence may grow there; a request for the end must
    // still land on the new end.
    const bool wasAtEnd = total >= end;
    // Runs before onStart, so changes the callback makes to the property do not alter the captured
    // start value.
    Startup();
    if (killed_ || !Fire(onStart_)) return;
    // A sequence learns its final length at startup.
    end = delay_ + FullDuration();
    // Standing still repeats neither the write nor onUpdate. A tween starting right now skips this
    // test, so its first frame is drawn even at time 0.
    if (wasAtEnd || total >= end - kEps) total = end;
  } else if (total == total_) {
    return;
  }
  const double previous = total_;
  total_ = total;
  const bool forward = total >= previous;

  const double p = std::max(0.0, total - delay_);
  int done = 0, loopIndex = 0;
  double t = 1.0;
  if (duration_ <= 0) {
    // With no length, every loop is over at once and t stays 1. An endless tween counts one loop
    // here.
    done = loops_ < 0 ? 1 : loops_;
    loopIndex = done - 1;
  } else {
    // Completed loops. With duration 2 and p = 5, done is 2, the loop index is 2 and t is 0.5.
    // With 3 loops and p = 6, done is 3, and the index stays at 2 with t = 1, so the last frame
    // shows the end rather than a new start.
    done = static_cast<int>(std::floor((p + kEps) / duration_));
    if (loops_ > 0 && done >= loops_) {
      done = loops_;
      loopIndex = loops_ - 1;
    } else {
      loopIndex = done;
      t = std::clamp((p - done * duration_) / duration_, 0.0, 1.0);
    }
  }
  // Odd loops run backwards. Reversing t before easing makes the way back retrace the same curve.
  if (loopType_ == LoopType::Yoyo && loopIndex % 2 == 1) t = 1.0 - t;
  Apply(EaseAt(t), loopIndex);
  if (killed_ || !Fire(onUpdate_)) return;

  // A long frame may pass several loops, and onStepComplete fires once for each. Moving backwards
  // fires none.
  if (forward) {
    while (completedLoops_ < done) {
      ++completedLoops_;
      if (!Fire(onStepComplete_)) return;
    }
  }
  completedLoops_ = done;
  const bool reachedEnd = total >= end;
  // The flag makes onComplete fire once per arrival; moving back before the end re-arms it.
  if (reachedEnd && !complete_) {
    complete_ = true;
    Fire(onComplete_);
  } else if (!reachedEnd) {
    complete_ = false;
  }
}

// Goes back without forgetting the start: started_ stays true, so Startup and onStart do not run
// again and the captured start values are reused.
void Tween::RewindToStart() {
  if (!started_ || killed_) return;
  total_ = 0;
  completedLoops_ = 0;
  complete_ = false;
  RenderStart();
}

// The manager's per-frame entry. A nested tween returns at once, because its sequence moves it
// through GotoTotal and a second clock would advance it twice.
void Tween::Advance(double dt) {
  if (killed_ || parent_) return;
  // Paused and finished tweens die with their target too, so none outlives it in the list.
  if (TargetGone()) {
    KillSilently();
    return;
  }
  if (!playing_ || complete_) return;
  // A negative frame time counts as 0, so time never runs backwards here.
  GotoTotal(total_ + std::max(0.0, dt));
  if (!killed_ && complete_ && autoKill_) Kill();
}

bool Tween::RefuseWhenSequenced(const char* what) const {
  if (!parent_) return false;
  Debug::LogWarning(std::string("Tween: ") + what +
                    " on a tween inside a sequence is ignored; control the sequence");
  return true;
}

// With complete set, jumps to the end first, firing the callbacks on the way. Unlike Complete, it
// also works on a nested tween; the sequence then skips it.
void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !complete_) {
    // An endless tween is cut off at the end of its current loop: 5 s into 2 s loops gives
    // floor(2.5) + 1 = 3 loops, ending at 6 s.
    if (std::isinf(FullDuration()))
      loops_ = static_cast<int>(std::floor(std::max(0.0, total_ - delay_) / duration_)) + 1;
    GotoTotal(delay_ + FullDuration());
    if (killed_) return;
  }
  // Set before any callback runs, so a Kill from inside one returns at once instead of recursing.
  killed_ = true;
  playing_ = false;
  OnKilled(false);
  Fire(onKill_);
}

// Ends the tween without onKill, for a target that is gone or a manager being cleared. A sequence
// passes the same silence on to its nested tweens.
void Tween::KillSilently() {
  if (killed_) return;
  killed_ = true;
  playing_ = false;
  OnKilled(true);
}

// Jumps to the end and then applies auto-kill as Advance does. Without auto-kill the tween stays
// in the manager, finished, and can be rewound.
void Tween::Complete() {
  if (killed_ || complete_ || RefuseWhenSequenced("Complete")) return;
  // An endless tween ends the loop it is in.
  if (std::isinf(FullDuration()))
    loops_ = static_cast<int>(std::floor(std::max(0.0, total_ - delay_) / duration_)) + 1;
  GotoTotal(delay_ + FullDuration());
  if (!killed_ && complete_ && autoKill_) Kill();
}

void Tween::Pause() {
  if (!RefuseWhenSequenced("Pause")) playing_ = false;
}
void Tween::Play() {
  if (!killed_ && !RefuseWhenSequenced("Play")) playing_ = true;
}
void Tween::TogglePause() {
  if (playing_)
    Pause();
  else
    Play();
}

// Rewind leaves the tween paused, so playing is switched on afterwards. A nested tween was refused
// there and is left as it is.
void Tween::Restart(bool includeDelay) {
  Rewind(includeDelay);
  if (!killed_ && !parent_) playing_ = true;
}

void Tween::Rewind(bool includeDelay) {
  if (killed_ || RefuseWhenSequenced("Rewind")) return;
  RewindToStart();
  if (killed_) return;
  // Skipping the delay puts the clock at its end. A tween that has not started yet goes to 0 in
  // either case, so its delay still runs in full.
  total_ = includeDelay || !started_ ? 0 : delay_;
  completedLoops_ = 0;
  complete_ = false;
  playing_ = false;
}

// The time excludes the delay, so Goto(0) lands on the first frame, starting the tween if needed.
// Negative times count as 0.
void Tween::Goto(float time, bool andPlay) {
  if (killed_ || RefuseWhenSequenced("Goto")) return;
  GotoTotal(delay_ + std::max(0.f, time));
  if (killed_) return;
  playing_ = andPlay;
  if (complete_ && autoKill_) Kill();
}

// Called on killed tweens. Captured handles in callbacks can form reference cycles, and clearing
// them lets the objects be freed.
void Tween::ReleaseCallbacks() {
  onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
  customEase_ = nullptr;
}

// ---- Sequence -------------------------------------------------------------------------------------

Sequence::Sequence() : Tween(0.f, Ease::Linear) {}

// The manager holds the sequence from creation. Items must be added before an update starts it,
// since Locked refuses them afterwards.
SequencePtr Sequence::Create() {
  SequencePtr sequence(new Sequence());
  TweenManager::Get().Add(sequence);
  return sequence;
}

bool Sequence::Locked(const char* what) const {
  if (!started_ && !killed_) return false;
  Debug::LogWarning(std::string("Sequence: ") + what +
                    " after the sequence started or was killed is ignored");
  return true;
}

// Checks a tween and, if it passes, adopts it by setting parent_. From then on the manager neither
// advances it nor keeps it in its list, and the sequence's item holds it.
bool Sequence::Accepts(const TweenPtr& tween, const char* what) {
  if (Locked(what)) return false;
  const char* problem = nullptr;
  if (!tween)
    problem = "a null tween";
  else if (tween->killed_)
    problem = "a killed tween";
  else if (tween->parent_)
    problem = "a tween that is already in a sequence";
  else if (tween->started_)
    problem = "a tween that is already running";
  // Walks from this sequence up through its parents; adding one of them would make a loop in which
  // each drives the other.
  for (const Tween* up = this; !problem && up; up = up->parent_)
    if (up == tween.get()) problem = "a sequence into itself";
  if (problem) {
    Debug::LogWarning(std::string("Sequence: ") + what + " of " + problem + " is ignored");
    return false;
  }
  tween->parent_ = this;
  if (tween->loops_ < 0) {
    Debug::LogWarning("Sequence: endless loops are not allowed inside a sequence, playing once");
    tween->loops_ = 1;
  }
  return true;
}

double Sequence::LengthOf(const Tween& tween) { return tween.delay_ + tween.FullDuration(); }

// Lengthens the sequence only if the tween ends after the current end. It leaves lastStart_ to the
// caller, so joined tweens share one start.
void Sequence::Place(double time, TweenPtr tween) {
  duration_ = std::max(duration_, time + LengthOf(*tween));
  items_.push_back({time, std::move(tween), nullptr, false});
}

// Makes room at the front. lastStart_ moves along so that a later Join still lines up with the
// same tween.
void Sequence::Shift(double seconds) {
  for (Item& item : items_) item.time += seconds;
  duration_ += seconds;
  lastStart_ += seconds;
}

// Starts at the current end. Append 2 s, then Join 3 s: both start at 0, the length becomes 3, and
// the next Append starts at 3.
SequencePtr Sequence::Append(TweenPtr tween) {
  if (Accepts(tween, "Append")) {
    lastStart_ = duration_;
    Place(duration_, std::move(tween));
  }
  return std::static_pointer_cast<Sequence>(Self());
}

// Starts together with the tween last appended, inserted or prepended. Intervals and callbacks in
// between do not become the point to join.
SequencePtr Sequence::Join(TweenPtr tween) {
  if (Accepts(tween, "Join")) Place(lastStart_, std::move(tween));
  return std::static_pointer_cast<Sequence>(Self());
}

SequencePtr Sequence::Insert(float atPosition, TweenPtr tween) {
  if (Accepts(tween, "Insert")) {
    lastStart_ = std::max(0.f, atPosition);
    Place(lastStart_, std::move(tween));
  }
  return std::static_pointer_cast<Sequence>(Self());
}

SequencePtr Sequence::Prepend(TweenPtr tween) {
  if (Accepts(tween, "Prepend")) {
    // Shifts the existing items before the new one is inserted, so the new one stays at 0.
    Shift(LengthOf(*tween));
    items_.insert(items_.begin(), Item{0, std::move(tween), nullptr, false});
    lastStart_ = 0;
  }
  return std::static_pointer_cast<Sequence>(Self());
}

// Only the length grows; there is no item for the gap, and the next Append starts after it.
SequencePtr Sequence::AppendInterval(float seconds) {
  if (!Locked("AppendInterval")) duration_ += std::max(0.f, seconds);
  return std::static_pointer_cast<Sequence>(Self());
}

SequencePtr Sequence::PrependInterval(float seconds) {
  if (!Locked("PrependInterval")) Shift(std::max(0.f, seconds));
  return std::static_pointer_cast<Sequence>(Self());
}

SequencePtr Sequence::AppendCallback(TweenCallback callback) {
  if (!Locked("AppendCallback")) items_.push_back({duration_, nullptr, std::move(callback), false});
  return std::static_pointer_cast<Sequence>(Self());
}

// Takes no time, so nothing is shifted. Being first in the list, it also stays ahead of other
// items at time 0 after the sort.
SequencePtr Sequence::PrependCallback(TweenCallback callback) {
  if (!Locked("PrependCallback")) items_.insert(items_.begin(), Item{0, nullptr, std::move(callback), false});
  return std::static_pointer_cast<Sequence>(Self());
}

SequencePtr Sequence::InsertCallback(float atPosition, TweenCallback callback) {
  if (!Locked("InsertCallback")) {
    double at = std::max(0.f, atPosition);
    // A callback placed past the end lengthens the sequence, as otherwise the time would never
    // reach it.
    duration_ = std::max(duration_, at);
    items_.push_back({at, nullptr, std::move(callback), false});
  }
  return std::static_pointer_cast<Sequence>(Self());
}

void Sequence::Startup() {
  // Stable, so items with equal times keep their list order; callbacks and tweens at the same
  // moment run as they were added, with prepended ones first.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.time < b.time; });
  // Nested tweens may have been given delays or loops after they were added.
  for (const Item& item : items_)
    if (item.tween) duration_ = std::max(duration_, item.time + LengthOf(*item.tween));
}

// Takes the items from one local time to another. Going forward they run in time order, so an
// earlier tween reaches its end before a later one reads its start value. Going backward the order
// is reversed, so the earlier tween writes last.
void Sequence::Move(double from, double to) {
  const bool forward = to >= from;
  auto step = [&](size_t index) {
    Item& item = items_[index];
    if (item.tween) {
      // A local handle keeps the tween alive if a callback kills the sequence and empties items_
      // during the call.
      TweenPtr tween = item.tween;
      if (tween->killed_) return;
      double local = to - item.time;
      // Not reached yet, so it must not start. One that has started is still moved, because a
      // negative time puts it back at its beginning.
      if (local + kEps < 0 && !tween->started_) return;
      tween->GotoTotal(local);
    } else if (forward) {
      if (!item.fired && item.time <= to + kEps) {
        // Marked before the call, since the callback may release the items and leave the reference
        // dangling.
        item.fired = true;
        Fire(item.callback);
      }
    } else if (item.fired && item.time > to + kEps) {
      // Passing a callback backwards does not call it; it only makes it ready for the next forward
      // pass.
      item.fired = false;
    }
  };
  if (forward) {
    // Both loops test killed_ and the size on each round, as a callback may kill the sequence or
    // empty the list.
    for (size_t i = 0; i < items_.size() && !killed_; ++i) step(i);
  } else {
    for (size_t i = items_.size(); i-- > 0 && !killed_;)
      if (i < items_.size()) step(i);
  }
}

// Turns eased progress into a time within the loop and moves the items there. On a loop change it
// first closes the old loop: for a 3 s sequence going from 2.8 to 0.2 of the next loop, it moves
// 2.8 to 3, resets the items, then moves 0 to 0.2.
void Sequence::Apply(double eased, int loopIndex) {
  const double d = duration_;
  const double target = eased * d;
  if (!rendered_) {
    rendered_ = true;
    renderedLoop_ = loopIndex;
    renderedT_ = 0;
  } else if (loopIndex != renderedLoop_) {
    const bool yoyo = loopType_ == LoopType::Yoyo;
    if (loopIndex > renderedLoop_) {
      // Finish the loop we were in, so that every callback and nested end in it happens.
      const double oldEnd = yoyo && renderedLoop_ % 2 == 1 ? 0 : d;
      Move(renderedT_, oldEnd);
      if (killed_) return;
      renderedT_ = oldEnd;
      if (yoyo) {
        const double newStart = loopIndex % 2 == 1 ? d : 0;
        // Neighbouring yoyo loops meet at the same end and need no move. If a long frame skipped a
        // loop, the items first have to cross to the other side.
        if (newStart != oldEnd) Move(oldEnd, newStart);
        renderedT_ = newStart;
      } else {
        RenderStart();
      }
    } else {
      RenderStart();
    }
    if (killed_) return;
    // Set after RenderStart, which resets the loop number to 0.
    renderedLoop_ = loopIndex;
  }
  Move(renderedT_, target);
  renderedT_ = target;
}

// Rewinds in reverse order, so where several tweens share a property the earliest one writes last
// and its start value is what remains. Callbacks are re-armed.
void Sequence::RenderStart() {
  for (size_t i = items_.size(); i-- > 0 && !killed_;) {
    if (i >= items_.size()) continue;
    Item& item = items_[i];
    if (item.tween) {
      TweenPtr tween = item.tween;
      tween->RewindToStart();
    } else {
      item.fired = false;
    }
  }
  renderedT_ = 0;
  renderedLoop_ = 0;
}

// Works on a separate list of handles, because a nested onKill callback may change items_. In a
// normal kill the nested onKill callbacks come before the sequence's own.
void Sequence::OnKilled(bool silently) {
  std::vector<TweenPtr> nested;
  for (const Item& item : items_)
    if (item.tween) nested.push_back(item.tween);
  for (const TweenPtr& tween : nested) {
    if (silently)
      tween->KillSilently();
    else
      tween->Kill(false);
  }
}

// Nested tweens are not in the manager's list, so their callbacks are released from here. The
// items are moved out first, so whatever the release sets off finds items_ already empty.
void Sequence::ReleaseCallbacks() {
  Tween::ReleaseCallbacks();
  std::vector<Item> items = std::move(items_);
  items_.clear();
  for (Item& item : items)
    if (item.tween) item.tween->ReleaseCallbacks();
}

// ---- TweenManager ---------------------------------------------------------------------------------

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

// Adds at the back, beyond the count an update in progress has fixed.
void TweenManager::Add(TweenPtr tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

// Advances each listed tween once and then tidies the list. Killed tweens stay in place until the
// end of the pass, so the indexes remain valid while callbacks run.
void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  if (updating_) {
    Debug::LogError("TweenManager: Update called from inside a tween callback");
    return;
  }
  updating_ = true;
  const uint64_t generation = generation_;
  // Tweens created during this update wait for the next one; a Clear() from a callback ends the pass.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count && i < tweens_.size() && generation == generation_; ++i) {
    // A copy of the handle, since a callback may add tweens and reallocate the list.
    TweenPtr tween = tweens_[i];
    tween->Advance(tween->unscaled_ ? unscaledDeltaTime : deltaTime);
  }
  updating_ = false;
  Compact();
}

// Drops killed tweens and those a sequence has taken over. Only the killed ones lose their
// callbacks; the others are still in use by their sequence.
void TweenManager::Compact() {
  std::vector<TweenPtr> dead;
  std::erase_if(tweens_, [&](const TweenPtr& t) {
    if (t->killed_) {
      dead.push_back(t);
      return true;
    }
    return t->parent_ != nullptr;
  });
  // Dropping callbacks breaks cycles of tweens whose callbacks hold their own handle.
  for (const TweenPtr& t : dead) t->ReleaseCallbacks();
}

// The new generation number stops an update in progress. The list is emptied before anything is
// killed, and every tween is killed before callbacks are released, so no onKill runs.
void TweenManager::Clear() {
  ++generation_;
  std::vector<TweenPtr> all = std::move(tweens_);
  tweens_.clear();
  for (const TweenPtr& t : all) t->KillSilently();
  for (const TweenPtr& t : all) t->ReleaseCallbacks();
}

// Returns a snapshot of strong handles, so callers can kill or complete tweens while callbacks
// change the list. Nested tweens are left out; they are controlled through their sequence.
template <class Pred>
std::vector<TweenPtr> TweenManager::Matching(Pred pred) const {
  std::vector<TweenPtr> out;
  for (const TweenPtr& t : tweens_)
    if (!t->killed_ && !t->parent_ && pred(*t)) out.push_back(t);
  return out;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  // The address alone is not enough, because a new object can occupy the place of a destroyed one;
  // the alive test rules out tweens of the old object.
  for (const TweenPtr& t : Matching([&](const Tween& x) { return x.target_ == target && x.TargetAlive(); })) {
    // An onKill callback earlier in this loop may already have ended this one, and it must not be
    // counted.
    if (!t->IsActive()) continue;
    t->Kill(complete);
    ++count;
  }
  return count;
}

int TweenManager::Kill(const std::string& id, bool complete) {
  if (id.empty()) return 0;
  int count = 0;
  for (const TweenPtr& t : Matching([&](const Tween& x) { return x.id_ == id; })) {
    if (!t->IsActive()) continue;
    t->Kill(complete);
    ++count;
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  int count = 0;
  for (const TweenPtr& t : Matching([](const Tween&) { return true; })) {
    if (!t->IsActive()) continue;
    t->Kill(complete);
    ++count;
  }
  return count;
}

// Counts every matching tween, including those that were already at their end.
int TweenManager::Complete(const Object* target) {
  int count = 0;
  for (const TweenPtr& t : TweensOf(target)) {
    t->Complete();
    ++count;
  }
  return count;
}

int TweenManager::Pause(const Object* target) {
  int count = 0;
  for (const TweenPtr& t : TweensOf(target)) {
    t->Pause();
    ++count;
  }
  return count;
}

int TweenManager::Play(const Object* target) {
  int count = 0;
  for (const TweenPtr& t : TweensOf(target)) {
    t->Play();
    ++count;
  }
  return count;
}

// Paused and finished tweens that still exist count too, unless onlyPlaying is set.
bool TweenManager::IsTweening(const Object* target, bool onlyPlaying) const {
  for (const TweenPtr& t : TweensOf(target))
    if (!onlyPlaying || t->IsPlaying()) return true;
  return false;
}

std::vector<TweenPtr> TweenManager::TweensOf(const Object* target) const {
  if (!target) return {};
  return Matching([&](const Tween& x) { return x.target_ == target && x.TargetAlive(); });
}

// A sequence counts as one, however many tweens it holds.
int TweenManager::activeCount() const {
  return static_cast<int>(Matching([](const Tween&) { return true; }).size());
}

// ---- factories ------------------------------------------------------------------------------------

namespace detail {
// These overloads are the way in for other source files, since the Tweener template is local to
// this one. A new value type needs its own Plus, Minus and Times and an overload here.
TweenPtr MakeTweener(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                     float duration) {
  return Register<Tweener<float>>(std::move(getter), std::move(setter), endValue, duration);
}
TweenPtr MakeTweener(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                     float duration) {
  return Register<Tweener<Vector2>>(std::move(getter), std::move(setter), endValue, duration);
}
TweenPtr MakeTweener(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                     float duration) {
  return Register<Tweener<Vector3>>(std::move(getter), std::move(setter), endValue, duration);
}
TweenPtr MakeTweener(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                     float duration) {
  return Register<Tweener<Color>>(std::move(getter), std::move(setter), endValue, duration);
}
TweenPtr MakeFunctionTween(float duration, std::function<void(bool)> startup,
                           std::function<void(float, int)> apply) {
  return Register<FunctionTween>(duration, std::move(startup), std::move(apply));
}
// Stands in where a shortcut cannot build a real tween. It is never null, so setters can be
// chained on it, and it is killed before anyone can add an onKill. It is not given to the manager.
TweenPtr DeadTween() {
  TweenPtr tween = std::make_shared<FunctionTween>(0.f, nullptr, nullptr);
  tween->Kill();
  return tween;
}
}  // namespace detail

TweenPtr DOVirtual::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  if (!onValue) {
    Debug::LogWarning("DOVirtual::Float: no callback given");
    return detail::DeadTween();
  }
  auto tween = std::make_shared<FunctionTween>(
      duration, nullptr, [from, to, onValue = std::move(onValue)](float eased, int cycles) {
        // Incremental loops carry on past the end value: from 0 to 10, cycle 2 and eased 0.5 give
        // 25. No start value is read, so SetRelative has no effect.
        onValue(from + (to - from) * (eased + static_cast<float>(cycles)));
      });
  TweenManager::Get().Add(tween);
  return tween;
}

// The wait is the tween's duration, not its delay, and the callback is its onComplete. Killing the
// tween early therefore cancels the call, while Kill(true) or Complete makes it at once.
TweenPtr DOVirtual::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
  auto tween =
      std::make_shared<FunctionTween>(CheckedDuration(delay, "DOVirtual::DelayedCall"), nullptr, nullptr);
  TweenManager::Get().Add(tween);
  tween->SetEase(Ease::Linear);
  tween->SetUpdate(ignoreTimeScale);
  tween->OnComplete(std::move(callback));
  return tween;
}

}  // namespace tavlo
