// The praise ribbon of the play screen: three answer words found in quick succession raise a cheer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/LanguageService.h"
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "uikit/ElementRef.h"

namespace tavlo {

using PraiseList = std::vector<std::string>;

// Scene singleton of the play screen. Its elements are set by code or named by a layout file (paths
// from the layout's root, looked up when it is created): `Ribbon`, the text `EncourageText` and the
// particle systems `Firework`. Any of them may be missing; the praise then shows what is there.
class EncourageCtrl : public SingleInstance<EncourageCtrl> {
 public:
  // The praise window: the first and the third of three finds lie less than this many seconds apart.
  static constexpr float Limit = 6;
  // How long the text fades and the ribbon slides.
  static constexpr float kShowSeconds = 2;
  static constexpr float kFireworkInterval = 0.5f;
  // Where ribbon and text sit: lower down when no banner takes the bottom of the screen.
  static constexpr Vector2 kRibbonAnchor{-28, -215}, kTextAnchor{0, -207};
  static constexpr Vector2 kBannerRibbonAnchor{-28, -185}, kBannerTextAnchor{0, -177};

  ElementRef<RectTransform> Ribbon;
  ElementRef<Text> EncourageText;
  WeakRef<RectTransform> TextRt;
  std::vector<ElementRef<ParticleSystem>> Firework;
  // The praise list of the current language, one of ConArrs.
  PraiseList EncourageStrs;
  // Engine times of the two previous finds; 0 = none.
  float lastTime_0 = 0;
  float lastTime_1 = 0;
  bool isPlaying = false;
  Vector2 RabbonAnchor = kRibbonAnchor;
  Vector2 TextAnchor = kTextAnchor;

  // The praise texts of every language, indexed by LanguageType; ConArr0 … ConArr16 name its rows.
  static const std::array<PraiseList, LanguageService::kLanguageCount> ConArrs;
  static const PraiseList &ConArr0, &ConArr1, &ConArr2, &ConArr3, &ConArr4, &ConArr5, &ConArr6, &ConArr7,
      &ConArr8, &ConArr9, &ConArr10, &ConArr11, &ConArr12, &ConArr13, &ConArr14, &ConArr15, &ConArr16;
  // The row of `language`; English for a value outside the table.
  static const PraiseList& PraiseFor(LanguageType language);

  void Awake() override;

  // Counts a newly found answer word (the board calls it for every one, swiped or hinted).
  void CrossWordCount();
  // Shows one praise now: a random text of the list fading out, the ribbon sliding right, the
  // fireworks one after another.
  void Play();

 private:
  void PickLanguage();
  Routine PlayFireworks();
};

// Registers the layout reader "EncourageCtrl": `Ribbon` and `EncourageText` (element paths) and
// `Firework` (a list of element paths), each from the layout's root.
void RegisterEncourageLayoutComponents();

}  // namespace tavlo
