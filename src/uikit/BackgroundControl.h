// The series background behind the screens: an animated one on devices that can afford it, else the
// series' still image.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Singleton.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class Image;

// What the background asks of the content layer above it; the game's composition wires it.
struct BackgroundControlHooks {
  // The current series' `bgimg` (a file name such as "animals.png"); empty when there is no series.
  std::function<std::string()> currentSeriesBgimg;
};

// Scene singleton on the screens' background image.
class BackgroundControl : public SingleInstance<BackgroundControl> {
 public:
  static inline BackgroundControlHooks hooks;
  static constexpr const char* kStillFolder = "bg/";
  static constexpr const char* kAnimatedFolder = "DynamicBG/Prefabs/";

  ElementRef<Image> backgroundImage;  // its own image when unset
  std::string lastSeriesName;         // the background shown now
  WeakRef<SceneObject> lastSeriesBackgroundObject;

  void Awake() override;
  void OnEnable() override { Instance = this; }
  // Shows a still background whose decode has finished.
  void Update() override;

  // Shows the current series' background (through the hook).
  void SetBackgrounImage();
  // Shows the background a series with this `bgimg` has. The same background again loads nothing.
  // A still picture not decoded yet is decoded off the frame and shown when ready; the picture shown
  // before stays until then.
  void SetBackgrounImage(const std::string& bgimg);
  // The still picture waiting for its decode, or "".
  const std::string& pendingStill() const { return pendingStill_; }

  // The background's name: `bgimg` up to its first ".".
  static std::string SeriesBackgroundName(std::string_view bgimg);

 private:
  Image* BackgroundImage();
  void ShowStill(const std::string& sprite);

  std::string pendingStill_;
};

}  // namespace tavlo
