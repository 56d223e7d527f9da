// Start-up, chain building, stopping and the per-family tweens of the sequence animation components.
#include "uikit/SequenceAnimations.h"

#include <string>
#include <typeinfo>

#include "platform/core/Log.h"

namespace tavlo {
namespace {

// Plays key frames as one tween chain on a UI element. OnEnable or Start schedules Play after the
// delay, and Play clears the old chain, lets the family append its frames and starts the new one.
// The chain is held in `sq` and the tween started by its completion in `followUp_`, so full
// clean-up has to deal with both. Awake must come first, since it records the origin that later
// plays return to.
constexpr const char* kPlay = "Play";

// The component's own class name, for its log lines.
std::string ClassName(const Object& object) {
  std::string full = detail::Demangle(typeid(object).name());
  // Cuts at the last "::", so "tavlo::GUIScaleSequence" is logged as "GUIScaleSequence".
  const size_t cut = full.rfind("::");
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

// A move or a turn is eased by its named ease, or else by its drawn curve.
template <class Frame>
TweenPtr Eased(TweenPtr tween, const Frame& frame) {
  if (frame.useEase) return tween->SetEase(frame.ease);
  return tween->SetEase(frame.curve);
}

}  // namespace

// ---- GUISequenceAnimation -------------------------------------------------------------------------

GUISequenceAnimation::GUISequenceAnimation(const GUISequenceAnimation& other)
    : Behaviour(other),
      PlayOnEnable(other.PlayOnEnable),
      delay(other.delay),
      isLoop(other.isLoop),
      interval(other.interval),
      loops(other.loops) {}

// The origin is taken before any chain has moved the element; GUISequenceOf settles a copied
// `self` before calling this.
void GUISequenceAnimation::Awake() { RememberOrigin(); }

void GUISequenceAnimation::OnEnable() {
  if (!PlayOnEnable) return;
  // The reset happens now and not in Play, so the element already shows its starting state during
  // the delay.
  ResetToOrigin();
  Invoke(kPlay, delay, [this] { Play(); });
}

void GUISequenceAnimation::Start() {
  // With PlayOnEnable set, OnEnable has already scheduled Play, and a second call here would start
  // the chain twice.
  if (PlayOnEnable || !PlaysOnStart()) return;
  ResetToOrigin();
  Invoke(kPlay, delay, [this] { Play(); });
}

void GUISequenceAnimation::OnDisable() { Deactivated(); }

void GUISequenceAnimation::OnDestroy() { KillChain(false); }

void GUISequenceAnimation::Play() {
  if (!HasTarget()) {
    Debug::LogWarning("[" + ClassName(*this) + "] " + (gameObject ? gameObject->path() : std::string()) +
                      ": nothing to animate on this element");
    return;
  }
  // A killed chain is no longer active and cannot be restarted, so that case falls through and
  // builds a new one.
  if (ReusesChain() && sq && sq->IsActive()) {
    // A closing tween left from the last run would pull the element against the restarted chain.
    KillFollowUp();
    sq->Restart();
    return;
  }
  KillChain(false);
  // This comes after the kill, so the old chain cannot overwrite the starting value set here.
  BeforeChain();
  sq = DOTween::Sequence();
  // The chain's callbacks reach into this component, so the chain dies with it.
  sq->SetTarget(this);
  AppendFrames(*sq);
  // The tween is kept so that KillFollowUp can stop it later. An endless loop does not complete by
  // itself and so starts none.
  sq->OnComplete([this] { followUp_ = CompletionTween(); });
  if (isLoop) {
    // The pause goes after the frames and is part of each loop: frames of 0.5 s with an interval
    // of 0.2 s give loops of 0.7 s.
    sq->AppendInterval(interval);
    sq->SetLoops(loops, ChainLoopType());
  }
  // A chain is normally killed on completing, which would leave the next Play nothing to restart.
  if (ReusesChain()) sq->SetAutoKill(false);
  sq->Play();
}

void GUISequenceAnimation::Stop(std::function<void()> onStopped) {
  if (sq) sq->Kill(true);
  if (onStopped) onStopped();
}

void GUISequenceAnimation::KillChain(bool complete) {
  // The chain goes first, because completing it can start a new follow-up, which the next call
  // then kills as well.
  if (sq) sq->Kill(complete);
  KillFollowUp();
}

void GUISequenceAnimation::KillFollowUp() {
  if (followUp_) followUp_->Kill(false);
  followUp_ = nullptr;
}

// ---- moves ----------------------------------------------------------------------------------------

void GUIAnchorMoveSequence::AppendFrames(Sequence& sequence) {
  for (const GUIAnchorMove& frame : allSequence)
    sequence.Append(Eased(DOAnchorPos(target(), frame.endValue, frame.duration), frame));
}

TweenPtr GUIAnchorMoveSequence::CompletionTween() {
  if (!setToCompletePosition || !target()) return nullptr;
  return DOAnchorPos(target(), completePosition, completeDuration);
}

void GUIAnchorMoveSequenceAnimation::Deactivated() {
  if (sq) sq->Kill(true);
  if (setToCompletePosition && target()) {
    // Completing the chain above may have just started the closing move; it is stopped so that the
    // position set below stays.
    KillFollowUp();
    target()->anchoredPosition = completePosition;
  }
}

// ---- scales ---------------------------------------------------------------------------------------

void GUIScaleSequence::RememberOrigin() {
  RectTransform* t = target();
  // The stored scale is also zero when there is no target to read.
  originScale = StartsFromZero() || !t ? Vector3{0, 0, 0} : t->localScale;
}

void GUIScaleSequence::ResetToOrigin() {
  if (RectTransform* t = target()) t->localScale = originScale;
}

void GUIScaleSequence::AppendFrames(Sequence& sequence) {
  for (const GUIKeyFrame& frame : allSequence)
    sequence.Append(DOScale(target(), frame.endValue, frame.duration));
}

TweenPtr GUIScaleSequence::CompletionTween() {
  if (!finishToCompleteRotate || !target()) return nullptr;
  return DOScale(target(), completeSequence.endValue, completeSequence.duration);
}

void GUIScaleSequence::Deactivated() {
  if (sq) sq->Pause();
}

void GUIGameObjectScaleSequenceAnimation::Deactivated() {
  if (sq) sq->Kill(true);
  if (finishToCompleteRotate && target()) {
    // The same order as for moves: end the chain, stop the closing scale it may have started, then
    // set the final value.
    KillFollowUp();
    target()->localScale = completeSequence.endValue;
  }
}

// ---- turns ----------------------------------------------------------------------------------------

void GUIRotateSequence::AppendFrames(Sequence& sequence) {
  for (const GUIRotate& frame : allSequence)
    sequence.Append(
        Eased(DOLocalRotate(target(), frame.rotateValue, frame.duration, frame.rotateMode), frame));
}

TweenPtr GUIRotateSequence::CompletionTween() {
  if (!finishToCompleteRotate || !target()) return nullptr;
  return DOLocalRotate(target(), completeSequence.endValue, completeSequence.duration);
}

void GUIRotateSequence::Deactivated() {
  if (sq) sq->Kill(false);
  if (finishToCompleteRotate && target()) {
    // The kill above starts no closing turn, but one from a chain that finished earlier may still
    // be running.
    KillFollowUp();
    target()->localEulerAngles = Vector3{0, 0, 0};
  }
}

}  // namespace tavlo
