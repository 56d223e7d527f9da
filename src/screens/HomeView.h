// The home screen: its controller's fades and the daily button's rule, and the play button's manager.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "progress/ScreenFlags.h"
#include "screens/FadingViewController.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class SceneObject;

// Scene singleton of the home screen; the home state machine presents the screen through it.
class HomeViewController : public FadingViewController<HomeViewController> {
 public:
  // The daily challenge opens once the player is past this level.
  static constexpr int kDailyUnlockAfterLevel = 14;
  static constexpr float kNarrowScreenRatio = 0.5625f;
  static constexpr float kPopupOnLaunchDelay = 0.5f, kMeasureCanvasDelay = 0.5f;

  // The canvas size the test layout's word panel is fitted to; the reference canvas until measured.
  static inline float canvasWidth = 1080, canvasHeight = 1920;

  ElementRef<RectTransform> dailyBtnObj;
  ElementRef<RectTransform> BGCanvas;
  ElementRef<RectTransform> canvasRect;
  Event<> onViewWillAppear;
  Event<> onViewWillDisAppear;
  // Restarted (off, then on) on every appearance, so their entrance animations play again.
  std::vector<ElementRef<RectTransform>> waitForPresentObjects;
  // [0] for narrow screens, [1] for wide ones; shown only on fast devices.
  std::vector<ElementRef<RectTransform>> waterFall;
  ElementRef<RectTransform> MaskObj;
  ElementRef<RectTransform> BgImageObj;
  int waterFallIndex = 0;

  // English only, and only past level 14.
  static bool DailyButtonShown();

  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  void ResetCanvasGroupAlpha();
  void UpdateDailyButton();

  void Awake() override;
  void OnEnable() override { Instance = this; }
  void Start() override;
  void OnDestroy() override;

 private:
  void ResolveAll();
  void MeasureCanvas();
  static void SetActive(ElementRef<RectTransform>& ref, bool on);
  Subscription language_;
};

// The play and daily buttons. Either takes one tap; the next is refused until the screen is shown again.
class HomeViewManager : public Behaviour {
 public:
  // Set when the player comes back from a daily level (the play screen's back key in the daily mode).
  static inline bool& isBackFormDaily = HomeViewFlags::isBackFormDaily;
  static constexpr float kPopupLockSeconds = 2.5f;

  ElementRef<Button> playBtn;
  ElementRef<Text> LevelText;
  ElementRef<Button> dailyBtn;
  bool playBtnClick = false;

  // "PLAY" before the first game, then the level the player has reached.
  static std::string PlayLabel();

  void Play();
  void OnDaliyBtnClick();
  void EnablePlayBtn();
  void SetLabel();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // Makes the level the player has reached current, with its series and chapter; false when the
  // level list does not hold it.
  static bool TakeUnlockedLevel();
  Subscriptions listeners_;
  bool started_ = false;
};

inline constexpr const char* kHomeScreenLayout = "UI/Home";

// Fills the home screen object: the layout (or, without it, a bare controller and manager).
void BuildHomeScreen(SceneObject* screen);

// The layout readers of HomeViewController and HomeViewManager.
void RegisterHomeScreenLayoutComponents();

}  // namespace tavlo
