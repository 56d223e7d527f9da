// The level screen: one cell per level of the chosen series, each locked, completed or playing, and the
// controller that fades it in over the series background.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/WordLevel.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "screens/EntranceAnimations.h"
#include "screens/FadingViewController.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class LevelSelectCell : public EntranceAnimated {
 public:
  static constexpr float completeScaleSize = 62, playingScaleSize = 82;
  static inline const Vector2 kLockedTextBox{95, 80}, kPlayingTextBox{110, 100};

  enum class Look { Locked, Completed, Playing };

  int indexAtSet = 0;
  std::shared_ptr<WordLevel> data;
  Look look = Look::Locked;
  ElementRef<Text> levelIndexText;
  ElementRef<Image> bgImage;
  ElementRef<RectTransform> Lock;
  ElementRef<RectTransform> bgImageShadow;
  ElementRef<RectTransform> circleRT;
  ElementRef<Button> startBtn;
  ElementRef<RectTransform> animateRing;
  ElementRef<Image> ringImage;
  Vector2 completeCircleSize{170, 170}, playingCircleSize{190, 190}, lockedCircleSize{150, 150};
  float YScale = completeScaleSize;
  std::shared_ptr<WordSeries> wordsetForView;

  // Level `level` (its global number) of `series`.
  void SetUp(std::shared_ptr<WordLevel> level, std::shared_ptr<WordSeries> series, int index);
  void Play();

  void Awake() override;
  void OnDestroy() override { listeners_.Clear(); }

 private:
  void ResolveAll();
  Subscriptions listeners_;
};

class SelectLevelViewController : public FadingViewController<SelectLevelViewController> {
 public:
  Event<> onViewWillAppear;
  Event<> onViewWillDisAppear;

  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }
};

class SelectLevelView : public Behaviour {
 public:
  static constexpr float kCellEntranceStep = 0.05f;

  ElementRef<Image> titleBanner;
  ElementRef<RectTransform> LevelCellParent;
  std::string levelCellPrefab = "UI/LevelCell";
  ElementRef<Text> seriesNameText;
  ElementRef<Image> seriesBGImage;
  // Grows to the longest series shown, never shrinks.
  std::vector<LevelSelectCell*> allCells;

  // The cells of the current series.
  void SetUp();
  // The active cells come in (and go) one after another.
  void PlayEntrance();
  void PlayExit();

  void Start() override;
  void OnDestroy() override { listeners_.Clear(); }

 private:
  Subscriptions listeners_;
  bool started_ = false;
};

inline constexpr const char* kLevelScreenLayout = "UI/SelectLevel";

void BuildLevelScreen(SceneObject* screen);
void RegisterLevelScreenLayoutComponents();

}  // namespace tavlo
