// Drives single tweens through the real frame loop: easing over time, delay, loops, callbacks, kills,
// target death, unscaled time and callbacks that change the tween list mid-frame.
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/core/Log.h"
#include "platform/tween/Shortcuts.h"

namespace tavlo {
namespace {

using TweenTest = testing::TweenFixture;

// Each case looks at one point of the curve, then runs well past the end. The expected values are
// the ease result times 100, for example InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, giving 6.25.
// OutBack may pass 100 on the way but must still settle exactly on it.
TEST_F(TweenTest, ValueFollowsTheEaseAtKnownTimes) {
  struct Case {
    Ease ease;
    float at, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f, 50.f},        {Ease::OutQuad, 0.5f, 75.f},       {Ease::InOutCubic, 0.25f, 6.25f},
      {Ease::InOutCubic, 0.75f, 93.75f}, {Ease::OutBack, 0.5f, 108.76975f}, {Ease::OutBounce, 0.5f, 76.5625f},
  };
  for (const Case& c : cases) {
    rt->anchoredPosition = {0, 0};
    TweenPtr t = DOAnchorPosX(rt, 100.f, 1.f)->SetEase(c.ease);
    Run(c.at);
    EXPECT_NEAR(rt->anchoredPosition.x, c.expected, 1e-3f) << EaseName(c.ease) << " at " << c.at;
    Run(1.f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100.f) << EaseName(c.ease) << " ends on the end value";
    EXPECT_FALSE(t->IsActive()) << "auto-killed when done";
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
  DOAnchorPosX(rt, 100.f, 1.f);
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 75.f);
  // The first tween is only half done; left alive, it would write the same field as the next one.
  DOKill(rt);

  // This default is global state. The fixture's TearDown sets it back to OutQuad so later tests
  // are not affected.
  DOTween::defaultEaseType = Ease::Linear;
  rt->anchoredPosition = {0, 0};
  DOAnchorPosX(rt, 100.f, 1.f);
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 50.f);
}

// The value comes from the total time played, so cutting the same time into other frames gives the same
// value.
TEST_F(TweenTest, ValueDoesNotDependOnFrameSizes) {
  DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::InOutCubic);
  // Uneven frames, one of them of zero length, that add up to 0.6 s. InOutCubic(0.6) = 1 - 4 *
  // 0.4^3 = 0.744, so x is 74.4.
  for (double dt : {0.3, 0.05, 0.0, 0.15, 0.1}) engine.Step(dt);
  EXPECT_NEAR(rt->anchoredPosition.x, 100.f * Evaluate(Ease::InOutCubic, 0.6f), 1e-3f);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenItEnds) {
  int starts = 0;
  DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::Linear)->SetDelay(0.5f)->OnStart([&] { ++starts; });
  Run(0.25);
  EXPECT_EQ(rt->anchoredPosition.x, 0.f);
  EXPECT_EQ(starts, 0);
  rt->anchoredPosition.x = 20.f;  // moved by something else before the tween begins
  // Reaches 1.0 s: the delay takes 0.5 and the tween has played half. Starting from 20 that gives
  // 20 + 80 * 0.5 = 60; a start value read at creation would give 50.
  Run(0.25 + 0.5);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 60.f);
}

TEST_F(TweenTest, StartsAdvancingOnTheFirstFrame) {
  TweenPtr t = DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::Linear);
  EXPECT_FALSE(t->HasStarted());
  // The whole first step counts as playing time, so no frame is lost on starting up.
  engine.Step(0.25);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 25.f);
  EXPECT_FLOAT_EQ(t->Elapsed(), 0.25f);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    float at125, atEnd;  // 0 → 100 over 1 s, two loops
  };
  // At 1.25 s the second loop is a quarter done. Restart begins again from 0 (25), Yoyo comes back
  // from 100 (75), and Incremental adds the first loop's distance (100 + 25).
  const Case cases[] = {
      {LoopType::Restart, 25.f, 100.f},
      {LoopType::Yoyo, 75.f, 0.f},
      {LoopType::Incremental, 125.f, 200.f},
  };
  for (const Case& c : cases) {
    rt->anchoredPosition = {0, 0};
    TweenPtr t = DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::Linear)->SetLoops(2, c.type);
    Run(1.25);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.at125) << static_cast<int>(c.type);
    EXPECT_EQ(t->CompletedLoops(), 1);
    // Goes 0.25 s past the end of the second loop, so the final value must hold and not run into a
    // third.
    Run(1.0);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.atEnd) << static_cast<int>(c.type);
    EXPECT_FALSE(t->IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
  TweenPtr t = DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
  // Ten full loops and a quarter of the eleventh. Under Yoyo the odd-numbered loops run forwards,
  // hence 25 and not 75.
  Run(10.25);
  EXPECT_TRUE(t->IsPlaying());
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 25.f);
  EXPECT_EQ(t->CompletedLoops(), 10);
  t->Complete();  // loop 11 plays forwards, so it ends on the end value
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100.f);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, CallbacksFireOnceEachInOrder) {
  std::vector<std::string> events;
  int updates = 0;
  DOAnchorPosX(rt, 100.f, 0.5f)
      ->SetLoops(2)
      ->OnStart([&] { events.push_back("start"); })
      ->OnUpdate([&] { ++updates; })
      ->OnStepComplete([&] { events.push_back("step"); })
      ->OnComplete([&] { events.push_back("complete"); })
      ->OnKill([&] { events.push_back("kill"); });
  // Two loops of 0.5 s take 1 s, which is 64 frames. The second half of the run shows that nothing
  // fires after the kill.
  Run(2.0);
  // The last loop reports its own step before the tween reports completion, and the automatic kill
  // comes last.
  EXPECT_EQ(events, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
  EXPECT_EQ(updates, 64);  // one per frame while running, the last frame included
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  struct Case {
    bool complete;
    float expected;
    int completions;
  };
  // Both cases kill at half time. With completion the value jumps to 100 and OnComplete fires;
  // without it the value stays at 50. OnKill fires once either way.
  for (const Case& c : {Case{true, 100.f, 1}, Case{false, 50.f, 0}}) {
    rt->anchoredPosition = {0, 0};
    int completions = 0, kills = 0;
    TweenPtr t =
        DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; })->OnKill([&] {
          ++kills;
        });
    Run(0.5);
    t->Kill(c.complete);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.expected);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t->IsActive());
    // An arbitrary marker: if the dead tween still wrote, this value would be replaced.
    rt->anchoredPosition.x = -7.f;
    Run(1.0);
    EXPECT_EQ(rt->anchoredPosition.x, -7.f) << "a killed tween writes nothing more";
    t->Kill(true);  // a second kill is harmless
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(kills, 1);
  }
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
  float value = 0;
  bool called = false;
  TweenPtr moving =
      DOAnchorPosX(rt, 100.f, 1.f)->OnComplete([&] { called = true; })->OnKill([&] { called = true; });
  // This tween writes a plain local and has no object of its own; SetTarget alone ties its life to
  // rt.
  TweenPtr watcher = DOTo([&] { return value; }, [&](float v) { value = v; }, 100.f, 1.f)->SetTarget(rt);
  Run(0.25);
  // Makes sure the watcher really ran, since otherwise the frozen value below would prove nothing.
  ASSERT_GT(value, 0.f);
  Destroy(obj);  // removed at the end of this frame
  engine.Step(1.0 / 64);
  // Read after the step in which the object is removed, so progress made during that frame is not
  // counted as a late write.
  float frozen = value;
  Run(1.0);
  EXPECT_EQ(value, frozen);
  EXPECT_FALSE(moving->IsActive());
  EXPECT_FALSE(watcher->IsActive());
  // Death of the target fires neither OnComplete nor OnKill, unlike an explicit kill.
  EXPECT_FALSE(called);
  moving->Kill(true);  // handles outlive their target safely
  EXPECT_FALSE(called);
  EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

TEST_F(TweenTest, PausedTweenIsDroppedWhenItsTargetGoes) {
  TweenPtr paused = DOScale(rt, 2.f, 1.f);
  paused->Pause();
  Destroy(obj);
  // The object goes at the end of the first step. The second gives the manager a pass with the
  // target gone, in which even a tween that is not advancing must be dropped.
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_FALSE(paused->IsActive());
  EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensMoveWhileTimeIsStopped) {
  SceneObject* other = SceneObject::Create("Unscaled");
  bool delayedScaled = false, delayedUnscaled = false;
  DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::Linear);
  DOAnchorPosX(other->rectTransform(), 100.f, 1.f)->SetEase(Ease::Linear)->SetUpdate(true);
  DOVirtual::DelayedCall(0.5f, [&] { delayedScaled = true; });
  DOVirtual::DelayedCall(
      0.5f, [&] { delayedUnscaled = true; }, true);
  // From here scaled time stands still, while the tween with SetUpdate(true) and the delayed call
  // with a true last argument follow real frame time.
  Time::timeScale = 0;
  Run(0.5);
  EXPECT_EQ(rt->anchoredPosition.x, 0.f);
  EXPECT_FLOAT_EQ(other->rectTransform()->anchoredPosition.x, 50.f);
  EXPECT_FALSE(delayedScaled);
  EXPECT_TRUE(delayedUnscaled);
  Time::timeScale = 0.5f;
  // At half speed 0.5 s of frames adds 0.25 s of scaled time, so x is 25 and the scaled call is
  // still waiting. The next run brings scaled time to 0.5 s, and it fires.
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 25.f);
  EXPECT_FALSE(delayedScaled);
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 50.f);
  EXPECT_TRUE(delayedScaled);
}

// A completion callback kills a running tween, completes another, destroys an object with a tween on
// it and starts a new tween; the rest of the frame still runs and nothing touches freed memory.
TEST_F(TweenTest, CompletionCallbackMayRearrangeTweensAndObjects) {
  SceneObject* victim = SceneObject::Create("Victim");
  SceneObject* bystander = SceneObject::Create("Bystander");
  SceneObject* late = SceneObject::Create("Late");
  TweenPtr createdByCallback;
  TweenPtr killedByCallback = DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::Linear);
  TweenPtr victimTween = DOScale(victim->rectTransform(), 2.f, 1.f);
  TweenPtr completedByCallback = DOSizeDelta(rt, {300, 300}, 5.f);
  // Creation order matters here: the tweens made above have already been updated in the frame when
  // this fires, and the one made below has not. The handles are captured by reference, so
  // createdByCallback can be filled in from inside the callback.
  TweenPtr trigger = DOVirtual::DelayedCall(0.5f, [&] {
    killedByCallback->Kill();
    completedByCallback->Complete();
    Destroy(victim);
    createdByCallback = DOAnchorPosX(late->rectTransform(), 100.f, 1.f)->SetEase(Ease::Linear);
  });
  TweenPtr afterInList = DOAnchorPosY(bystander->rectTransform(), 100.f, 1.f)->SetEase(Ease::Linear);

  Run(0.5);
  // The killed tween had already written its value for this frame, 50, before the callback stopped
  // it.
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 50.f);
  EXPECT_FALSE(killedByCallback->IsActive());
  EXPECT_EQ(rt->sizeDelta, Vector2(300, 300));
  EXPECT_FALSE(completedByCallback->IsActive());
  EXPECT_FLOAT_EQ(bystander->rectTransform()->anchoredPosition.y, 50.f)
      << "tweens after the callback still ran";
  ASSERT_TRUE(createdByCallback);
  EXPECT_EQ(late->rectTransform()->anchoredPosition.x, 0.f)
      << "a tween made mid-update waits for the next one";

  // The new tween has now played 0.25 s, counted from the frame after its creation. The killed one
  // stays at 50.
  Run(0.25);
  EXPECT_FALSE(victimTween->IsActive());
  EXPECT_FLOAT_EQ(late->rectTransform()->anchoredPosition.x, 25.f);
  EXPECT_FLOAT_EQ(bystander->rectTransform()->anchoredPosition.y, 75.f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 50.f);
}

TEST_F(TweenTest, ClearFromACallbackEndsThePassSafely) {
  int later = 0;
  // Created before the float tween, so it also runs first within a frame. 0.25 s is frame 16, and
  // the clear happens there before the float's turn, which leaves it 15 updates.
  DOVirtual::DelayedCall(0.25f, [] { TweenManager::Get().Clear(); });
  DOVirtual::Float(0, 1, 1, [&](float) { ++later; });
  Run(0.5);
  EXPECT_EQ(later, 15) << "the float tween ran until the clear";
  EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

TEST_F(TweenTest, PausePlayRestartAndGoto) {
  // Without auto-kill the tween survives its end; Restart and Goto below need it alive.
  TweenPtr t = DOAnchorPosX(rt, 100.f, 1.f)->SetEase(Ease::Linear)->SetAutoKill(false);
  Run(0.25);
  t->Pause();
  // Time spent paused does not count: after Play, 0.75 s is exactly what is left.
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 25.f);
  EXPECT_FALSE(t->IsPlaying());
  t->Play();
  Run(0.75);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100.f);
  EXPECT_TRUE(t->IsActive()) << "auto-kill off keeps it";
  EXPECT_TRUE(t->IsComplete());

  // Restart writes the start value at once, without waiting for a frame, and sets the tween
  // playing again.
  t->Restart();
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0.f);
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 50.f);

  // Goto also writes at once, but leaves the tween paused at the given time.
  t->Goto(0.75f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 75.f);
  EXPECT_FALSE(t->IsPlaying());
}

TEST_F(TweenTest, DOKillFindsEveryTweenOnATarget) {
  SceneObject* other = SceneObject::Create("Other");
  int completions = 0;
  DOAnchorPosX(rt, 100.f, 1.f)->OnComplete([&] { ++completions; });
  DOScale(rt, 2.f, 1.f)->OnComplete([&] { ++completions; });
  TweenPtr untouched = DOScale(other->rectTransform(), 2.f, 1.f);
  Run(0.25);
  // Pausing separates the two queries that follow: a paused tween still counts as tweening, unless
  // the second argument asks only for playing ones.
  TweenManager::Get().Pause(rt);
  EXPECT_TRUE(DOTween::IsTweening(rt));
  EXPECT_FALSE(DOTween::IsTweening(rt, true));
  // Returns the number of tweens killed. Passing true completes them first, so both OnComplete
  // callbacks run and the scale lands on 2.
  EXPECT_EQ(DOKill(rt, true), 2) << "paused tweens are killed too";
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(rt->localScale, Vector3(2, 2, 2));
  EXPECT_FALSE(DOTween::IsTweening(rt));
  EXPECT_EQ(DOKill(rt), 0);
  EXPECT_TRUE(untouched->IsActive());
}

TEST_F(TweenTest, RelativeAndFrom) {
  rt->anchoredPosition = {10, 0};
  // With SetRelative the 50 is a distance: 10 + 50 = 60.
  DOAnchorPosX(rt, 50.f, 0.5f)->SetRelative();
  Run(0.5);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 60.f);

  rt->localScale = {1, 1, 1};
  // From swaps the roles: the given 0 becomes the start and the current scale of 1 the end.
  DOScale(rt, 0.f, 0.5f)->From()->SetEase(Ease::Linear);
  EXPECT_EQ(rt->localScale, Vector3(0, 0, 0)) << "From jumps to the given value at once";
  Run(0.25);
  EXPECT_FLOAT_EQ(rt->localScale.x, 0.5f);
  Run(0.25);
  EXPECT_EQ(rt->localScale, Vector3(1, 1, 1));
}

TEST_F(TweenTest, VirtualFloatAndDelayedCall) {
  std::vector<float> seen;
  DOVirtual::Float(10.f, 20.f, 0.5f, [&](float v) { seen.push_back(v); })->SetEase(Ease::Linear);
  float firedAt = -1;
  DOVirtual::DelayedCall(0.3f, [&] { firedAt = Time::time; });
  Run(0.5, 0.1);
  // One call for each of the five frames and none on creation, so seen[1] belongs to 0.2 s: 10 +
  // 10 * 0.4 = 14.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_NEAR(seen[1], 14.f, 1e-4f);
  EXPECT_FLOAT_EQ(seen.back(), 20.f);
  EXPECT_NEAR(firedAt, 0.3f, 1e-4f) << "fires on the first frame at or after its delay";
}

TEST_F(TweenTest, BadInputLogsAndReturnsADeadTween) {
  LogCapture log;
  // Even for a null target the result is a usable handle, so chained setters need no check by the
  // caller.
  TweenPtr t = DOAnchorPos(nullptr, {1, 1}, 1.f)->SetEase(Ease::OutBack)->OnComplete([] {});
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(log.Contains("DOAnchorPos", LogLevel::Error));
  DOAnchorPosX(rt, 100.f, -1.f);
  EXPECT_TRUE(log.Contains("duration", LogLevel::Warning));
  // With a duration of zero, one short frame is enough to reach the end value.
  engine.Step(0.01);
  EXPECT_EQ(rt->anchoredPosition.x, 100.f) << "a negative duration counts as zero";
}

}  // namespace
}  // namespace tavlo
