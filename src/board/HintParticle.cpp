// The hint dot's flight along its quadratic path and its landing bursts.
#include "board/HintParticle.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"

namespace tavlo {

// Moves a dot along a curve and lets it burst on landing. The three public flights all go through
// Fly, which turns FlightPath's points and FlightSeconds into a linear path tween. On landing it
// colours the bursts, runs the caller's callback and schedules the object's destruction.
std::vector<Vector3> HintParticle::FlightPath(Vector3 start, Vector3 end) {
  // The control point makes the dot leave horizontally and arrive vertically. From (0, 0) to (10,
  // 20) it is (10, 0), and t = 0.5 gives (7.5, 5).
  const Vector3 control{end.x, start.y, end.z};
  std::vector<Vector3> points;
  points.reserve(PathCount);
  for (int i = 1; i <= PathCount; ++i) {
    const float t = static_cast<float>(i) / PathCount;
    const Vector3 a = start + (control - start) * t;
    const Vector3 b = control + (end - control) * t;
    points.push_back(a + (b - a) * t);
  }
  return points;
}

float HintParticle::FlightSeconds(Vector3 start, Vector3 end) {
  // Uses the straight distance, not the curve's length: 2000 canvas units take 2000 / 100 / 20 = 1
  // s.
  return Vector3::Distance(start, end) / kCanvasUnitsPerWorldUnit / kWorldUnitsPerSecond;
}

void HintParticle::Hint(Vector3 start, Vector3 end, Color burst, std::function<void()> onLand) {
  Fly(start, end, burst, std::move(onLand));
}
void HintParticle::WholeWordHint(Vector3 start, Vector3 end, Color burst, std::function<void()> onLand) {
  Fly(start, end, burst, std::move(onLand));
}
void HintParticle::NewModeWholeWordHint(Vector3 start, Vector3 end, Color burst,
                                        std::function<void()> onLand) {
  Fly(start, end, burst, std::move(onLand));
}

void HintParticle::Fly(Vector3 start, Vector3 end, Color burst, std::function<void()> onLand) {
  if (Dot) Dot->gameObject->SetActive(true);
  RectTransform* rect = gameObject->rectTransform();
  // The path's first point is already at t = 0.1, so the dot has to be placed on the start itself.
  rect->SetPosition(start);
  WeakRef<SceneObject> self = gameObject;
  DOPath(rect, FlightPath(start, end), FlightSeconds(start, end))
      ->SetEase(Ease::Linear)
      ->OnComplete([this, self, burst, onLand = std::move(onLand)] {
        // The tween may finish after the object is gone, so this test comes before any member is
        // touched.
        if (!self.get()) return;
        if (BlueBoom) {
          BlueBoom->startColor = BlueBoom->startColorMax = burst;
          BlueBoom->Play();
        }
        if (BlueSplah) BlueSplah->startColor = BlueSplah->startColorMax = burst;
        if (onLand) onLand();
        Destroy(gameObject, kDestroyDelay);
      });
}

HintParticle* HintParticle::Create(SceneObject* parent) {
  SceneObject* root = SceneObject::Create("HintParticle", parent);
  root->rectTransform()->sizeDelta = {40, 40};
  HintParticle* particle = root->AddComponent<HintParticle>();
  SceneObject* dot = SceneObject::Create("Dot", root);
  dot->rectTransform()->sizeDelta = {40, 40};
  particle->Dot = dot->AddComponent<Image>();
  particle->Dot->raycastTarget = false;
  // Stays hidden until Fly switches it on.
  dot->SetActive(false);
  particle->BlueBoom = SceneObject::Create("BlueBoom", root)->AddComponent<ParticleSystem>();
  particle->BlueSplah = SceneObject::Create("BlueSplah", root)->AddComponent<ParticleSystem>();
  return particle;
}

}  // namespace tavlo
