// The dot that flies from a booster button to a block or a slot and bursts where it lands.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tavlo {

class Image;
class ParticleSystem;
class SceneObject;

class HintParticle : public Cloneable<HintParticle> {
 public:
  static constexpr int PathCount = 10;
  // Canvas units per world unit of the flight's speed rule (a flight takes |S − E| / 20 world units).
  static constexpr float kCanvasUnitsPerWorldUnit = 100;
  static constexpr float kWorldUnitsPerSecond = 20;
  // The dot object goes this long after landing, so the bursts can play out.
  static constexpr float kDestroyDelay = 1;

  Image* Dot = nullptr;
  ParticleSystem* BlueBoom = nullptr;
  ParticleSystem* BlueSplah = nullptr;

  // The three flights differ only in what the landing does.
  void Hint(Vector3 start, Vector3 end, Color burst, std::function<void()> onLand);
  void WholeWordHint(Vector3 start, Vector3 end, Color burst, std::function<void()> onLand);
  void NewModeWholeWordHint(Vector3 start, Vector3 end, Color burst, std::function<void()> onLand);

  // The PathCount points of the quadratic curve from S to E with control (E.x, S.y, E.z), t = 0.1 … 1.
  static std::vector<Vector3> FlightPath(Vector3 start, Vector3 end);
  static float FlightSeconds(Vector3 start, Vector3 end);

  // A dot object under `parent` with its dot and bursts (the artwork is the scene's).
  static HintParticle* Create(SceneObject* parent);

 private:
  void Fly(Vector3 start, Vector3 end, Color burst, std::function<void()> onLand);
};

}  // namespace tavlo
