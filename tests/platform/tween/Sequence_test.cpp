// Drives sequences through the frame loop: placement on the timeline, callbacks, loops, Kill(true),
// ownership of nested tweens and nested targets that go away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/core/Log.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

namespace tavlo {
namespace {

// Builds sequences out of linear moves, steps the engine and compares positions with values worked
// out by hand. Since the moves are linear and mostly start from 0, a position is simply the
// fraction of the tween's own slot that has passed, times its end value. Run steps in 1/64 s, so
// times such as 0.25 or 0.625 fall exactly on a frame. Callbacks capture test locals by reference,
// so those locals have to outlive the frames in which the sequence can still fire.
class SequenceTest : public testing::TweenFixture {
 protected:
  RectTransform* Make(const char* name) { return SceneObject::Create(name)->rectTransform(); }
  static TweenPtr MoveX(RectTransform* t, float to, float duration) {
    return DOAnchorPosX(t, to, duration)->SetEase(Ease::Linear);
  }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
  RectTransform *a = Make("A"), *b = Make("B"), *c = Make("C"), *d = Make("D");
  double callbackAt = -1, endCallbackAt = -1;
  SequencePtr seq = DOTween::Sequence();
  seq->Append(MoveX(a, 100, 0.5f))          // 0    .. 0.5
      ->Join(MoveX(b, 100, 0.25f))          // 0    .. 0.25
      ->AppendInterval(0.25f)               // gap to 0.75
      ->Append(MoveX(c, 100, 0.5f))         // 0.75 .. 1.25
      ->Insert(0.25f, MoveX(d, 100, 0.5f))  // 0.25 .. 0.75
      ->InsertCallback(0.6f, [&] { callbackAt = Time::timeAsDouble; })
      ->AppendCallback([&] { endCallbackAt = Time::timeAsDouble; });
  // Append extends the end, Join shares the start of the tween appended before it, and Insert
  // takes an absolute time. The inserted tween ends at 0.75, inside the timeline, so the length
  // stays 0.5 + 0.25 + 0.5.
  EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);

  Run(0.25);
  EXPECT_NEAR(a->anchoredPosition.x, 50, 1e-3);
  EXPECT_NEAR(b->anchoredPosition.x, 100, 1e-3);
  EXPECT_NEAR(d->anchoredPosition.x, 0, 1e-3);
  EXPECT_NEAR(c->anchoredPosition.x, 0, 1e-3);
  // Now at 0.5 s: d is (0.5 - 0.25) / 0.5 = half way, and c still waits behind the interval.
  Run(0.25);
  EXPECT_NEAR(a->anchoredPosition.x, 100, 1e-3);
  EXPECT_NEAR(d->anchoredPosition.x, 50, 1e-3);
  EXPECT_NEAR(c->anchoredPosition.x, 0, 1e-3);
  Run(0.5);
  EXPECT_NEAR(d->anchoredPosition.x, 100, 1e-3);
  EXPECT_NEAR(c->anchoredPosition.x, 50, 1e-3);
  // 0.6 s is 38.4 frames of 1/64 s, so the callback runs on frame 39.
  EXPECT_DOUBLE_EQ(callbackAt, 39.0 / 64) << "first frame at or after 0.6 s";
  EXPECT_EQ(endCallbackAt, -1);
  Run(0.25);
  EXPECT_NEAR(c->anchoredPosition.x, 100, 1e-3);
  EXPECT_DOUBLE_EQ(endCallbackAt, 1.25);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, CallbackFiresOnTheFirstFrameAtOrAfterItsTime) {
  struct Case {
    double dt;
    int frame;
  };
  // The frame is 0.5 / dt rounded up: 0.2 gives 2.5, hence frame 3. With dt 1.0 a single step
  // jumps well past the callback's time and it must still fire, once.
  for (const Case& c : {Case{0.1, 5}, Case{0.125, 4}, Case{0.2, 3}, Case{0.3, 2}, Case{1.0, 1}}) {
    int firedOn = 0, fires = 0;
    // The engine is shared by the cases, so frames are counted from here rather than from zero.
    int first = Time::frameCount;
    DOTween::Sequence()
        ->AppendInterval(0.5f)
        ->AppendCallback([&] {
          firedOn = Time::frameCount - first;
          ++fires;
        })
        ->AppendInterval(1.f);
    // Even at the smallest dt, 20 steps cover 2 s, more than the 1.5 s timeline, so each sequence
    // ends before the locals it captured go out of scope.
    for (int i = 0; i < 20; ++i) engine.Step(c.dt);
    EXPECT_EQ(firedOn, c.frame) << "dt " << c.dt;
    EXPECT_EQ(fires, 1) << "dt " << c.dt;
  }
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
  TweenPtr first = MoveX(rt, 100, 0.5f);
  TweenPtr second = DOScale(rt, 2.f, 0.5f);
  SequencePtr seq = DOTween::Sequence()->Append(first)->Append(second);
  EXPECT_TRUE(first->IsSequenced());
  // One frame sets the sequence running, which is the state the refused Append below depends on.
  engine.Step(1.0 / 64);
  EXPECT_EQ(TweenManager::Get().activeCount(), 1) << "only the sequence runs on its own";
  EXPECT_EQ(DOKill(rt), 0) << "nested tweens are controlled through their sequence";

  LogCapture log;
  first->Pause();
  EXPECT_TRUE(log.Contains("sequence", LogLevel::Warning));
  // The refused tween would have taken the scale to 3, so the final scale of 2 confirms that it
  // never played.
  seq->Append(DOScale(rt, 3.f, 0.5f));
  EXPECT_EQ(seq->itemCount(), 2u) << "a running sequence cannot grow";
  Run(1.0);
  EXPECT_NEAR(rt->anchoredPosition.x, 100, 1e-3);
  EXPECT_EQ(rt->localScale, Vector3(2, 2, 2));
}

TEST_F(SequenceTest, LoopsRestartAndYoyoTheWholeTimeline) {
  struct Case {
    LoopType type;
    float at075, at125, at175, atEnd;
    int callbacks;
  };
  // At 1.25 s Restart is 0.25 s into the timeline again, half of the first move, so 50. Yoyo runs
  // backwards from the end and stands at 0.75 s, half of the second move, so 150. The callback
  // sits at the very end: Restart reaches it twice, while the backward pass of Yoyo does not fire
  // it again.
  const Case cases[] = {
      {LoopType::Restart, 150, 50, 150, 200, 2},
      {LoopType::Yoyo, 150, 150, 50, 0, 1},
  };
  for (const Case& c : cases) {
    // Puts back the start value, since the Restart case leaves the object at 200.
    rt->anchoredPosition = {0, 0};
    int callbacks = 0;
    SequencePtr seq = DOTween::Sequence();
    seq->Append(MoveX(rt, 100, 0.5f))->Append(MoveX(rt, 200, 0.5f))->AppendCallback([&] { ++callbacks; });
    seq->SetLoops(2, c.type);
    Run(0.75);
    EXPECT_NEAR(rt->anchoredPosition.x, c.at075, 1e-3) << static_cast<int>(c.type);
    Run(0.5);
    EXPECT_NEAR(rt->anchoredPosition.x, c.at125, 1e-3) << static_cast<int>(c.type);
    Run(0.5);
    EXPECT_NEAR(rt->anchoredPosition.x, c.at175, 1e-3) << static_cast<int>(c.type);
    Run(0.25);
    EXPECT_NEAR(rt->anchoredPosition.x, c.atEnd, 1e-3) << static_cast<int>(c.type);
    EXPECT_EQ(callbacks, c.callbacks) << static_cast<int>(c.type);
    EXPECT_FALSE(seq->IsActive());
  }
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryNestedTweenInOrder) {
  RectTransform *a = Make("A"), *b = Make("B");
  std::vector<std::string> events;
  SequencePtr seq = DOTween::Sequence();
  seq->Append(MoveX(a, 100, 0.5f)->OnComplete([&] { events.push_back("a"); }))
      ->AppendCallback([&] { events.push_back("cb1"); })
      ->Append(MoveX(b, 100, 0.5f)->SetDelay(0.25f)->OnComplete([&] { events.push_back("b"); }))
      ->AppendCallback([&] { events.push_back("cb2"); });
  seq->OnComplete([&] { events.push_back("seq"); })->OnKill([&] { events.push_back("kill"); });
  Run(0.25);
  // Only a has begun at this point. Completing must still take b to its end value, skipping its
  // delay, and fire the callbacks in timeline order before the sequence's own.
  seq->Kill(true);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "cb1", "b", "cb2", "seq", "kill"}));
  EXPECT_NEAR(a->anchoredPosition.x, 100, 1e-3);
  EXPECT_NEAR(b->anchoredPosition.x, 100, 1e-3);
}

TEST_F(SequenceTest, KillWithoutCompleteStopsEverything) {
  RectTransform* b = Make("B");
  bool completed = false;
  SequencePtr seq = DOTween::Sequence();
  // Join makes the sequence 1 s long, so the appended callback lies at 1 s, well after the kill at
  // 0.25 s.
  seq->Append(MoveX(rt, 100, 0.5f))->Join(MoveX(b, 100, 1.f))->AppendCallback([&] { completed = true; });
  Run(0.25);
  seq->Kill();
  Run(1.0);
  EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-3);
  EXPECT_NEAR(b->anchoredPosition.x, 25, 1e-3);
  EXPECT_FALSE(completed);
}

TEST_F(SequenceTest, PrependShiftsTheTimeline) {
  RectTransform* b = Make("B");
  SequencePtr seq = DOTween::Sequence();
  // Each prepend pushes back what is already placed: b ends up at 0.25 to 0.5 and rt at 0.5 to
  // 1.0.
  seq->Append(MoveX(rt, 100, 0.5f))->Prepend(MoveX(b, 100, 0.25f))->PrependInterval(0.25f);
  EXPECT_FLOAT_EQ(seq->Duration(), 1.f);
  Run(0.25);
  EXPECT_NEAR(b->anchoredPosition.x, 0, 1e-3);
  Run(0.125);
  EXPECT_NEAR(b->anchoredPosition.x, 50, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition.x, 0, 1e-3);
  Run(0.375);
  EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-3);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
  RectTransform* b = Make("B");
  SequencePtr inner = DOTween::Sequence()->Append(MoveX(rt, 100, 0.25f))->Append(MoveX(b, 100, 0.25f));
  SequencePtr outer = DOTween::Sequence()->AppendInterval(0.5f)->Append(inner);
  EXPECT_FLOAT_EQ(outer->Duration(), 1.f);
  // 0.625 s outside is 0.125 s inside the inner sequence, half of its first move. At 0.875 s it is
  // 0.375 s inside, half of the second.
  Run(0.625);
  EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-3);
  Run(0.25);
  EXPECT_NEAR(rt->anchoredPosition.x, 100, 1e-3);
  EXPECT_NEAR(b->anchoredPosition.x, 50, 1e-3);
}

TEST_F(SequenceTest, NestedTweenDiesWithItsTargetWhileTheSequenceGoesOn) {
  SceneObject* doomed = SceneObject::Create("Doomed");
  bool completed = false;
  SequencePtr seq = DOTween::Sequence();
  seq->Append(MoveX(doomed->rectTransform(), 100, 0.5f))->Append(MoveX(rt, 100, 0.5f));
  seq->OnComplete([&] { completed = true; });
  Run(0.25);
  Destroy(doomed);
  // At 0.75 s rt is half way through its slot of 0.5 to 1.0: the dead tween keeps its place on the
  // timeline, so later tweens do not move forward.
  Run(0.5);
  EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-3);
  Run(0.25);
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace tavlo
