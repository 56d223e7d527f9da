// A small particle emitter: emission over time and in bursts, simulated each frame for the front end to draw.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

// A value drawn uniformly between min and max for each particle (equal for a constant).
struct MinMax {
  float min = 0, max = 0;
  constexpr MinMax() = default;
  constexpr MinMax(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads as a range
  constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
  float Evaluate() const;
};

struct Particle {
  Vector2 position;  // world (canvas units), or relative to the emitter with local simulation
  Vector2 velocity;
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  Color startColor;
  float rotation = 0;  // degrees
  float angularVelocity = 0;

  float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.f; }
};

class ParticleSystem : public Cloneable<ParticleSystem> {
 public:
  struct Burst {
    float time = 0;
    int count = 1;
    int cycles = 1;  // 0 = every `interval` while emitting
    float interval = 0.01f;
  };
  enum class SimulationSpace { Local, World };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };

  // Main
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0;
  MinMax startLifetime{5};
  MinMax startSpeed{5};
  MinMax startSize{1};
  MinMax startRotation{0};
  MinMax startAngularVelocity{0};
  Color startColor = Color::white();
  Color startColorMax = Color::white();  // differs from startColor: a random blend per particle
  float gravity = 0;                     // canvas units per second², pulling down
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::World;
  bool useUnscaledTime = false;
  // Emission
  float rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;
  // Shape: particles start within a circle and fly within `arc` degrees around `direction`.
  float shapeRadius = 0;
  float arc = 360;
  float direction = 90;  // degrees, 90 = up
  // Over lifetime: the start values are multiplied by these at the end of a particle's life.
  float sizeOverLifetimeEnd = 1;
  Color colorOverLifetimeEnd = Color::white();
  float speedDamping = 0;  // fraction of speed lost per second

  void Play();
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Pause() { paused_ = true; }
  void Clear() { particles_.clear(); }
  // Spawns `count` particles now, playing or not.
  void Emit(int count);
  // Advances by `seconds` as if that much time passed (also used by Update).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const;
  bool IsAlive() const { return isPlaying() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Size and colour of a particle now, with the over-lifetime changes applied.
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;
  // The particle position in world space, whatever the simulation space.
  Vector2 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void Update() override;

 private:
  Vector2 EmitterPosition() const;
  void SpawnOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emittingDone_ = false;
  bool playedOnAwake_ = false;
  float time_ = 0;      // since Play, delay included
  float emitDebt_ = 0;  // fractional particles owed by rateOverTime
  std::vector<int> burstsFired_;
};

}  // namespace tavlo
