// Particle emission and simulation.
#include "platform/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Time.h"

namespace tavlo {

// Runs emission and motion on one clock: Play resets it, Update feeds it frame time, and Simulate
// does the work. Each step first ages, moves and removes existing particles, then emits by rate
// and by burst for the time that lies past startDelay. Both kinds of emission, and direct Emit
// calls, end in SpawnOne, which enforces maxParticles and draws the random start values. Stopping
// ends emission but not the ageing of live particles, while pausing freezes both.
float MinMax::Evaluate() const {
  return min == max ? min : Random::Range(std::min(min, max), std::max(min, max));
}

void ParticleSystem::OnEnable() {
  // The flag lets this happen once, so disabling and enabling the object again does not restart
  // the effect.
  if (playOnAwake && !playedOnAwake_) {
    playedOnAwake_ = true;
    Play();
  }
}

// Resuming from a pause keeps the clock, the emission debt and the burst counts; only a fresh
// start resets them.
void ParticleSystem::Play() {
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  emittingDone_ = false;
  time_ = 0;
  emitDebt_ = 0;
  burstsFired_.assign(bursts.size(), 0);
}

void ParticleSystem::Stop(StopBehavior behavior) {
  playing_ = false;
  paused_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

bool ParticleSystem::isEmitting() const { return isPlaying() && !emittingDone_; }

Vector2 ParticleSystem::EmitterPosition() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->position().xy() : Vector2{};
}

Vector2 ParticleSystem::WorldPosition(const Particle& p) const {
  if (simulationSpace == SimulationSpace::World) return p.position;
  RectTransform* rt = rectTransform();
  return rt ? rt->TransformPoint(p.position) : p.position;
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  float angle = (direction + Random::Range(-arc * 0.5f, arc * 0.5f)) * Mathf::Deg2Rad;
  Vector2 dir{std::cos(angle), std::sin(angle)};
  // The square root spreads particles evenly over the circle's area: a draw of 0.25 gives half the
  // radius, and that inner disc holds a quarter of the area.
  float r = shapeRadius > 0 ? shapeRadius * std::sqrt(Random::value()) : 0.f;
  p.position = dir * r;
  // Added once at birth, so world-space particles stay behind when the emitter moves.
  if (simulationSpace == SimulationSpace::World) p.position += EmitterPosition();
  p.velocity = dir * startSpeed.Evaluate();
  p.lifetime = std::max(0.f, startLifetime.Evaluate());
  p.startSize = startSize.Evaluate();
  p.startColor =
      startColor == startColorMax ? startColor : Color::Lerp(startColor, startColorMax, Random::value());
  p.rotation = startRotation.Evaluate();
  p.angularVelocity = startAngularVelocity.Evaluate();
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  return p.startSize * Mathf::LerpUnclamped(1.f, sizeOverLifetimeEnd, Mathf::Clamp01(p.normalizedAge()));
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  return p.startColor * Color::Lerp(Color::white(), colorOverLifetimeEnd, Mathf::Clamp01(p.normalizedAge()));
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0 || paused_) return;
  // Age and move what exists first, so particles born this step start at age 0.
  float damping = speedDamping > 0 ? std::pow(std::max(0.f, 1.f - speedDamping), seconds) : 1.f;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity.y -= gravity * seconds;
    p.velocity *= damping;
    p.position += p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // Without emission only the ageing above matters; a non-looping system counts as playing until
  // its last particle is gone.
  if (!playing_ || emittingDone_) {
    if (playing_ && particles_.empty() && !loop) playing_ = false;
    return;
  }
  // With startDelay 1, time_ 0.9 and a step of 0.2, before is -0.1 and after is 0.1, so only 0.1
  // seconds of emission count.
  float before = time_ - startDelay;
  time_ += seconds;
  float after = time_ - startDelay;
  if (after <= 0) return;
  // The floor keeps the wrap loop below subtracting a positive amount even when duration is zero.
  float span = std::max(duration, 1e-3f);
  float from = std::max(before, 0.f);
  float to = loop ? after : std::min(after, span);
  if (to > from) {
    // At rate 10 and steps of 0.016 each step owes 0.16, so the seventh reaches 1.12, emits one
    // particle and carries 0.12 over.
    emitDebt_ += rateOverTime * (to - from);
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  // Bursts are scheduled within each cycle of the duration; the list may change while playing.
  burstsFired_.resize(bursts.size(), 0);
  for (size_t i = 0; i < bursts.size(); ++i) {
    const Burst& b = bursts[i];
    // Repeats so that one long step catches up on every firing due: time 0, interval 0.5 and 3
    // cycles fire at 0, 0.5 and 1.
    for (;;) {
      int fired = burstsFired_[i];
      float at = b.time + static_cast<float>(fired) * std::max(b.interval, 1e-3f);
      bool more = b.cycles == 0 || fired < b.cycles;
      if (!more || at > to || (!loop && at > span)) break;
      Emit(b.count);
      ++burstsFired_[i];
    }
  }
  if (loop && after >= span) {
    // A new cycle: bursts fire again and time wraps.
    while (time_ - startDelay >= span) time_ -= span;
    burstsFired_.assign(bursts.size(), 0);
  }
  // Set after the rate and burst code, so the final step still emits its share.
  if (!loop && after >= span) emittingDone_ = true;
  if (emittingDone_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace tavlo
