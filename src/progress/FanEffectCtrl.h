// The whole-word booster's wind: a particle burst and ten strips blowing across the effect's area.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tavlo {

class ParticleSystem;
class SceneObject;

class FanEffectCtrl : public Behaviour {
 public:
  static constexpr int kStrips = 10;
  static constexpr float kMaxDelay = 2;
  static constexpr float kMoveTime = 1;

  WeakRef<SceneObject> WindPrefab;  // one strip, a rectangular UI element
  WeakRef<ParticleSystem> particle;

  // Each strip keeps its width, takes a height of 200-299 and a y of -400..399 at x = 0, and after
  // 0-2 s moves linearly over 1 s to x = its width, then is destroyed.
  void Play();
};

}  // namespace tavlo
