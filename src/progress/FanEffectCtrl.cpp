// Spawning and blowing the wind strips of the whole-word booster.
#include "progress/FanEffectCtrl.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/ParticleSystem.h"

namespace tavlo {

// Starts the particle burst if there is one, then clones the strip template under this object and
// gives each clone its own random size, position and delay. Each tween destroys its clone when it
// ends.
void FanEffectCtrl::Play() {
  if (particle) particle->Play();
  if (!WindPrefab) {
    Debug::LogWarning("FanEffectCtrl: no wind strip template, only the particles play");
    return;
  }
  for (int i = 0; i < kStrips; ++i) {
    SceneObject* strip = Instantiate(WindPrefab.get(), gameObject);
    strip->SetActive(true);
    RectTransform* rt = strip->rectTransform();
    rt->sizeDelta = {rt->sizeDelta.x, static_cast<float>(Random::Range(200, 300))};
    rt->anchoredPosition = {0, static_cast<float>(Random::Range(-400, 400))};
    // The callback runs up to three seconds later, when the strip may already be gone, so it holds
    // a weak reference and checks it.
    WeakRef<SceneObject> alive = strip;
    DOAnchorPosX(rt, rt->sizeDelta.x, kMoveTime)
        ->SetEase(Ease::Linear)
        ->SetDelay(Random::Range(0.0f, kMaxDelay))
        ->OnComplete([alive] {
          if (alive) Destroy(alive.get());
        });
  }
}

}  // namespace tavlo
