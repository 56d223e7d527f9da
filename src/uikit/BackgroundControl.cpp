// Choosing and placing the series background.
#include "uikit/BackgroundControl.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Graphic.h"
#include "uikit/ScreenFitting.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo {

// The newest control to wake becomes the instance. The image is looked up here for the lookup's
// sake alone; the result is dropped.
void BackgroundControl::Awake() {
  Instance = this;
  BackgroundImage();
}

// A reference that was never set falls back to the image on this same element. The result can be
// null, and callers check for it.
Image* BackgroundControl::BackgroundImage() {
  if (backgroundImage.unset()) backgroundImage = GetComponent<Image>();
  return backgroundImage.Resolve(*this, "BackgroundControl.backgroundImage");
}

// Cuts at the first dot: "forest.v2.png" gives "forest". A name without a dot is kept whole,
// because find then returns npos and substr takes everything.
std::string BackgroundControl::SeriesBackgroundName(std::string_view bgimg) {
  return std::string(bgimg.substr(0, bgimg.find('.')));
}

void BackgroundControl::SetBackgrounImage() {
  SetBackgrounImage(hooks.currentSeriesBgimg ? hooks.currentSeriesBgimg() : std::string());
}

void BackgroundControl::SetBackgrounImage(const std::string& bgimg) {
  const std::string name = SeriesBackgroundName(bgimg);
  // Asking again for the same series changes nothing, so a running animated background is not
  // restarted and a picture still being decoded stays awaited.
  if (name == lastSeriesName) return;
  if (name.empty()) {
    Debug::LogWarning("[BackgroundControl] the series names no background (bgimg \"" + bgimg + "\")");
    return;
  }
  Image* image = BackgroundImage();
  if (!image) {
    Debug::LogWarning("[BackgroundControl] " + gameObject->path() + " has no background image");
    return;
  }
  // Recorded only after the checks above, so a call that failed for want of an image can be
  // repeated with the same name.
  lastSeriesName = name;
  // Drops a picture still awaited for the former series; otherwise Update would show it over the
  // new one.
  pendingStill_.clear();
  // Whichever background comes next, the previous animated one would cover it.
  if (SceneObject* previous = lastSeriesBackgroundObject.get()) Destroy(previous);
  lastSeriesBackgroundObject.reset();

  const std::string animated = kAnimatedFolder + name;
  // The animated version needs both a strong device and an existing template. If either is
  // missing, or the template yields no object, the still picture is used.
  if (SystemInfoAccess::isDeviceHighPerformance && Resources::HasTemplate(animated)) {
    if (SceneObject* background = Instantiate(animated, image->gameObject)) {
      // The animated background is a child of this image, so the image is emptied and made
      // transparent rather than deactivated, which would hide the child too.
      image->SetSprite("");
      image->color = {1, 1, 1, 0};
      background->transform()->localScale = {1, 1, 1};
      background->transform()->SetLocalPosition({0, 0, 0});
      lastSeriesBackgroundObject = background;
      return;
    }
  }
  const std::string still = kStillFolder + name;
  if (!Resources::SpriteDecoded(still)) {
    // A series picture is 8 MB of pixels: decoding it here would hold up the frame.
    Resources::PrefetchSprite(still);
    // Update shows the picture once it is decoded; until then the image is left as it is.
    pendingStill_ = still;
    return;
  }
  ShowStill(still);
}

void BackgroundControl::Update() {
  if (pendingStill_.empty() || !Resources::SpriteDecoded(pendingStill_)) return;
  // The pending name is emptied as it is handed over, so the picture is set once and not on every
  // later frame.
  ShowStill(std::exchange(pendingStill_, std::string()));
}

void BackgroundControl::ShowStill(const std::string& sprite) {
  Image* image = BackgroundImage();
  if (!image) return;
  // Restores full opacity, which an animated background before this one had set to 0.
  image->color = {1, 1, 1, 1};
  image->SetSprite(sprite);
  // The picture may arrive after the fill view's start, which had no picture to fit then.
  if (auto* fill = image->gameObject->GetComponent<AspectRatioFillView>()) fill->Fit();
}

}  // namespace tavlo
