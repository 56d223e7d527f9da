// The sequence animation components on the headless engine: start-up, delay, loops, completion steps,
// Stop, re-enabling, and what each does when its element becomes inactive.
#include "uikit/SequenceAnimations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "uikit/GUIGameObject.h"

namespace tavlo {
namespace {

// Dyadic frames keep the summed time exact, so values at key-frame boundaries are exact too.
constexpr double kFrame = 1.0 / 64;

// Sets no ease, as does ScaleTo, so alpha and scale chains run with the default OutQuad: 1 - (1 -
// t)^2, which is 0.75 half way and 0.4375 at a quarter. The expected values in the tests below
// come from this.
GUIAlpha AlphaTo(float v, float d) { return {v, d}; }
GUIKeyFrame ScaleTo(float v, float d) { return {Vector3{v, v, v}, d}; }
// Moves and turns are set to linear, so half the time is half the way: 0 to 100 stands at 50. The
// y value stays 0 because PositionX reads x alone.
GUIAnchorMove MoveTo(float v, float d) {
  GUIAnchorMove m;
  m.endValue = {v, 0};
  m.duration = d;
  m.useEase = true;
  m.ease = Ease::Linear;
  return m;
}
// Turns about z, the axis AngleZ reads, and leaves rotateMode at its default.
GUIRotate TurnTo(float v, float d) {
  GUIRotate r;
  r.rotateValue = {0, 0, v};
  r.duration = d;
  r.useEase = true;
  r.ease = Ease::Linear;
  return r;
}

// These readers do not check for a missing component, so they need an element set up like the one
// in Stage. Their addresses also serve as a mark: tests compare Family::value with ImageAlpha or
// AngleZ to pick a suitable end value.
float ImageAlpha(const SceneObject* e) { return e->GetComponent<Image>()->color.a; }
float GroupAlpha(const SceneObject* e) { return e->GetComponent<CanvasGroup>()->alpha; }
float PositionX(const SceneObject* e) { return e->rectTransform()->anchoredPosition.x; }
float ScaleX(const SceneObject* e) { return e->rectTransform()->localScale.x; }
float AngleZ(const SceneObject* e) { return e->rectTransform()->localEulerAngles.z; }

using Tweak = std::function<void(GUISequenceAnimation&)>;

// One component of the table: how to add it with a key frame per value (each `duration` long), and
// how to read what it animates.
struct Family {
  std::string name;
  // Takes the element, the end values, the seconds per key frame and a last change to the
  // settings, which may be nullptr. It is a std::function because the lambda in Make captures the
  // frame builder.
  std::function<GUISequenceAnimation*(SceneObject*, const std::vector<float>&, float, const Tweak&)> add;
  // A plain function pointer, so that it can be compared; a std::function could not be tested
  // against ImageAlpha.
  float (*value)(const SceneObject*);
};

// T is named by the caller, while Frame follows from the builder passed in, so a builder of the
// wrong record fails to compile at push_back. The result hides T behind the common base, which
// lets one table hold all the families.
template <class T, class Frame>
Family Make(const char* name, Frame (*frame)(float, float), float (*value)(const SceneObject*)) {
  auto add = [frame](SceneObject* e, const std::vector<float>& ends, float duration, const Tweak& setup) {
    // Everything is set on this object before AddComponent. The component fixes its origin when it
    // is added, so a startFromZero written through the returned pointer would come too late.
    T settings;
    for (float v : ends) settings.allSequence.push_back(frame(v, duration));
    // Calling an empty std::function throws, and callers pass nullptr when they have nothing to
    // change. Setup runs after the key frames are in place, so it sees the finished list.
    if (setup) setup(settings);
    return static_cast<GUISequenceAnimation*>(e->AddComponent<T>(settings));
  };
  return {name, add, value};
}

// kAlpha and kObjectAlpha are read through the Image, kFade through the CanvasGroup. The two hold
// separate alphas, so pairing a family with the wrong reader would show a value that does not
// move.
const Family kAlpha = Make<GUIAlphaSeqenceAnimation>("GUIAlphaSeqenceAnimation", AlphaTo, ImageAlpha);
const Family kObjectAlpha =
    Make<GUIGameObjectAlphaSequenceAnimation>("GUIGameObjectAlphaSequenceAnimation", AlphaTo, ImageAlpha);
const Family kFade =
    Make<GUIGameObjectFadeSequenceAnimation>("GUIGameObjectFadeSequenceAnimation", AlphaTo, GroupAlpha);
const Family kMove =
    Make<GUIAnchorMoveSequenceAnimation>("GUIAnchorMoveSequenceAnimation", MoveTo, PositionX);
const Family kObjectMove = Make<GUIGameObjectAnchorMoveSequenceAnimation>(
    "GUIGameObjectAnchorMoveSequenceAnimation", MoveTo, PositionX);
const Family kScale = Make<GUIScaleSequenceAnimation>("GUIScaleSequenceAnimation", ScaleTo, ScaleX);
const Family kScale2 = Make<GUIScaleSequenceAnimation2>("GUIScaleSequenceAnimation2", ScaleTo, ScaleX);
const Family kObjectScale =
    Make<GUIGameObjectScaleSequenceAnimation>("GUIGameObjectScaleSequenceAnimation", ScaleTo, ScaleX);
const Family kRotate = Make<GUIRotateSeqenceAnimation>("GUIRotateSeqenceAnimation", TurnTo, AngleZ);
const Family kObjectRotate =
    Make<GUIGameObjectRotateSeqenceAnimation>("GUIGameObjectRotateSeqenceAnimation", TurnTo, AngleZ);

// The completion step of a scale or rotate component: to `v` over `duration` seconds.
Tweak ClosingStep(Vector3 v, float duration) {
  // Scale and rotate keep their completion step in separate classes, so the cast picks the one
  // that fits. A family that is neither passes through unchanged and without a message.
  return [v, duration](GUISequenceAnimation& x) {
    if (auto* m = dynamic_cast<GUIScaleSequence*>(&x)) {
      m->finishToCompleteRotate = true;
      m->completeSequence = {v, duration};
    }
    if (auto* m = dynamic_cast<GUIRotateSequence*>(&x)) {
      m->finishToCompleteRotate = true;
      m->completeSequence = {v, duration};
    }
  };
}

// The completion step of a move: to (x, 0) over `duration` seconds.
Tweak CompletePosition(float x, float duration) {
  return [x, duration](GUISequenceAnimation& a) {
    // Unchecked cast: use this with the move families alone, as any other component would be
    // written to as if it were a move.
    auto& m = static_cast<GUIAnchorMoveSequence&>(a);
    m.setToCompletePosition = true;
    m.completePosition = {x, 0};
    m.completeDuration = duration;
  };
}

// A running engine and one element carrying both an image and a canvas group.
struct Stage {
  // Declared before the element because members are initialised in this order, and the engine has
  // to be running when the element is created.
  HeadlessEngine h{kFrame};
  SceneObject* element = SceneObject::Create("Element");
  Stage() {
    element->AddComponent<Image>();
    element->AddComponent<CanvasGroup>();
  }
  void Run(double seconds) { h.RunFor(seconds); }
};

// Two key frames of 0.5 s are sampled at 0.5, 1 and 1.5 s. The second end value lies back towards
// the start, so frames played together or in the wrong order would show at the first sample.
TEST(SequenceAnimations, EachFamilyPlaysItsKeyFramesInOrderAtTheFirstFrame) {
  struct Case {
    Family family;
    float first, second;
  };
  const Case cases[] = {
      {kAlpha, 0.5f, 0.2f},   {kObjectAlpha, 0.5f, 0.2f}, {kFade, 0.5f, 0.2f}, {kMove, 100, 40},
      {kObjectMove, 100, 40}, {kScale, 2, 0.5f},          {kScale2, 2, 0.5f},  {kObjectScale, 2, 0.5f},
      {kRotate, 90, 45},      {kObjectRotate, 90, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family.name);
    Stage s;
    GUISequenceAnimation* a = c.family.add(s.element, {c.first, c.second}, 0.5f, nullptr);
    EXPECT_EQ(a->sq, nullptr) << "nothing plays before the first frame";
    s.Run(0.5);
    ASSERT_NE(a->sq, nullptr);
    EXPECT_NEAR(c.family.value(s.element), c.first, 1e-3f);
    s.Run(0.5);
    EXPECT_NEAR(c.family.value(s.element), c.second, 1e-3f);
    // The chain starts within the first frame and loses no time to it: after exactly 64 frames the
    // full second has been played.
    EXPECT_TRUE(a->sq->IsComplete());
    s.Run(0.5);
    EXPECT_NEAR(c.family.value(s.element), c.second, 1e-3f) << "a chain without loops plays once";
  }
}

TEST(SequenceAnimations, DelayIsHonouredAtStartAndOnEachEnable) {
  for (const Family& f : {kAlpha, kMove, kScale, kRotate}) {
    SCOPED_TRACE(f.name);
    Stage s;
    // The image starts at alpha 1, so its chain has to go to 0 to be seen moving. The other
    // families start at 0 or 1 and go to 100.
    GUISequenceAnimation* a = f.add(s.element, {f.value == ImageAlpha ? 0.f : 100.f}, 1.f,
                                    [](GUISequenceAnimation& x) { x.delay = 0.5f; });
    const float before = f.value(s.element);
    s.Run(0.5);  // the first frame came 1/64 s in, so Play is still a frame away
    EXPECT_EQ(a->sq, nullptr);
    EXPECT_EQ(f.value(s.element), before);
    // The delay of 32 frames counts from frame 1 and so ends at frame 33. Two more frames bring
    // the run to 34, where the value has to have left its start.
    s.Run(2 * kFrame);
    ASSERT_NE(a->sq, nullptr);
    EXPECT_NE(f.value(s.element), before);
  }
  // With PlayOnEnable the wait starts again each time the element becomes active.
  Stage s;
  GUISequenceAnimation* a = kScale.add(s.element, {3}, 1.f, [](GUISequenceAnimation& x) {
    x.PlayOnEnable = true;
    x.delay = 0.25f;
  });
  s.Run(0.5);
  s.element->SetActive(false);
  s.element->SetActive(true);
  // A scale chain is paused, not dropped, when its element goes inactive, so sq still holds the
  // old one here. Keeping it lets the test see the moment Play replaces it.
  SequencePtr paused = a->sq;
  s.Run(0.25 - kFrame);
  EXPECT_EQ(a->sq, paused) << "the new chain waits for its delay";
  // The element was part way to 3 when it was switched off. It is back at its origin during the
  // wait, before the new chain exists.
  EXPECT_EQ(ScaleX(s.element), 1.f);
  s.Run(2 * kFrame);
  EXPECT_NE(a->sq, paused);
  EXPECT_GT(ScaleX(s.element), 1.f);
}

TEST(SequenceAnimations, PlayOnStartOffWaitsForPlayOrAnEnable) {
  for (const Family& f : {kAlpha, kObjectAlpha, kFade, kRotate, kObjectRotate}) {
    SCOPED_TRACE(f.name);
    Stage s;
    const bool alpha = f.value != AngleZ;
    // PlayOnStart is not in the common base: the rotate class and each of the two alpha classes
    // have their own. The lambda tries all three, and the one that fits is switched off.
    auto idle = [](GUISequenceAnimation& x) {
      if (auto* r = dynamic_cast<GUIRotateSequence*>(&x)) r->PlayOnStart = false;
      if (auto* i = dynamic_cast<GUIAlphaSequence<Image>*>(&x)) i->PlayOnStart = false;
      if (auto* g = dynamic_cast<GUIAlphaSequence<CanvasGroup>*>(&x)) g->PlayOnStart = false;
    };
    GUISequenceAnimation* a = f.add(s.element, {alpha ? 0.f : 90.f}, 0.5f, idle);
    const float before = f.value(s.element);
    s.Run(1);
    EXPECT_EQ(a->sq, nullptr);
    EXPECT_EQ(f.value(s.element), before);
    // PlayOnStart holds back just the automatic start. A direct call plays the chain at once, and
    // 0.5 s later it has reached its end.
    a->Play();
    s.Run(0.5);
    EXPECT_NEAR(f.value(s.element), alpha ? 0.f : 90.f, 1e-3f);
  }
}

TEST(SequenceAnimations, StartFromZeroBeginsAtNothing) {
  {
    Stage s;
    kObjectAlpha.add(s.element, {0.5f}, 1.f, [](GUISequenceAnimation& x) {
      static_cast<GUIGameObjectAlphaSequenceAnimation&>(x).startFromZero = true;
    });
    s.Run(0.5);
    // Starting from the image's own alpha of 1 would give 1 - 0.5 * 0.75 = 0.625 here instead.
    EXPECT_NEAR(ImageAlpha(s.element), 0.375f, 1e-3f) << "0 towards 0.5, three quarters of the way (OutQuad)";
  }
  {
    Stage s;
    kFade.add(s.element, {0.5f}, 1.f, [](GUISequenceAnimation& x) {
      static_cast<GUIGameObjectFadeSequenceAnimation&>(x).startFromZero = true;
    });
    s.Run(0.5);
    EXPECT_NEAR(GroupAlpha(s.element), 0.375f, 1e-3f);
  }
  {
    Stage s;
    auto* a = static_cast<GUIGameObjectScaleSequenceAnimation*>(
        kObjectScale.add(s.element, {2}, 1.f, [](GUISequenceAnimation& x) {
          static_cast<GUIGameObjectScaleSequenceAnimation&>(x).startFromZero = true;
        }));
    // Already zero straight after adding, before any frame has run. The scale itself then goes 2 *
    // 0.75 = 1.5 in half a second; from the usual scale of 1 it would stand at 1.75.
    EXPECT_EQ(a->originScale, Vector3(0, 0, 0));
    s.Run(0.5);
    EXPECT_NEAR(ScaleX(s.element), 1.5f, 1e-3f) << "reset to zero at the first frame, then grown";
  }
}

TEST(SequenceAnimations, ScaleComponentsResetToTheRememberedScaleAtTheFirstFrame) {
  for (const Family& f : {kScale, kScale2, kObjectScale}) {
    SCOPED_TRACE(f.name);
    Stage s;
    s.element->rectTransform()->localScale = {1.5f, 1.5f, 1.5f};
    f.add(s.element, {3}, 1.f, nullptr);
    s.element->rectTransform()->localScale = {9, 9, 9};  // moved by something else before the first frame
    // One frame is 1/64 of the chain, about 3 percent with OutQuad, so the scale is at most near
    // 1.55. A chain that began at the 9 set above would be far outside the tolerance.
    s.h.Step();
    EXPECT_NEAR(ScaleX(s.element), 1.5f, 0.1f) << "the chain starts from the scale at creation";
  }
}

// With no key frames a looping chain is its intervals alone, 2 * 0.25 s, and then the completion
// step. The element has to stay at its origin through the intervals and still reach the completed
// value.
TEST(SequenceAnimations, AnEmptyListHonoursTheIntervalAndTheCompletionStep) {
  struct Case {
    Family family;
    Tweak setup;
    float origin, completed;
  };
  const Case cases[] = {
      {kMove, CompletePosition(50, 0.25f), 0, 50},
      {kScale, ClosingStep({2, 2, 2}, 0.25f), 1, 2},
      {kObjectScale, ClosingStep({2, 2, 2}, 0.25f), 1, 2},
      {kRotate, ClosingStep({0, 0, 90}, 0.25f), 0, 90},
  };
  for (const Case& c : cases) {
    for (bool looping : {true, false}) {
      SCOPED_TRACE(c.family.name + (looping ? " looping" : " once"));
      Stage s;
      GUISequenceAnimation* a = c.family.add(s.element, {}, 0, [&](GUISequenceAnimation& x) {
        // Runs before the loop fields are set, so the completion step comes from the case and the
        // looping from the inner loop.
        c.setup(x);
        x.isLoop = looping;
        x.interval = 0.25f;
        x.loops = 2;
      });
      if (looping) {
        // 31 frames, one short of the two intervals, so a chain that skipped either of them would
        // already have left the origin.
        s.Run(0.5 - kFrame);  // two intervals of nothing
        EXPECT_EQ(c.family.value(s.element), c.origin);
        ASSERT_NE(a->sq, nullptr);
        EXPECT_FALSE(a->sq->IsComplete());
      }
      // In the single-play case these 18 frames are the whole run. They cover the 0.25 s
      // completion step but not an interval before it, so a chain that waited without looping
      // would fail here.
      s.Run(2 * kFrame + 0.25);
      EXPECT_TRUE(a->sq->IsComplete());
      EXPECT_NEAR(c.family.value(s.element), c.completed, 1e-3f);
    }
  }
}

TEST(SequenceAnimations, LoopsRepeatWithTheirIntervalAndLoopType) {
  struct Case {
    const char* name;
    Family family;
    LoopType loopType;
    // The second loop begins at 0.75 s. Restart starts again from 0, reaches 50 at 1.0 and 100 at
    // 1.25, then rests. Yoyo first spends its interval at 100 until 1.0, then passes 50 at 1.25
    // and ends on 0 at 1.5.
    float expected[6];  // at 0.5, 0.625, 1.0, 1.25, 1.5 and 10 s
  };
  // Each loop: 0 to 100 over 0.5 s, then 0.25 s of interval. A yoyo loop plays back, interval first.
  const Case cases[] = {
      {"restart", kObjectMove, LoopType::Restart, {100, 100, 50, 100, 100, 100}},
      {"yoyo", kMove, LoopType::Yoyo, {100, 100, 100, 50, 0, 0}},
  };
  const double at[] = {0.5, 0.625, 1.0, 1.25, 1.5, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    GUISequenceAnimation* a = c.family.add(s.element, {100}, 0.5f, [&](GUISequenceAnimation& x) {
      x.isLoop = true;
      x.interval = 0.25f;
      x.loops = 2;
      static_cast<GUIAnchorMoveSequence&>(x).loopType = c.loopType;
    });
    double now = 0;
    for (int i = 0; i < 6; ++i) {
      // Run takes a length, not a point in time, so each step covers the gap since the last
      // sample.
      s.Run(at[i] - now);
      now = at[i];
      EXPECT_NEAR(PositionX(s.element), c.expected[i], 1e-3f) << "at " << at[i] << " s";
    }
    EXPECT_TRUE(a->sq->IsComplete());
  }
  // The others restart each loop; -1 loops for ever.
  Stage s;
  GUISequenceAnimation* a = kAlpha.add(s.element, {0}, 0.5f, [](GUISequenceAnimation& x) {
    x.isLoop = true;
    x.interval = 0.25f;
    x.loops = -1;
  });
  // Thirteen loops of 0.75 s and then 0.125 s of the next, a quarter of its key frame. OutQuad
  // gives 0.4375 there, so the alpha is 1 - 0.4375 = 0.5625.
  s.Run(0.75 * 13 + 0.125);
  EXPECT_NEAR(ImageAlpha(s.element), 0.5625f, 1e-3f) << "a quarter into the fourteenth loop (OutQuad)";
  EXPECT_TRUE(a->sq->IsPlaying());
}

TEST(SequenceAnimations, ReEnablingWithPlayOnEnableStartsAgainFromTheOrigin) {
  struct Case {
    Family family;
    float end;
  };
  const Case cases[] = {{kAlpha, 0}, {kObjectAlpha, 0}, {kFade, 0},
                        {kScale, 3}, {kScale2, 3},      {kObjectScale, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family.name);
    Stage s;
    GUISequenceAnimation* a =
        c.family.add(s.element, {c.end}, 1.f, [](GUISequenceAnimation& x) { x.PlayOnEnable = true; });
    // Read before the first frame, while the element still has the value the chain will start
    // from.
    const float origin = c.family.value(s.element);
    s.Run(0.5);
    const float interrupted = c.family.value(s.element);
    // Makes sure the chain has moved far enough for the next check to mean something: alpha stands
    // at 0.25 and scale at 2.5 by now.
    ASSERT_GT(std::abs(interrupted - origin), 0.5f);
    s.element->SetActive(false);
    s.element->SetActive(true);
    s.h.Step();
    // One frame moves alpha by about 0.03 and scale by about 0.06, so 0.1 allows a fresh start and
    // rules out one that goes on from the interrupted value.
    EXPECT_LT(std::abs(c.family.value(s.element) - origin), 0.1f)
        << "one frame after re-enabling the chain is back at its start, not at " << interrupted;
    s.Run(1);
    EXPECT_NEAR(c.family.value(s.element), c.end, 1e-3f);
    EXPECT_TRUE(a->sq->IsComplete());
  }
}

TEST(SequenceAnimations, ScaleAnimation2RestartsItsOwnChain) {
  Stage s;
  GUISequenceAnimation* a =
      kScale2.add(s.element, {2}, 1.f, [](GUISequenceAnimation& x) { x.PlayOnEnable = true; });
  s.Run(1);
  // A handle of the test's own, so later checks can tell the same chain from a new one that looks
  // alike.
  SequencePtr built = a->sq;
  ASSERT_TRUE(built->IsComplete());
  EXPECT_TRUE(built->IsActive()) << "kept after completing, to be restarted";
  a->Play();
  s.Run(0.5);
  EXPECT_EQ(a->sq, built);
  EXPECT_NEAR(ScaleX(s.element), 1.75f, 1e-3f) << "played again from its start";
  s.element->SetActive(false);
  s.Run(0.5);
  EXPECT_NEAR(ScaleX(s.element), 1.75f, 1e-3f) << "paused while inactive";
  s.element->SetActive(true);
  // A second is the full length of the chain, so the end is reached wherever enabling picks it up.
  s.Run(1);
  EXPECT_EQ(a->sq, built);
  EXPECT_NEAR(ScaleX(s.element), 2.f, 1e-3f);

  // The first kind builds a new chain on each Play and drops the old one.
  Stage t;
  GUISequenceAnimation* b =
      kScale.add(t.element, {2}, 1.f, [](GUISequenceAnimation& x) { x.PlayOnEnable = true; });
  t.Run(0.5);
  SequencePtr first = b->sq;
  t.element->SetActive(false);
  t.element->SetActive(true);
  t.h.Step();
  EXPECT_NE(b->sq, first);
  EXPECT_FALSE(first->IsActive()) << "the paused chain must not come back and fight the new one";
}

TEST(SequenceAnimations, PlayWhilePlayingLeavesOneChain) {
  for (const Family& f : {kAlpha, kMove, kObjectScale, kRotate}) {
    SCOPED_TRACE(f.name);
    Stage s;
    GUISequenceAnimation* a = f.add(s.element, {f.value == ImageAlpha ? 0.f : 100.f}, 1.f,
                                    [](GUISequenceAnimation& x) { x.isLoop = true; });
    s.Run(0.5);
    SequencePtr first = a->sq;
    // No frame runs between Play and the checks, so the old chain has to be killed inside Play
    // itself. Left alive, both would write to the same property on each frame.
    a->Play();
    EXPECT_FALSE(first->IsActive());
    EXPECT_TRUE(a->sq->IsActive());
  }
}

TEST(SequenceAnimations, StopCallsItsActionOnceTheChainIsKilledAtItsEnd) {
  Stage s;
  GUISequenceAnimation* a = kAlpha.add(s.element, {0.5f, 0.2f}, 0.5f, [](GUISequenceAnimation& x) {
    x.isLoop = true;
    x.loops = -1;
  });
  s.Run(0.25);
  int calls = 0;
  bool chainAliveInAction = true;
  float alphaInAction = -1;
  // Stop takes an endless chain a quarter second into its first key frame to the end of its list,
  // 0.2, then kills it, then calls the action. The action reads a->sq, so Stop must not have
  // cleared it by then.
  a->Stop([&] {
    ++calls;
    chainAliveInAction = a->sq->IsActive();
    alphaInAction = ImageAlpha(s.element);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(chainAliveInAction) << "the action runs after the kill";
  EXPECT_NEAR(alphaInAction, 0.2f, 1e-3f) << "the chain was run to its end state first";
  s.Run(1);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(ImageAlpha(s.element), 0.2f, 1e-3f);

  // With nothing playing yet the action still runs, so a caller waiting on it goes on.
  Stage t;
  GUISequenceAnimation* idle = kAlpha.add(t.element, {0}, 1.f, [](GUISequenceAnimation& x) { x.delay = 5; });
  int idleCalls = 0;
  // The delay of 5 s has not passed, so there is no chain yet and Stop has to cope with a null sq.
  idle->Stop([&] { ++idleCalls; });
  EXPECT_EQ(idleCalls, 1);

  // Stopping a move runs its completion step.
  Stage u;
  GUISequenceAnimation* move = kMove.add(u.element, {100}, 1.f, CompletePosition(-20, 0.05f));
  u.Run(0.5);
  float xInAction = 0;
  move->Stop([&] { xInAction = PositionX(u.element); });
  // The action sees the end of the key frames, before the completion step has moved anything. The
  // step then plays over the following frames and brings x from 100 to -20.
  EXPECT_NEAR(xInAction, 100.f, 1e-3f);
  u.Run(0.25);
  EXPECT_NEAR(PositionX(u.element), -20.f, 1e-3f);
}

TEST(SequenceAnimations, StopWithOriginAlphaFadesOutFromWhereItStopped) {
  for (const Family& f : {kAlpha, kObjectAlpha, kFade}) {
    SCOPED_TRACE(f.name);
    Stage s;
    GUISequenceAnimation* a = f.add(s.element, {0.5f}, 1.f, [](GUISequenceAnimation& x) {
      x.isLoop = true;
      x.loops = -1;
    });
    s.Run(0.5);
    const float stoppedAt = f.value(s.element);  // 1 towards 0.5, OutQuad: 0.625
    // The image and canvas group versions are separate classes without a shared
    // StopWithOriginAlpha, so each cast is tried and one of them fits.
    if (auto* i = dynamic_cast<GUIAlphaSequence<Image>*>(a)) i->StopWithOriginAlpha(0.5f);
    if (auto* g = dynamic_cast<GUIAlphaSequence<CanvasGroup>*>(a)) g->StopWithOriginAlpha(0.5f);
    // The fade that follows is not held in sq: the chain there is dead at once, while the alpha
    // goes on falling.
    EXPECT_FALSE(a->sq->IsActive());
    EXPECT_NEAR(f.value(s.element), stoppedAt, 1e-3f) << "killed where it was, not run to its end";
    s.Run(0.25);
    // Half way through the 0.5 s fade OutQuad has covered three quarters, which leaves a quarter:
    // 0.625 * 0.25 = 0.15625.
    EXPECT_NEAR(f.value(s.element), stoppedAt * 0.25f, 1e-3f);
    s.Run(0.25);
    EXPECT_EQ(f.value(s.element), 0.f);
  }
}

TEST(SequenceAnimations, EachComponentOnBecomingInactive) {
  struct Case {
    std::string what;
    Family family;
    float end;
    Tweak setup;
    // The value right after SetActive(false), and the value one second on. The two differ only for
    // a chain that plays on while its element is inactive.
    float atDisable, secondLater;
    // Whether the chain that was playing is still active after the element is switched off, be it
    // paused or running.
    bool chainKept;
  };
  // Each chain: one key frame over 1 s, made inactive half way.
  const Case cases[] = {
      {"alpha: dropped where it is", kAlpha, 0, nullptr, 0.25f, 0.25f, false},
      {"object alpha: dropped where it is", kObjectAlpha, 0, nullptr, 0.25f, 0.25f, false},
      {"fade: dropped where it is", kFade, 0, nullptr, 0.25f, 0.25f, false},
      {"move: completed", kMove, 100, nullptr, 100, 100, false},
      {"move: completed, then at the complete position", kMove, 100, CompletePosition(-30, 0.5f), -30, -30,
       false},
      {"object move: plays on", kObjectMove, 100, nullptr, 50, 100, true},
      {"scale: paused", kScale, 3, nullptr, 2.5f, 2.5f, true},
      {"scale 2: paused", kScale2, 3, nullptr, 2.5f, 2.5f, true},
      {"object scale: completed", kObjectScale, 3, nullptr, 3, 3, false},
      {"object scale: at the closing scale at once", kObjectScale, 3, ClosingStep({0.5f, 0.5f, 0.5f}, 0.5f),
       0.5f, 0.5f, false},
      {"rotate: dropped where it is", kRotate, 90, nullptr, 45, 45, false},
      {"rotate: set straight", kRotate, 90, ClosingStep({0, 0, 60}, 0.5f), 0, 0, false},
      {"object rotate: set straight", kObjectRotate, 90, ClosingStep({0, 0, 60}, 0.5f), 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage s;
    GUISequenceAnimation* a = c.family.add(s.element, {c.end}, 1.f, c.setup);
    s.Run(0.5);
    // Taken before the element is switched off, because an alpha component clears its sq then and
    // the old chain could no longer be asked.
    SequencePtr chain = a->sq;
    ASSERT_NE(chain, nullptr);
    s.element->SetActive(false);
    // No frame has run since SetActive, so the completion steps, given 0.5 s in the table, have to
    // be applied at once. The rotate rows with a step end at 0, neither at the 90 of the key frame
    // nor at the 60 of the step.
    EXPECT_NEAR(c.family.value(s.element), c.atDisable, 1e-3f);
    EXPECT_EQ(chain->IsActive(), c.chainKept);
    // Longer than the half second left in each chain, so one that was wrongly kept running would
    // have reached its end by now.
    s.Run(1);
    EXPECT_NEAR(c.family.value(s.element), c.secondLater, 1e-3f);
  }
  Stage s;
  GUISequenceAnimation* a = kAlpha.add(s.element, {0}, 1.f, nullptr);
  s.Run(0.5);
  s.element->SetActive(false);
  EXPECT_EQ(a->sq, nullptr) << "an alpha chain is forgotten";
}

TEST(SequenceAnimations, ACopyAnimatesItsOwnElement) {
  Stage s;
  // The source is kept from starting, so a change in its alpha could come only from the copy's
  // chain reaching into the wrong element.
  kAlpha.add(s.element, {0}, 1.f,
             [](GUISequenceAnimation& x) { static_cast<GUIAlphaSeqenceAnimation&>(x).PlayOnStart = false; });
  SceneObject* copy = Instantiate(s.element);
  auto* copied = copy->GetComponent<GUIAlphaSeqenceAnimation>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->PlayOnStart);
  EXPECT_EQ(copied->allSequence.size(), 1u);
  // The copy has PlayOnStart off as well, so it needs its own Play. Afterwards its image is at 0
  // and the source's still at 1.
  copied->Play();
  s.Run(1);
  EXPECT_EQ(ImageAlpha(copy), 0.f);
  EXPECT_EQ(ImageAlpha(s.element), 1.f);
}

TEST(SequenceAnimations, AChainDiesWithItsElement) {
  Stage s;
  // This one plays on when its element goes inactive, so only its destruction can end the chain.
  kObjectMove.add(s.element, {100}, 1.f, [](GUISequenceAnimation& x) {
    static_cast<GUIAnchorMoveSequence&>(x).setToCompletePosition = true;
  });
  s.Run(0.5);
  Destroy(s.element);
  // The check comes after one frame, which gives the destruction its chance to take effect.
  s.h.Step();
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 0)
      << "no chain may outlive the component its callbacks reach into";
  // Runs past the time at which the chain would have ended, so a callback left behind would fire
  // here.
  s.Run(1);
}

TEST(SequenceAnimations, AnElementWithoutItsTargetLogsAndStaysIdle) {
  HeadlessEngine h{kFrame};
  SceneObject* bare = SceneObject::Create("Bare");
  GUIAlpha frame{0, 1};
  GUIGameObjectFadeSequenceAnimation settings;
  settings.allSequence = {frame};
  auto* a = bare->AddComponent<GUIGameObjectFadeSequenceAnimation>(settings);
  // Starts after the component is added, so it counts what is logged while the engine runs. One
  // warning over 64 frames means that the missing canvas group is reported once, not on each
  // frame.
  LogCapture log;
  h.RunFor(1);
  EXPECT_EQ(a->sq, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Counts the enable and disable rounds its element goes through.
class EnableCounter : public Behaviour {
 public:
  int enables = 0, disables = 0;
  // Adding the component to an active element already counts as one enable, which is why the test
  // below ends with two enables and a single disable.
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

TEST(GUIGameObject, SafeSetActiveChangesOnlyADifferentState) {
  HeadlessEngine h;
  SceneObject* e = SceneObject::Create("E");
  auto* counter = e->AddComponent<EnableCounter>();
  GUIGameObject::SafeSetActive(e, true);
  EXPECT_EQ(counter->disables, 0);
  GUIGameObject::SafeSetActive(e, false);
  // The repeated call finds the element already inactive and must not start another disable round;
  // the count stays at 1.
  GUIGameObject::SafeSetActive(e, false);
  EXPECT_FALSE(e->activeSelf());
  EXPECT_EQ(counter->disables, 1);
  GUIGameObject::SafeSetActive(e, true);
  EXPECT_TRUE(e->activeSelf());
  EXPECT_EQ(counter->enables, 2);
  GUIGameObject::SafeSetActive(nullptr, true);  // a screen's missing element is left alone
}

}  // namespace
}  // namespace tavlo
