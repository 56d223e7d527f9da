// ParticleSystem emission and lifetimes, AudioSource play state over time, LineRenderer points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/LineRenderer.h"
#include "platform/ui/ParticleSystem.h"

namespace tavlo {
namespace {

// Steps an engine by fixed amounts and reads back what particle systems, audio sources and a line
// renderer report. Particle counts follow from rate, burst and lifetime, so the tests bound them
// by arithmetic. Audio is checked both through play state over time and through the commands a
// source sends to AudioSource::output. That callback is static and here captures a local vector,
// so a test that sets it must reset it before returning.
TEST(ParticleSystem, EmitsWhilePlayingAndParticlesDieAfterTheirLifetime) {
  Engine engine;
  auto* ps = SceneObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 1;
  ps->rateOverTime = 20;
  ps->startLifetime = {0.4f, 0.5f};
  ps->bursts = {{0.5f, 5, 1, 0.01f}};
  EXPECT_TRUE(ps->isPlaying());  // played on awake
  int peak = 0, maxAfterEnd = 0;
  float maxAgeOverLifetime = 0;
  for (int frame = 1; frame <= 100; ++frame) {  // 2 s at 50 fps
    engine.Step(0.02);
    peak = std::max(peak, ps->particleCount());
    // Emission ends at 1 s and the longest life is 0.5 s, so the last particle is gone by 1.5 s,
    // which is frame 75 at 0.02 s each.
    if (frame > 75) maxAfterEnd = std::max(maxAfterEnd, ps->particleCount());  // past 1.5 s
    for (const Particle& p : ps->particles())
      maxAgeOverLifetime = std::max(maxAgeOverLifetime, p.age / p.lifetime);
    if (frame == 10) {
      EXPECT_NEAR(ps->particleCount(), 4, 1);  // 0.2 s × 20/s
    }
  }
  // At most 0.5 s of emission is alive at once, plus the burst.
  EXPECT_GE(peak, 12);
  // Emission holds between 0.4 × 20 = 8 and 0.5 × 20 = 10 live particles, and the burst adds 5.
  // That gives 13 to 15, and both bounds leave one particle to spare.
  EXPECT_LE(peak, 16);
  EXPECT_LT(maxAgeOverLifetime, 1.f);
  EXPECT_EQ(maxAfterEnd, 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, StopEndsEmissionAndClearRemovesParticles) {
  Engine engine;
  auto* ps = SceneObject::Create("Sparks")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  // With no steady emission, the three particles from Emit are the only ones until the rate is
  // raised below.
  ps->rateOverTime = 0;
  // Far longer than the 0.7 s simulated here, so no particle dies of age and the counts change
  // through emission and clearing alone.
  ps->startLifetime = 10;
  ps->startSpeed = 100;
  ps->direction = 0;
  ps->arc = 0;
  ps->Emit(3);
  engine.Step(0.5);
  ASSERT_EQ(ps->particleCount(), 3);
  // Speed 100 for 0.5 s is 50 units, all of it along x because direction and arc are both 0.
  EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 540 + 50, 1e-3);  // from the canvas centre
  ps->rateOverTime = 100;
  ps->Play();
  engine.Step(0.1);
  // 0.1 s at 100 per second adds 10 to the 3 already alive.
  EXPECT_EQ(ps->particleCount(), 13);
  ps->Stop();
  engine.Step(0.1);
  EXPECT_EQ(ps->particleCount(), 13);
  // The plain Stop above left the 13 particles alive; this behaviour removes them at once, without
  // a step.
  ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
}

std::shared_ptr<const AudioClip> Clip(float length) {
  return std::make_shared<AudioClip>(AudioClip{"ding", length, nullptr});
}

TEST(AudioSource, StopsAfterTheClipLength) {
  struct Case {
    const char* name;
    float length, pitch;
    bool loop;
    float playingAt, stoppedAt;  // seconds after Play; negative stoppedAt: still playing at 3 s
  };
  // Pitch divides the playing time: a 0.5 s clip at pitch 2 ends at 0.25 s, between the two sample
  // times of 0.2 and 0.3.
  const Case cases[] = {
      {"known length", 0.5f, 1, false, 0.45f, 0.55f},
      {"double pitch", 0.5f, 2, false, 0.2f, 0.3f},
      {"loop", 0.5f, 1, true, 2.9f, -1},
      {"unknown length ends at once", 0, 1, false, 0, 0.02f},
      {"unknown length looping plays on", 0, 1, true, 2.9f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto* src = SceneObject::Create("Sound")->AddComponent<AudioSource>();
    src->clip = Clip(c.length);
    src->pitch = c.pitch;
    src->loop = c.loop;
    src->Play();
    float t = 0;
    bool sawPlaying = false, sawStopped = false;
    while (t < 3) {
      if (t <= c.playingAt + 1e-4f) sawPlaying = src->isPlaying() || sawPlaying;
      // Overwritten at each sample rather than accumulated, so a source that started again after
      // stopping would fail. The small tolerance absorbs rounding from adding 0.01f repeatedly.
      if (c.stoppedAt >= 0 && t >= c.stoppedAt - 1e-4f) sawStopped = !src->isPlaying();
      if (t <= c.playingAt + 1e-4f) {
        EXPECT_TRUE(src->isPlaying()) << "at " << t;
      }
      engine.Step(0.01);
      t += 0.01f;
    }
    EXPECT_TRUE(sawPlaying);
    if (c.stoppedAt >= 0) {
      EXPECT_TRUE(sawStopped);
    } else {
      EXPECT_TRUE(src->isPlaying());
    }
    // A looping source wraps its time to stay below the clip length; a length of 0 leaves no such
    // range to check.
    if (c.loop && c.length > 0) {
      EXPECT_LT(src->time, c.length);
    }
  }
}

TEST(AudioSource, TellsTheFrontEndWhatToPlay) {
  Engine engine;
  std::vector<AudioCommand> sent;
  AudioSource::output = [&](const AudioCommand& c) { sent.push_back(c); };
  auto* go = SceneObject::Create("Sound");
  auto* src = go->AddComponent<AudioSource>();
  src->mute = true;
  src->volume = 0.8f;
  src->clip = Clip(1);  // playOnAwake already passed without a clip: nothing played
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  src->mute = false;
  src->PlayOneShot(Clip(0.2f), 0.5f);
  go->SetActive(false);  // a disabled source falls silent
  // Reset before the ASSERT, which returns from the test on failure and would leave the callback
  // holding a dead vector.
  AudioSource::output = nullptr;
  // Exactly three: clearing mute while the clip plays sends no command of its own.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].kind, AudioCommand::Kind::Play);
  EXPECT_FLOAT_EQ(sent[0].volume, 0);
  EXPECT_EQ(sent[1].kind, AudioCommand::Kind::PlayOneShot);
  // The source's volume times the one-shot's own scale: 0.8 × 0.5.
  EXPECT_FLOAT_EQ(sent[1].volume, 0.4f);
  EXPECT_EQ(sent[2].kind, AudioCommand::Kind::Stop);
  EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, ReleasesItselfWhenGoneEvenIfSilent) {
  Engine engine;
  std::vector<AudioCommand> sent;
  AudioSource::output = [&](const AudioCommand& c) { sent.push_back(c); };
  auto* go = SceneObject::Create("Sound");
  auto* src = go->AddComponent<AudioSource>();
  // Kept only to compare identity with the command's source; it must not be dereferenced once the
  // object is destroyed.
  const AudioSource* address = src;
  Destroy(go);
  engine.Step(0.1);
  AudioSource::output = nullptr;
  // The front end may still be finishing a sound it started for this source, so it must always hear.
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().kind, AudioCommand::Kind::Release);
  EXPECT_EQ(sent.back().source, address);
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
  Engine engine;
  auto* go = SceneObject::Create("Line");
  go->rectTransform()->anchoredPosition = {10, 20};
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {5, 0});
  LogCapture logs;
  // Two positions make 0 and 1 the valid indices, so 2 is the first one refused, with an error in
  // the log.
  line->SetPosition(2, {1, 1});
  EXPECT_TRUE(logs.Contains("out of range", LogLevel::Error));
  line->useWorldSpace = false;
  auto world = line->WorldPositions();
  // Canvas centre (540, 960), plus the object's offset (10, 20), plus the local point (5, 0).
  EXPECT_EQ(world[1], (Vector2{540 + 10 + 5, 960 + 20}));
}

}  // namespace
}  // namespace tavlo
