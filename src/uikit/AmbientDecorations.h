// The small endless animations of the home and selection backgrounds: drifting clouds, flocks of birds
// released now and then, scrolling textures and twinkling lights.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/ParticleSystem.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class Image;

// Drifts across its parent at a share of the parent's width per second (the sign is the direction),
// entering from outside one edge and coming back in on that side once it has left by the other.
class DynamicCloud : public Cloneable<DynamicCloud> {
 public:
  static constexpr float kFadeInSeconds = 1;

  float cloudSpeedPercent = 0;
  Vector3 cloudSpeed{0, 0, 0};  // units per second; only x moves it
  float width = 0;              // the parent's width, taken at the first frame
  float startTime = 0;

  void Start() override;
  void Update() override;

 private:
  // Half the parent's width plus half the cloud's own: how far out of sight the cloud is at either end.
  float Span() const;
};

// Sets one of its flocks off at once and then again every `playInterval` seconds, give or take
// `randomIntervalBiasWeight` of it; which flock is drawn each time.
class DynamicBirdController : public Cloneable<DynamicBirdController> {
 public:
  std::vector<ElementRef<ParticleSystem>> crowd;
  float playInterval = 33;
  float randomIntervalBiasWeight = 0.1f;
  float nextPlayTime = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Release();
};

// Scrolls its image's picture by `scrollSpeed` picture widths (heights, when vertical) per second.
class ScrollImage : public Cloneable<ScrollImage> {
 public:
  float scrollSpeed = 0;
  bool isVertical = false;
  WeakRef<Image> image;  // its own

  void Start() override;
  void Update() override;

 private:
  double startTime_ = 0;
};

// After `startDelay`, over and over: dark for `darkDuration`, brightens to `targetAlpha` over
// `fadeDuration`, lit for `lightDuration`, dims to nothing over `fadeDuration`. Each time its element
// is shown again the light starts over from its delay.
class TwinkleLight : public Cloneable<TwinkleLight> {
 public:
  float startDelay = 0;
  float darkDuration = 0;
  float lightDuration = 0;
  float fadeDuration = 1;
  float targetAlpha = 1;
  WeakRef<Image> image;  // its own

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // How long one dark-bright-lit-dim round lasts.
  float CycleSeconds() const { return darkDuration + fadeDuration + lightDuration + fadeDuration; }

 private:
  void Begin();
  Routine Twinkle();
};

// Adds the readers of the four decorations to the layout files' registry, each under its class name.
void RegisterAmbientDecorationLayoutComponents();

}  // namespace tavlo
