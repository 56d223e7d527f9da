// The ambient decorations on the headless engine's stepped clock: a cloud's drift and wrap, the flocks'
// release times, a scrolling texture's offset, a twinkling light's round, and their layout entries.
#include "uikit/AmbientDecorations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "support/LayoutEntry.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {
namespace {

// Dyadic frames keep the summed time exact, so moments on a step boundary are exact too.
constexpr double kFrame = 1.0 / 64;

// A 1000-unit-wide sky with one 200-unit cloud in it at y 50: it is out of sight 600 units either side.
struct Sky {
  // Declared first because members are initialised in order: the engine exists before the scene
  // objects below are created, and it is destroyed last.
  HeadlessEngine h{kFrame};
  SceneObject* sky = SceneObject::Create("Sky");
  SceneObject* cloud = SceneObject::Create("Cloud", sky);
  DynamicCloud* drift = nullptr;
  // The sky reaches 500 units from its centre and the cloud 100 from its own, so at 500 + 100 =
  // 600 the cloud has just left the view. It begins at x 30, well inside, so a test can tell that
  // the first frame moved it.
  explicit Sky(float percent) {
    sky->rectTransform()->sizeDelta = {1000, 400};
    cloud->rectTransform()->sizeDelta = {200, 100};
    cloud->rectTransform()->SetLocalPosition({30, 50, 0});
    cloud->AddComponent<Image>();
    drift = cloud->AddComponent<DynamicCloud>();
    drift->cloudSpeedPercent = percent;
  }
  Vector3 at() const { return cloud->rectTransform()->localPosition(); }
  float alpha() const { return cloud->GetComponent<Image>()->color.a; }
};

TEST(DynamicCloud, AStillCloudNeverMovesNorWrapsAndStillFadesIn) {
  Sky s(0);
  s.h.Step();
  EXPECT_EQ(s.at().x, 600) << "parked out of sight on the right, as a leftward cloud starts";
  s.h.RunFor(1.5);
  EXPECT_NEAR(s.alpha(), 1, 1e-4f);
  // Ten minutes in one-second runs, compared exactly: with a speed of zero not even a rounding
  // error may add up.
  for (int i = 0; i < 600; ++i) {
    s.h.RunFor(1);
    ASSERT_EQ(s.at().x, 600) << "after " << Time::time << " s";
  }
  EXPECT_EQ(s.drift->cloudSpeed.x, 0);
}

TEST(DynamicCloud, EntersFromOutsideTheSideItComesFromAndWrapsBackThere) {
  struct Case {
    float percent;
    float start;  // where the first frame puts it
    float sign;   // the direction of travel
  } const cases[] = {{0.1f, -600, 1}, {-0.1f, 600, -1}, {0.25f, -600, 1}};
  // Each case gets a fresh engine and sky, then checks in turn the entry side, the hold during the
  // fade, the speed, and one wrap.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    Sky s(c.percent);
    s.h.Step();
    EXPECT_EQ(s.drift->width, 1000);
    EXPECT_FLOAT_EQ(s.drift->cloudSpeed.x, 1000 * c.percent);
    EXPECT_FLOAT_EQ(s.at().x, c.start);
    EXPECT_EQ(s.at().y, 50) << "only x changes";
    EXPECT_LT(s.alpha(), 0.1f) << "it starts transparent and fades in";
    // It holds still while it fades in, for one second.
    s.h.RunFor(1 - kFrame);
    // The first step and this run make 64 frames, exactly one second, so the cloud has not yet
    // left its start.
    EXPECT_FLOAT_EQ(s.at().x, c.start);
    EXPECT_NEAR(s.alpha(), 1, 0.05f);
    s.h.RunFor(2);
    // At 0.1 the cloud makes 100 units a second, so two seconds take it from -600 to -400. The
    // tolerance is just over one frame's travel, here about 1.6 units, for a start that falls a
    // frame early or late.
    EXPECT_NEAR(s.at().x, c.start + c.sign * 2 * 1000 * std::fabs(c.percent),
                1000 * std::fabs(c.percent) * kFrame * 1.01f);
    // One crossing is 1200 units; watch it leave the far side and come back in on its own side.
    int wraps = 0;
    float last = s.at().x;
    // At 0.25 a crossing takes 4.8 s and the loop runs 7.2 s. Two seconds are already travelled,
    // so the wrap comes after about 2.8 s and a second one could not come before 7.6 s; hence
    // exactly one is expected.
    const double crossing = 1200 / (1000 * std::fabs(c.percent));
    for (double t = 0; t < crossing * 1.5; t += kFrame) {
      s.h.Step();
      const float x = s.at().x;
      // The position may overshoot the edge by at most the travel of the frame that crosses it.
      ASSERT_LE(std::fabs(x), 600 + 1000 * std::fabs(c.percent) * kFrame) << "never far out of sight";
      // A move against the direction of travel can only be the jump back: for a rightward cloud,
      // from about 600 to -600 gives a negative difference.
      if ((x - last) * c.sign < 0) {
        ++wraps;
        EXPECT_FLOAT_EQ(x, c.start) << "back to its entry side";
      }
      EXPECT_EQ(s.at().y, 50);
      last = x;
    }
    EXPECT_EQ(wraps, 1);
  }
}

TEST(DynamicCloud, AWiderCloudWrapsFurtherOut) {
  Sky s(-0.5f);
  s.h.Step();
  // Widened only after the first step has placed the cloud at 600, so the test passes only if the
  // edge is worked out again from the current size and not kept from the start.
  s.cloud->rectTransform()->sizeDelta = {400, 100};  // W is now 700: it wraps from -700 to +700
  float lowest = s.at().x;
  bool wrapped = false;
  // Five seconds are enough: one for the fade, then 1300 units at 500 a second take 2.6.
  for (int i = 0; i < 64 * 5 && !wrapped; ++i) {
    const float before = s.at().x;
    s.h.Step();
    // The cloud travels left, so a larger x means it has wrapped.
    if (s.at().x > before) {
      wrapped = true;
      EXPECT_FLOAT_EQ(s.at().x, 700);
    }
    lowest = std::min(lowest, s.at().x);
  }
  EXPECT_TRUE(wrapped);
  // It wraps on the frame it passes -700, so the furthest it is seen is within a frame's travel of it.
  EXPECT_GT(lowest, -700);
  // A frame moves it 7.8125 units. From 600, 166 whole steps reach -696.875, and the next would
  // pass -700 but already shows +700.
  EXPECT_LT(lowest, -700 + 500 * kFrame + 1e-3f);
}

// Two flocks that play only when the controller sets them off.
struct Flocks {
  HeadlessEngine h{kFrame};
  SceneObject* root = SceneObject::Create("Birds");
  std::vector<ParticleSystem*> flocks;
  DynamicBirdController* birds = nullptr;
  explicit Flocks(int count) {
    // The controller joins before any flock exists; its list is filled by hand below, before the
    // first step.
    birds = root->AddComponent<DynamicBirdController>();
    for (int i = 0; i < count; ++i) {
      auto* ps = SceneObject::Create("Flock" + std::to_string(i), root)->AddComponent<ParticleSystem>();
      ps->playOnAwake = false;
      ps->loop = false;
      // Five seconds without looping is far below the shortest gap of 29.7 s, so a flock's
      // emission is over long before the next release.
      ps->duration = 5;
      ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);  // it woke up playing
      flocks.push_back(ps);
      birds->crowd.push_back(ps);
    }
  }
};

// The range is the interval of 33 s give or take its weight of 0.1: 33 - 3.3 = 29.7 and 33 + 3.3 =
// 36.3. A change of nextPlayTime is how the test notices a release.
TEST(DynamicBirdController, WithTheDefaultsAFlockFliesAtOnceAndThenEvery29_7To36_3Seconds) {
  Flocks f(3);
  EXPECT_EQ(f.birds->playInterval, 33);
  EXPECT_FLOAT_EQ(f.birds->randomIntervalBiasWeight, 0.1f);
  EXPECT_EQ(f.birds->nextPlayTime, 0) << "due when created";
  f.h.Step();
  int playing = 0;
  for (ParticleSystem* ps : f.flocks) playing += ps->isPlaying();
  EXPECT_EQ(playing, 1) << "the first flock flies on the first frame";

  std::vector<double> gaps;
  std::set<int> chosen;
  double lastRelease = Time::timeAsDouble;
  float due = f.birds->nextPlayTime;
  ASSERT_GE(due - Time::time, 29.7f - 1e-3f);
  ASSERT_LE(due - Time::time, 36.3f + 1e-3f);
  // Sixty gaps of about 33 s are some 1980 simulated seconds, or roughly 127,000 frames.
  while (gaps.size() < 60) {
    f.h.Step();
    // An unchanged due time means no release in this frame, so a playing flock must not be back at
    // time 0.
    if (f.birds->nextPlayTime == due) {
      for (ParticleSystem* ps : f.flocks) {
        if (ps->isPlaying()) {
          ASSERT_GT(ps->time(), 0) << "a flock restarts only when released";
        }
      }
      continue;
    }
    // Released on the first frame at its due time, and the next due is 29.7 to 36.3 s away.
    EXPECT_GE(Time::time + 1e-4, due);
    // A release waits for a frame, so it can come late, but by less than one frame.
    EXPECT_LT(Time::time, due + kFrame + 1e-4);
    const float next = f.birds->nextPlayTime - Time::time;
    EXPECT_GE(next, 29.7f - 1e-3f);
    EXPECT_LE(next, 36.3f + 1e-3f);
    gaps.push_back(Time::timeAsDouble - lastRelease);
    lastRelease = Time::timeAsDouble;
    // An earlier flock might still be playing, so only one whose own time is at most a frame old
    // counts as the one just released.
    for (size_t i = 0; i < f.flocks.size(); ++i)
      if (f.flocks[i]->isPlaying() && f.flocks[i]->time() <= kFrame + 1e-6f)
        chosen.insert(static_cast<int>(i));
    due = f.birds->nextPlayTime;
  }
  for (double gap : gaps) {
    EXPECT_GE(gap, 29.7 - 1e-3);
    // The next due time counts from the actual release, so a gap is never shorter than the
    // interval drawn, but can be up to one frame longer.
    EXPECT_LE(gap, 36.3 + kFrame + 1e-3);
  }
  // The gaps spread over the range rather than repeating one length.
  EXPECT_LT(*std::min_element(gaps.begin(), gaps.end()), 31);
  // If the gaps are spread evenly over the 6.6 s range, the chance that none of the 60 falls in
  // the last 1.3 s is about two in a million.
  EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()), 35);
  EXPECT_EQ(chosen.size(), 3u) << "every flock gets its turn over 60 releases";
}

TEST(DynamicBirdController, WithoutFlocksNothingIsReleasedAndNothingBreaks) {
  // The due time of 0 has long passed, yet with an empty list it must stay as it is, even after
  // three default intervals.
  Flocks f(0);
  f.h.RunFor(100);
  EXPECT_EQ(f.birds->nextPlayTime, 0);
}

struct Scroller {
  HeadlessEngine h{kFrame};
  SceneObject* element = SceneObject::Create("Stream");
  // The image is added before the scroller, whose offset the tests read from it.
  Image* image = element->AddComponent<Image>();
  ScrollImage* scroll = element->AddComponent<ScrollImage>();
};

// Only the fraction of a turn is kept, and it is never negative: 0.25 × 5 = 1.25 gives 0.25, and
// -0.25 × 1 gives 0.75.
TEST(ScrollImage, TheOffsetIsTheTimeSinceStartTimesTheSpeedAndWraps) {
  struct Case {
    float speed;
    bool vertical;
    double seconds;
    Vector2 offset;
  } const cases[] = {
      {0.25f, false, 1, {0.25f, 0}}, {0.25f, false, 3, {0.75f, 0}}, {0.25f, false, 5, {0.25f, 0}},
      {0.5f, true, 1.5, {0, 0.75f}}, {-0.25f, true, 1, {0, 0.75f}}, {0, false, 7, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << (c.vertical ? " vertical " : " across ") << c.seconds);
    Scroller s;
    s.scroll->scrollSpeed = c.speed;
    s.scroll->isVertical = c.vertical;
    s.h.Step();  // the first frame starts the clock
    s.h.RunFor(c.seconds);
    EXPECT_NEAR(s.image->mainTextureOffset.x, c.offset.x, 1e-4f);
    EXPECT_NEAR(s.image->mainTextureOffset.y, c.offset.y, 1e-4f);
  }
}

TEST(ScrollImage, StaysSmoothAfterHoursOfScrolling) {
  Scroller s;
  s.scroll->scrollSpeed = 0.1f;
  s.h.Step();
  // That is 3600 full turns, so the offset is back near 0 and the next quarter second adds 0.025
  // with no wrap in between. A float near 3600 has steps of about 0.00024, so an offset summed up
  // that way would miss the tolerance.
  s.h.Step(36000);  // ten hours in one frame
  const float before = s.image->mainTextureOffset.x;
  s.h.Step(0.25);
  EXPECT_NEAR(s.image->mainTextureOffset.x - before, 0.025f, 1e-4f);
}

struct Light {
  HeadlessEngine h{kFrame};
  SceneObject* element = SceneObject::Create("Light");
  Image* image = element->AddComponent<Image>();
  TwinkleLight* light = element->AddComponent<TwinkleLight>();
  Light() {
    // Starts clear, because the tests expect an alpha of 0 during the delay as well.
    image->color.a = 0;
    light->startDelay = 0.5f;
    light->darkDuration = 1;
    light->lightDuration = 2;
    light->fadeDuration = 0.5f;
    light->targetAlpha = 0.8f;
  }
  // Runs to `t` seconds after the first frame.
  void RunTo(double t) {
    while (Time::timeAsDouble + 1e-9 < first + t) h.Step();
  }
  // Set by each test once the light has started. RunTo only steps forward, so the moments given to
  // it must ascend.
  double first = 0;
};

TEST(TwinkleLight, WaitsItsDelayThenLoopsDarkBrightenLitDim) {
  Light l;
  l.h.Step();
  l.first = Time::timeAsDouble;
  // Dark 1, lit 2 and two fades of 0.5 make 4; the start delay is not part of the round.
  EXPECT_EQ(l.light->CycleSeconds(), 4);
  // The round starts at 0.5: dark to 1.5, brightens to 2.0, lit to 4.0, dims to 4.5, dark to 5.5 ...
  constexpr float kFading = -1;  // somewhere between dark and lit
  struct Moment {
    double t;
    float alpha;
  } const moments[] = {{0.25, 0},       {1.4, 0},   {1.75, kFading}, {2.0, 0.8f},     {3.9, 0.8f},
                       {4.25, kFading}, {4.5, 0},   {5.4, 0},        {5.75, kFading}, {6.0, 0.8f},
                       {8.25, kFading}, {401.4, 0}, {402.0, 0.8f},   {404.5, 0}};
  // The late moments show that the rounds do not drift: 401.4 less the delay is 400.9, which is
  // 0.9 into a round and still dark, while 402.0 is 1.5 into it and just fully lit.
  for (const Moment& m : moments) {
    l.RunTo(m.t);
    if (m.alpha == kFading) {
      // The bounds are wide on purpose, so the test fixes no particular fade curve.
      EXPECT_GT(l.image->color.a, 0.05f) << "at " << m.t << " s";
      EXPECT_LT(l.image->color.a, 0.75f) << "at " << m.t << " s";
    } else {
      EXPECT_NEAR(l.image->color.a, m.alpha, 1e-3f) << "at " << m.t << " s";
    }
  }
}

TEST(TwinkleLight, ShownAgainItStartsOverFromItsDelay) {
  Light l;
  l.h.Step();
  l.first = Time::timeAsDouble;
  l.RunTo(3);
  EXPECT_NEAR(l.image->color.a, 0.8f, 0.02f);
  l.element->SetActive(false);
  l.RunTo(10);
  // Cleared by hand, so that any light seen at 1.4 comes from the new run. On the old clock that
  // moment would be 11.4, which is 2.9 into a round and lit.
  l.image->color.a = 0;
  l.element->SetActive(true);
  l.first = Time::timeAsDouble;
  l.RunTo(1.4);
  EXPECT_NEAR(l.image->color.a, 0, 0.02f);
  l.RunTo(2.0);
  EXPECT_NEAR(l.image->color.a, 0.8f, 0.02f);
}

SceneObject* Read(const std::string& entry, LayoutContext& context) {
  // Runs again for every case in the table, so registering the same readers repeatedly has to
  // work.
  RegisterAmbientDecorationLayoutComponents();
  SceneObject* element = SceneObject::Create("Element");
  element->AddComponent<Image>();
  return testing::ReadLayoutEntry(element, entry, context);
}

TEST(AmbientDecorationLayout, EntriesLandInTheFieldsAndBadOnesFallBackWithAFault) {
  struct Case {
    const char* entry;
    int faults;
    std::function<void(SceneObject*)> check;
  };
  const Case cases[] = {
      {R"({"type": "DynamicCloud", "cloudSpeedPercent": -0.02})", 0,
       [](SceneObject* e) { EXPECT_FLOAT_EQ(e->GetComponent<DynamicCloud>()->cloudSpeedPercent, -0.02f); }},
      {R"({"type": "DynamicBirdController", "playInterval": 20, "randomIntervalBiasWeight": 0.2})", 0,
       [](SceneObject* e) {
         auto* b = e->GetComponent<DynamicBirdController>();
         EXPECT_EQ(b->playInterval, 20);
         EXPECT_FLOAT_EQ(b->randomIntervalBiasWeight, 0.2f);
       }},
      {R"({"type": "DynamicBirdController", "playInterval": 0, "randomIntervalBiasWeight": 1.5})", 2,
       [](SceneObject* e) {
         auto* b = e->GetComponent<DynamicBirdController>();
         // Both fields are out of range; each counts as one fault and leaves its own default in
         // place.
         EXPECT_EQ(b->playInterval, 33);
         EXPECT_FLOAT_EQ(b->randomIntervalBiasWeight, 0.1f);
       }},
      {R"({"type": "ScrollImage", "scrollSpeed": 0.05, "isVertical": true})", 0,
       [](SceneObject* e) {
         auto* s = e->GetComponent<ScrollImage>();
         EXPECT_FLOAT_EQ(s->scrollSpeed, 0.05f);
         EXPECT_TRUE(s->isVertical);
       }},
      {R"({"type": "ScrollImage", "scrollSpeed": "fast"})", 1,
       [](SceneObject* e) { EXPECT_EQ(e->GetComponent<ScrollImage>()->scrollSpeed, 0); }},
      {R"({"type": "TwinkleLight", "startDelay": 1, "darkDuration": 2, "lightDuration": 3,
           "fadeDuration": 0.5, "targetAlpha": 0.6})",
       0,
       [](SceneObject* e) {
         auto* t = e->GetComponent<TwinkleLight>();
         EXPECT_EQ(t->startDelay, 1);
         EXPECT_EQ(t->darkDuration, 2);
         EXPECT_EQ(t->lightDuration, 3);
         EXPECT_EQ(t->fadeDuration, 0.5f);
         EXPECT_FLOAT_EQ(t->targetAlpha, 0.6f);
       }},
      {R"({"type": "TwinkleLight", "darkDuration": -2, "targetAlpha": 3})", 2,
       [](SceneObject* e) {
         auto* t = e->GetComponent<TwinkleLight>();
         EXPECT_EQ(t->darkDuration, 0);
         // The entry does not name this field, and a missing field adds no fault: the two counted
         // are the bad values.
         EXPECT_EQ(t->fadeDuration, 1) << "the default";
         EXPECT_EQ(t->targetAlpha, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    HeadlessEngine h;
    // A new context for each case starts the fault count afresh, so faults from one entry cannot
    // leak into the next.
    LayoutContext context{"UI/Test", "Element"};
    SceneObject* element = Read(c.entry, context);
    EXPECT_EQ(context.faults, c.faults);
    c.check(element);
  }
}

}  // namespace
}  // namespace tavlo
