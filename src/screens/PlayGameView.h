// The play screen around the board: its controller (the booster taps' event source) and its view.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "screens/FadingViewController.h"
#include "screens/SceneButtons.h"
#include "screens/ViewComponents.h"
#include "uikit/ElementRef.h"
#include "uikit/GameEventController.h"

namespace tavlo {

class SceneObject;

// Scene singleton of the play screen. The play state machine presents the screen through it and
// forwards the booster, dictionary and bonus-word taps to it; the board of the current mode listens to
// its booster events, so the screen never needs to know the board.
class PlayGameViewController : public FadingViewController<PlayGameViewController>,
                               public IPlayBoosterActions,
                               public IDic,
                               public IBonusWords {
 public:
  Event<> onViewWillAppear;
  Event<> onViewWillDisAppear;
  Event<> handleBonusViewEvent;
  Event<> handleShuffleEvent;
  Event<> handleHintEvent;
  Event<> handleFanEvent;
  Event<> selectNewLetter;

  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  void Hint() override { Raise(handleHintEvent); }
  void Shuffle() override { Raise(handleShuffleEvent); }
  void Fan() override { Raise(handleFanEvent); }
  void BonusView() { Raise(handleBonusViewEvent); }
  void SelectNewLetter() { Raise(selectNewLetter); }
  void OnDictionaryBtnTap() override;
  void OnBonusWordBtnTap() override;

  void Awake() override { Instance = this; }
  void OnEnable() override { Instance = this; }

 private:
  static void Raise(Event<>& e) {
    if (e.HasListeners()) e();
  }
};

// The play screen's view: the title, the chapter button, the dictionary button and the board's area.
// It hears its controller's appear and disappear events, the hub's word events, the banner and the
// language changes.
class PlayGameView : public Behaviour {
 public:
  static constexpr const char* kFirstInKey = "IsFirstIn_Mirevale";
  static constexpr Vector2 kPanelWithBanner{0, 35}, kPanelWithoutBanner{0, 10};

  ElementRef<RectTransform> SelectChapterObj;
  ElementRef<Text> LevelText;
  ElementRef<UIViewAnimatableButton> AaBtn;
  ElementRef<RectTransform> GamePanelRect;
  bool buttonCanResponse = true;

  void SelectChapter();
  void OpenDictionary();
  void TryShowBonusWordBtn();
  void OnWordMatched();
  void GameCompleted();
  void DisableButtonFor(float delay);
  void EnableButton() { buttonCanResponse = true; }
  void TryShowAaBtn();
  void TryHideAaBtn();
  void HandleBannerAdLayout();
  // The title in the current language: the level's in the normal mode, the daily one in the daily mode.
  void SetTitle();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Prepare();
  void ResolveAll();
  GameEventLink hub_;
  Subscriptions listeners_;
  WeakRef<PlayGameViewController> controller_;
  bool started_ = false;
};

// The play screen's layout, instantiated into each play screen object by BuildPlayScreen.
inline constexpr const char* kPlayScreenLayout = "UI/PlayScreen";

// Fills a play screen object: the layout (or, without it, a bare controller and view), and the board of
// the current level under GamePanelRect while the screen is shown, its boosters on the controller's
// events.
void BuildPlayScreen(SceneObject* screen);

// The layout readers of PlayGameViewController and PlayGameView.
void RegisterPlayScreenLayoutComponents();

}  // namespace tavlo
