// Designer-set animation components that play a chain of key frames on their own UI element.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CopiedRefs.h"
#include "platform/ui/Graphic.h"
#include "uikit/ElementRef.h"

namespace tavlo {

// ---- key frames -----------------------------------------------------------------------------------

struct GUIAlpha {
  float endValue = 1;  // target alpha, 0..1
  float duration = 0;
};

struct GUIKeyFrame {
  Vector3 endValue{1, 1, 1};  // target local scale (a rotation target for the rotate components)
  float duration = 0;
};

struct GUIAnchorMove {
  Vector2 endValue;  // target anchored position
  float duration = 0;
  AnimationCurve curve;  // the ease when useEase is off
  bool useEase = false;
  Ease ease = Ease::OutQuad;
};

struct GUIRotate {
  Vector3 rotateValue;  // target Euler angles; a UI element turns about z only
  float duration = 0;
  RotateMode rotateMode = RotateMode::Fast;
  AnimationCurve curve;
  Ease ease = Ease::OutQuad;
  bool useEase = false;
};

// ---- the shared machinery -------------------------------------------------------------------------

// Every sequence animation: its common settings, its start-up (at the first frame, or each time the
// element becomes active with PlayOnEnable), Play after `delay` seconds, and Stop. A family says how its
// key frames become tweens, what follows the chain's completion and what becoming inactive does.
class GUISequenceAnimation : public Behaviour {
 public:
  bool PlayOnEnable = false;
  float delay = 0;  // seconds before Play
  bool isLoop = false;
  float interval = 0;  // seconds appended at the end of each loop
  int loops = -1;      // -1: endless
  // The running chain (null before the first Play; it may be a killed one).
  SequencePtr sq;

  // Builds the chain from the key frames and starts it. A chain still running is killed first, so
  // that only one ever drives the element.
  void Play();
  // Kills the chain, running it to its end state (its completion step included), then calls
  // `onStopped`, also when there was nothing to stop.
  void Stop(std::function<void()> onStopped = nullptr);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  GUISequenceAnimation() = default;
  // Settings only: a copy starts with no chain of its own.
  GUISequenceAnimation(const GUISequenceAnimation& other);

  // Whether the first frame plays the chain when PlayOnEnable is off.
  virtual bool PlaysOnStart() const { return true; }
  // Called when the component is created.
  virtual void RememberOrigin() {}
  // Called before Play is scheduled.
  virtual void ResetToOrigin() {}
  // Whether the element to animate is there; Play does nothing without it.
  virtual bool HasTarget() = 0;
  // Called by Play before the chain is built.
  virtual void BeforeChain() {}
  virtual void AppendFrames(Sequence& sequence) = 0;
  virtual LoopType ChainLoopType() const { return LoopType::Restart; }
  // The tween that follows the chain's completion, or null.
  virtual TweenPtr CompletionTween() { return nullptr; }
  // One chain kept for good and restarted by each Play.
  virtual bool ReusesChain() const { return false; }
  virtual void Deactivated() = 0;

  // Kills the chain and what followed it (a completion tween, a closing fade).
  void KillChain(bool complete);
  void KillFollowUp();

  // The tween started after the chain: its completion step or the fade of StopWithOriginAlpha.
  TweenPtr followUp_;
};

// The key-frame list and the target of one family: the target is the element's own component of that
// type unless `self` was set.
template <class Frame, class Target>
class GUISequenceOf : public GUISequenceAnimation {
 public:
  std::vector<Frame> allSequence;
  WeakRef<Target> self;
  // Another element of the layout to animate, by path from the layout's root (a layout file's "self"):
  // a button's enter and leave animations are two elements that move the same face.
  ElementRef<Target> selfPath;

  void Awake() override {
    copiedSelf_.Resolve(gameObject, self);
    GUISequenceAnimation::Awake();
  }

 protected:
  GUISequenceOf() = default;
  GUISequenceOf(const GUISequenceOf& other)
      : GUISequenceAnimation(other),
        allSequence(other.allSequence),
        self(other.self),
        selfPath(other.selfPath) {
    copiedSelf_.Remember(other.gameObject, other.self);
  }

  Target* target() {
    if (!self && !selfPath.unset()) self = selfPath.Resolve(*this, "the animation's \"self\"");
    if (!self && selfPath.unset() && gameObject) self = gameObject->GetComponent<Target>();
    return self.get();
  }
  bool HasTarget() override { return target() != nullptr; }

 private:
  detail::CopiedRef<Target> copiedSelf_;
};

namespace detail {
inline float AlphaOf(const Image& image) { return image.color.a; }
inline float AlphaOf(const CanvasGroup& group) { return group.alpha; }
inline void SetAlpha(Image& image, float alpha) { image.color.a = alpha; }
inline void SetAlpha(CanvasGroup& group, float alpha) { group.alpha = alpha; }
}  // namespace detail

// Fades of an image or a canvas group; the chain always starts from the alpha remembered at creation.
template <class Target>
class GUIAlphaSequence : public GUISequenceOf<GUIAlpha, Target> {
 public:
  bool PlayOnStart = true;
  float originAlpha = 1;

  // Kills the chain where it is, then fades the target out to 0 over `time` seconds.
  void StopWithOriginAlpha(float time) {
    this->KillChain(false);
    if (Target* t = this->target()) this->followUp_ = DOFade(t, 0.f, time);
  }

 protected:
  virtual bool StartsFromZero() const { return false; }
  bool PlaysOnStart() const override { return PlayOnStart; }
  void RememberOrigin() override {
    Target* t = this->target();
    originAlpha = StartsFromZero() || !t ? 0.f : detail::AlphaOf(*t);
  }
  void BeforeChain() override { detail::SetAlpha(*this->target(), originAlpha); }
  void AppendFrames(Sequence& sequence) override {
    for (const GUIAlpha& frame : this->allSequence)
      sequence.Append(DOFade(this->target(), frame.endValue, frame.duration));
  }
  // The chain is dropped where it is; the next Play starts again from the origin.
  void Deactivated() override {
    if (this->sq) this->sq->Kill(false);
    this->sq = nullptr;
  }
};

class GUIAlphaSeqenceAnimation : public Cloneable<GUIAlphaSeqenceAnimation, GUIAlphaSequence<Image>> {};

class GUIGameObjectAlphaSequenceAnimation
    : public Cloneable<GUIGameObjectAlphaSequenceAnimation, GUIAlphaSequence<Image>> {
 public:
  bool startFromZero = false;

 protected:
  bool StartsFromZero() const override { return startFromZero; }
};

// Fades a whole subtree through the element's canvas group.
class GUIGameObjectFadeSequenceAnimation
    : public Cloneable<GUIGameObjectFadeSequenceAnimation, GUIAlphaSequence<CanvasGroup>> {
 public:
  bool startFromZero = false;

 protected:
  bool StartsFromZero() const override { return startFromZero; }
};

// Moves of the anchored position, with their own loop type and an optional closing move.
class GUIAnchorMoveSequence : public GUISequenceOf<GUIAnchorMove, RectTransform> {
 public:
  LoopType loopType = LoopType::Restart;
  bool setToCompletePosition = false;
  Vector2 completePosition;
  float completeDuration = 0.05f;

 protected:
  void AppendFrames(Sequence& sequence) override;
  LoopType ChainLoopType() const override { return loopType; }
  TweenPtr CompletionTween() override;
};

class GUIAnchorMoveSequenceAnimation
    : public Cloneable<GUIAnchorMoveSequenceAnimation, GUIAnchorMoveSequence> {
 public:
  GUIAnchorMoveSequenceAnimation() { loopType = LoopType::Yoyo; }

 protected:
  // Ends the chain at its end state, and at the complete position at once when there is one.
  void Deactivated() override;
};

// Designers set no completeDuration on this one (its layout entry has none): its closing move takes
// the default 0.05 s.
class GUIGameObjectAnchorMoveSequenceAnimation
    : public Cloneable<GUIGameObjectAnchorMoveSequenceAnimation, GUIAnchorMoveSequence> {
 protected:
  // The chain goes on while the element is inactive.
  void Deactivated() override {}
};

// Scales of the element, starting from the scale remembered at creation, with an optional closing scale.
class GUIScaleSequence : public GUISequenceOf<GUIKeyFrame, RectTransform> {
 public:
  bool finishToCompleteRotate = false;
  GUIKeyFrame completeSequence;
  Vector3 originScale{1, 1, 1};

 protected:
  virtual bool StartsFromZero() const { return false; }
  void RememberOrigin() override;
  void ResetToOrigin() override;
  void AppendFrames(Sequence& sequence) override;
  TweenPtr CompletionTween() override;
  // Only pauses the chain; the next Play replaces or restarts it.
  void Deactivated() override;
};

class GUIScaleSequenceAnimation : public Cloneable<GUIScaleSequenceAnimation, GUIScaleSequence> {};

// Builds its chain once and restarts that same chain on every later Play.
class GUIScaleSequenceAnimation2 : public Cloneable<GUIScaleSequenceAnimation2, GUIScaleSequence> {
 protected:
  bool ReusesChain() const override { return true; }
};

class GUIGameObjectScaleSequenceAnimation
    : public Cloneable<GUIGameObjectScaleSequenceAnimation, GUIScaleSequence> {
 public:
  bool startFromZero = false;

 protected:
  bool StartsFromZero() const override { return startFromZero; }
  // Ends the chain at its end state, and at the closing scale at once when there is one.
  void Deactivated() override;
};

// Turns of the element about z, with an optional closing turn (to completeSequence.endValue).
class GUIRotateSequence : public GUISequenceOf<GUIRotate, RectTransform> {
 public:
  bool PlayOnStart = true;
  // Carried with the designer's data; the chain of a rotation does not read it.
  bool startFromZero = false;
  bool finishToCompleteRotate = false;
  GUIKeyFrame completeSequence{Vector3{0, 0, 0}, 0};

 protected:
  bool PlaysOnStart() const override { return PlayOnStart; }
  void AppendFrames(Sequence& sequence) override;
  TweenPtr CompletionTween() override;
  // Drops the chain where it is; with a closing turn the element is set straight again.
  void Deactivated() override;
};

class GUIRotateSeqenceAnimation : public Cloneable<GUIRotateSeqenceAnimation, GUIRotateSequence> {};
class GUIGameObjectRotateSeqenceAnimation
    : public Cloneable<GUIGameObjectRotateSeqenceAnimation, GUIRotateSequence> {};

}  // namespace tavlo
