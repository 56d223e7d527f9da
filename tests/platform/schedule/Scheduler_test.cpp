// Named delayed calls and routines under fixed frame steps.
#include "platform/core/Scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/schedule/Engine.h"

namespace tavlo {
namespace {

// Checks in which frame, and in what order within a frame, delayed calls and coroutines run. Tests
// create a Host on a scene object, start calls or routines on it, and then move time forward only
// through engine.Step, so results are exact frame numbers and do not depend on the machine's
// speed. What happened comes back through the frame-stamped entries in the host's log or through
// local variables of the test. Time and Scheduler are reached statically, so a change such as a
// time scale of 0 affects every host in the test.
class Host : public Behaviour {
 public:
  std::vector<std::string> log;
  // The stamp is the frame in which the note was made: "begin" noted before the first step becomes
  // "begin@0".
  void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount)); }
  // Marks a fixed point in each frame, so a routine's notes can be seen to fall before or after
  // it.
  void LateUpdate() override { log.push_back("late@" + std::to_string(Time::frameCount)); }
};

class ScheduleTest : public ::testing::Test {
 protected:
  Host* MakeHost(const std::string& name = "host") { return SceneObject::Create(name)->AddComponent<Host>(); }
  // Steps until `pred` holds; returns the frame it held on, or -1.
  template <class Pred>
  int StepUntil(double dt, Pred pred, int maxFrames = 1000) {
    // The predicate is checked only after a step, so a condition that already holds still costs
    // one frame. The limit turns a wait that never ends into a failed comparison with -1.
    for (int i = 0; i < maxFrames; ++i) {
      engine.Step(dt);
      if (pred()) return Time::frameCount;
    }
    return -1;
  }
  // GoogleTest builds a new fixture, and so a new engine, for each test. Locals of a test body are
  // destroyed before it, so callbacks that refer to them must not run while the engine is torn
  // down.
  Engine engine;
};

struct WaitCase {
  double step;
  int expectedFrame;  // first frame whose time is at or after 0.5 s
};

class WaitTiming : public ScheduleTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, HalfSecondWaitResumesOnTheFirstFrameAtOrAfterIt) {
  const WaitCase& c = GetParam();
  Host* host = MakeHost();
  bool resumed = false;
  // The flag is passed as a parameter, not captured. Parameters are copied into the coroutine's
  // frame, while captures stay in the lambda object, a temporary that is gone when the routine
  // resumes.
  host->StartCoroutine([](bool* flag) -> Routine {
    co_await WaitForSeconds(0.5f);
    *flag = true;
  }(&resumed));
  EXPECT_EQ(StepUntil(c.step, [&] { return resumed; }), c.expectedFrame);
  // The tolerance covers rounding: thirty steps of 1/60 s need not add up to exactly 0.5 in a
  // double.
  EXPECT_GE(Time::timeAsDouble + 1e-9, 0.5);
}

TEST_P(WaitTiming, HalfSecondInvokeFiresOnTheFirstFrameAtOrAfterIt) {
  const WaitCase& c = GetParam();
  Host* host = MakeHost();
  bool fired = false;
  host->Invoke("Fire", 0.5f, [&] { fired = true; });
  EXPECT_TRUE(host->IsInvoking("Fire"));
  EXPECT_EQ(StepUntil(c.step, [&] { return fired; }), c.expectedFrame);
  EXPECT_FALSE(host->IsInvoking("Fire"));
}

INSTANTIATE_TEST_SUITE_P(Steps, WaitTiming,
                         ::testing::Values(WaitCase{0.1, 5}, WaitCase{0.2, 3}, WaitCase{0.3, 2},
                                           WaitCase{1.0 / 60.0, 30}, WaitCase{0.5, 1}, WaitCase{0.7, 1}),
                         [](const ::testing::TestParamInfo<WaitCase>& tested) {
                           // Test names must be unique and may not hold a decimal point, so the
                           // step is given in whole milliseconds: 1/60 s becomes "step17ms".
                           return "step" +
                                  std::to_string(static_cast<int>(std::lround(tested.param.step * 1000))) +
                                  "ms";
                         });

TEST_F(ScheduleTest, InvokeRepeatingKeepsItsRateWithoutDrift) {
  Host* host = MakeHost();
  std::vector<int> frames;
  // The first delay is 0.2 s and the period 0.3 s. Twelve steps end at 1.2 s, before the next call
  // would be due at 1.4 s.
  host->InvokeRepeating("Tick", 0.2f, 0.3f, [&] { frames.push_back(Time::frameCount); });
  for (int i = 0; i < 12; ++i) engine.Step(0.1);
  // Due at 0.2, 0.5, 0.8, 1.1 s.
  EXPECT_EQ(frames, (std::vector<int>{2, 5, 8, 11}));
  host->CancelInvoke("Tick");
  // This step passes 1.4 s, so a call that had survived the cancel would add a fifth entry.
  engine.Step(0.5);
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_FALSE(host->IsInvoking());
}

TEST_F(ScheduleTest, InvokeUsesScaledTimeAndEndsWithItsObject) {
  Host* host = MakeHost();
  int fired = 0;
  host->Invoke("A", 0.1f, [&] { ++fired; });
  // With a scale of 0 the full second below adds no scaled time, so the call due after 0.1 s stays
  // pending.
  Time::timeScale = 0;
  engine.Step(1.0);
  EXPECT_EQ(fired, 0);
  Time::timeScale = 1;
  Host* doomed = MakeHost("doomed");
  // Adds 100 so that the final count tells the calls apart: 1 means only A ran, 101 that B ran as
  // well.
  doomed->Invoke("B", 0.2f, [&] { fired += 100; });
  Destroy(doomed->gameObject);
  engine.Step(0.1);
  engine.Step(0.5);
  EXPECT_EQ(fired, 1);
}

TEST_F(ScheduleTest, CancelInvokeFromInsideACallIsSafe) {
  Host* host = MakeHost();
  std::vector<std::string> calls;
  // A and B fall due in the same step, so A cancels a call that is already due and adds a new one
  // while the due calls are being run.
  host->Invoke("A", 0.1f, [&] {
    calls.push_back("A");
    host->CancelInvoke("B");
    host->Invoke("C", 0.f, [&] { calls.push_back("C"); });
  });
  host->Invoke("B", 0.1f, [&] { calls.push_back("B"); });
  engine.Step(0.1);
  // Gives C a second step; the test fixes its order after A, not the frame it runs in.
  engine.Step(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));
}

TEST_F(ScheduleTest, NextFrameEndOfFrameAndWaitUntilResumeAtTheirPoints) {
  Host* host = MakeHost();
  bool gate = false;
  host->StartCoroutine([](Host* h, bool* open) -> Routine {
    // Runs inside StartCoroutine, which carries the body to its first co_await before returning.
    h->Note("begin");
    co_await NextFrame();
    h->Note("next");
    co_await EndOfFrame();
    h->Note("eof");
    co_await WaitUntil([open] { return *open; });
    h->Note("gate");
  }(host, &gate));
  engine.Step(0.1);
  engine.Step(0.1);
  engine.Step(0.1);
  // Opened between frames 3 and 4, so the wait ends in frame 4, ahead of that frame's LateUpdate.
  gate = true;
  engine.Step(0.1);
  // Started before the first frame, so "next frame" is frame 1.
  std::vector<std::string> expected{"begin@0", "next@1", "late@1", "eof@1",
                                    "late@2",  "late@3", "gate@4", "late@4"};
  EXPECT_EQ(host->log, expected);
}

TEST_F(ScheduleTest, NamedWaitKeepsAPredicateThatOwnsItsCaptures) {
  Host* host = MakeHost();
  auto gate = std::make_shared<int>(0);
  int seen = 0;
  host->StartCoroutine([](std::shared_ptr<int> g, int* out) -> Routine {
    // The awaiter is a named local here, not a temporary of the co_await expression, so it lives
    // in the coroutine's frame until the routine ends.
    WaitUntil opened([g] { return *g > 0; });
    co_await opened;
    *out = *g;
  }(gate, &seen));
  engine.Step(0.1);
  *gate = 7;
  engine.Step(0.1);
  EXPECT_EQ(seen, 7);
  // The parameter and the predicate's capture each added an owner. When the finished routine's
  // frame is gone, only the test's own pointer is left.
  EXPECT_EQ(gate.use_count(), 1) << "the routine let go of its copy, once";
}

TEST_F(ScheduleTest, RealtimeWaitRunsWhileScaledTimeIsPaused) {
  Host* host = MakeHost();
  std::vector<std::string> done;
  host->StartCoroutine([](std::vector<std::string>* d) -> Routine {
    co_await WaitForSecondsRealtime(0.3f);
    d->push_back("real");
  }(&done));
  host->StartCoroutine([](std::vector<std::string>* d) -> Routine {
    co_await WaitForSeconds(0.3f);
    d->push_back("scaled");
  }(&done));
  Time::timeScale = 0;
  // Five steps give 0.5 s of unscaled time, enough for the 0.3 s wait, while scaled time does not
  // move.
  for (int i = 0; i < 5; ++i) engine.Step(0.1);
  EXPECT_EQ(done, (std::vector<std::string>{"real"}));
}

TEST_F(ScheduleTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
  Host* a = MakeHost("a");
  Host* b = MakeHost("b");
  int ticksA = 0, ticksB = 0;
  // Has no end of its own, so it stops only when the scheduler drops it.
  auto loop = [](int* counter) -> Routine {
    for (;;) {
      ++*counter;
      co_await NextFrame();
    }
  };
  a->StartCoroutine(loop(&ticksA));
  b->StartCoroutine(loop(&ticksB));
  engine.Step(0.1);
  a->gameObject->SetActive(false);
  Destroy(b->gameObject);
  engine.Step(0.1);
  // Taken a full step after the stop, so the checks below ask only that no tick comes later than
  // this.
  int frozenA = ticksA, frozenB = ticksB;
  a->gameObject->SetActive(true);
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(ticksA, frozenA) << "reactivation does not bring a stopped routine back";
  EXPECT_EQ(ticksB, frozenB);
  EXPECT_EQ(Scheduler::Get().routineCount(), 0u);
}

TEST_F(ScheduleTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
  LogCapture log;
  Host* host = MakeHost();
  host->gameObject->SetActive(false);
  bool ran = false;
  // The lambda is called before StartCoroutine gets its result, so an untouched flag also shows
  // that creating a Routine does not run its body.
  RoutineHandle h = host->StartCoroutine([](bool* r) -> Routine {
    *r = true;
    // Makes the lambda a coroutine; without it the body would be an ordinary function that returns
    // no Routine.
    co_return;
  }(&ran));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(h);
  EXPECT_TRUE(log.Contains("inactive", LogLevel::Warning));
}

TEST_F(ScheduleTest, AwaitedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
  Host* host = MakeHost();
  auto inner = [](Host* h) -> Routine {
    h->Note("inner-start");
    co_await WaitForSeconds(0.2f);
    h->Note("inner-end");
  };
  // This lambda does have a capture, which the coroutine reads through the lambda object, so it is
  // kept in a local that outlives the routine.
  auto outer = [inner](Host* h) -> Routine {
    h->Note("outer-start");
    // Adds no frame on either side: inner starts in frame 0 with outer, and outer goes on in frame
    // 2, where inner ends.
    co_await inner(h);
    h->Note("outer-end");
  };
  RoutineHandle handle = host->StartCoroutine(outer(host));
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  std::vector<std::string> notes;
  for (auto& s : host->log)
    if (s.rfind("late", 0) != 0) notes.push_back(s);
  EXPECT_EQ(notes,
            (std::vector<std::string>{"outer-start@0", "inner-start@0", "inner-end@2", "outer-end@2"}));
  EXPECT_FALSE(handle.running());
}

TEST_F(ScheduleTest, StopCoroutineEndsOneRoutineAndItsAwaitedChild) {
  Host* host = MakeHost();
  int progress = 0;
  // The amounts identify who finished: 10 is the kept child alone, 20 would mean the awaited child
  // lived on, and 120 that the parent finished too.
  auto child = [](int* p) -> Routine {
    co_await WaitForSeconds(0.2f);
    *p += 10;
  };
  auto parent = [child](int* p) -> Routine {
    co_await child(p);
    *p += 100;
  };
  RoutineHandle stopped = host->StartCoroutine(parent(&progress));
  RoutineHandle kept = host->StartCoroutine(child(&progress));
  engine.Step(0.1);
  host->StopCoroutine(stopped);
  EXPECT_FALSE(stopped.running());
  EXPECT_TRUE(kept.running());
  engine.Step(0.1);
  // Reaches 0.3 s, past the 0.2 s at which both children were due.
  engine.Step(0.1);
  EXPECT_EQ(progress, 10);
}

TEST_F(ScheduleTest, RoutineMayStopItselfAndDeactivateItsObject) {
  Host* host = MakeHost();
  int after = 0;
  host->StartCoroutine([](Host* h, int* a) -> Routine {
    co_await NextFrame();
    // Stops the routine while its own body is running. The body still goes on to the next
    // co_await, and is not resumed from there.
    h->gameObject->SetActive(false);
    co_await NextFrame();
    ++*a;
  }(host, &after));
  for (int i = 0; i < 4; ++i) engine.Step(0.1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Scheduler::Get().routineCount(), 0u);
}

}  // namespace
}  // namespace tavlo
