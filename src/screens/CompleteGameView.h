// The level-complete screen: its controller, its view with the routine of each case, the buttons, the series
// progress and the daily star.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/WordLevel.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Singleton.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "screens/FadingViewController.h"
#include "screens/IViewControllerDelegate.h"
#include "screens/SceneButtons.h"
#include "uikit/ElementRef.h"
#include "uikit/GameEventController.h"

namespace tavlo {

class CompleteGameView;

// Scene singleton of the level-complete screen. The screen is shown and hidden at once (the fade
// durations are kept for the layout but not used); while it is up the promotion panel may push the
// bottom bar up.
class CompleteLevelViewController : public FadingViewController<CompleteLevelViewController>, public IDic {
 public:
  static constexpr const char* kDailyDoneEvent = "DailyChallengeDone";

  Event<> onViewWillAppear;
  Event<> onViewWillDisAppear;

  // Whether the promotion panel is offered at this unlock level.
  static bool OffersPromotion(int unlockLevel);

  // What a first completion earns beyond the level itself, kept in the store from the moment the level
  // is complete until the screen has paid it, so a game that stops meanwhile pays it when it starts
  // again. Stored as "<bonus words>,<series reward 0/1>" under "{0}_level_complete_owed".
  struct Owed {
    int bonusWords = 0;
    bool seriesReward = false;
  };
  static std::string OwedKey();
  static Owed ReadOwed();
  static void WriteOwed(const Owed& owed);
  // Pays what a stopped game still owed, once.
  static void SettleOwed();

  void ViewWillAppear() override;
  void ViewWillDisappear() override;
  void OnDictionaryBtnTap() override;

  void Awake() override;
  void OnEnable() override { Instance = this; }
  void OnDestroy() override {
    hub_.Clear();
    FadingViewController::OnDestroy();
  }

 private:
  // On the hub's level-completed event, before the level's bonus words leave the store.
  void RecordOwed();
  bool pushed_ = false;
  GameEventLink hub_;
};

// The next-button area: which button group shows, the video button and its label, and the coins that
// fly from a button to the coin counter.
class NextBtn : public Behaviour {
 public:
  static constexpr int kNextGroup = 0, kCollectGroup = 1, kDailyGroup = 2;
  static constexpr int kNextVideoPlace = 0, kCollectPlace = 1, kCollectVideoPlace = 2;
  static constexpr int kCoinCount = 5;
  static constexpr float kCoinStagger = 0.02f, kCoinMinScale = 0.25f, kCoinMaxScale = 0.35f,
                         kCoinEndScale = 0.7f;
  // The level-complete video pays 10 coins besides the video's own reward.
  static constexpr float kVideoBonusCoins = 10;

  std::vector<ElementRef<RectTransform>> BtnGroups;
  std::vector<ElementRef<RectTransform>> RewardAdBtns;
  std::vector<ElementRef<RectTransform>> coinGeneratePlaces;
  ElementRef<CanvasGroup> nextBtnCanvasGroup;
  ElementRef<Text> nextAdText;
  ElementRef<Text> collectText;
  // The toolbar's coin counter when unset.
  ElementRef<RectTransform> coinTarget;
  std::string coinPrefab = "UI/Coin";
  float duration = 0.4f;

  void SetViewAsNext();
  void SetViewAsLevelCompleted() { SetViewAsNext(); }
  void SetViewAsCollectBonusLevelCompleted();
  void SetViewAsDaily();
  void PlayCoinAnimation(int place);

  void OnEnable() override { SetButtonsUp(true); }
  void OnDisable() override { SetButtonsUp(false); }

 private:
  void ShowGroup(int group);
  void ShowVideoButton(int button);
  void SetButtonsUp(bool up);
  RectTransform* Target();
};

// The series progress: the bar fills to the completed level and, at the series end, gives way to the
// series-completed line.
class CompletedLevelProgress : public Behaviour {
 public:
  static constexpr float kFillDelay = 0.25f, kFillSeconds = 0.5f, kCompletedDelay = 0.25f;

  ElementRef<Text> seriesNameProgressText;
  ElementRef<Image> progressFillImage;
  ElementRef<RectTransform> progressObject;
  ElementRef<RectTransform> seriesCompletedObject;
  ElementRef<Text> seriesCompletedText;

  void ShowSeriesCompletedObject();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine FillTo(int cur, int total);
  void SetProgressText(int cur, int total);
  void ShowParts(bool progress, bool completed);
  std::shared_ptr<WordSeries> series_;
  TweenPtr fill_;
};

// The star that flies from the level-complete screen of a daily puzzle to the calendar.
class CompleteStar : public Behaviour {
 public:
  static constexpr float kSize = 150;
  static constexpr Vector2 kHomePosition{0, -20};

  ElementRef<Canvas> canvas;
  // Its home parent; the element's parent when unset.
  ElementRef<RectTransform> root;
  // The star itself; the element's own when unset.
  ElementRef<RectTransform> rt;
  ElementRef<Image> image;
  ElementRef<ParticleSystem> particle;

  void Reset();
  RectTransform* Rect();

  void Awake() override;

 private:
  WeakRef<RectTransform> home_;
};

// The level-complete view. Its case is fixed when the screen is prepared: daily (daily mode), first
// completion (the newest unlocked level, the language not yet complete) or replay; and whether the
// level ends its series.
class CompleteGameView : public Behaviour {
 public:
  enum class Case { Daily, FirstCompletion, Replay };

  static constexpr float kBonusWordCheckDelay = 0.8f, kBonusWordPayDelay = 1.2f;
  static constexpr float kRateCheckDelay = 0.5f, kLeaveDelay = 0.55f;
  static constexpr float kToolsFadeSeconds = 0.5f, kStarShowSeconds = 0.8f;
  static constexpr int kFirstGroup = 0, kSun = 1, kProgressGroup = 2, kNextGroup = 3;

  WeakRef<CompleteLevelViewController> controller;
  std::vector<ElementRef<RectTransform>> objects;
  ElementRef<RectTransform> dailyStarObj;
  ElementRef<CompleteStar> completeStar;
  ElementRef<CanvasGroup> toolCanvasG;
  ElementRef<ParticleSystem> confettiPs;
  ElementRef<NextBtn> nextBtn;
  ElementRef<CanvasGroup> nextBtnCanvasGroup;

  // The calendar takes the star over when it exists; until then the star goes once the screen has gone.
  static inline std::function<void(CompleteStar&)> handStarToCalendar;

  Case currentCase() const { return case_; }
  bool seriesEnd() const { return seriesEnd_; }
  const std::shared_ptr<WordLevel>& completedLevel() const { return level_; }
  const std::shared_ptr<WordSeries>& completedSeries() const { return series_; }

  void Continue();
  void OnRewardBtnClick();
  void OnDailyBtnClick();
  void OnRewardSucccess();
  void OnRewardInterrupted();
  void SunScale(bool isLast);
  void CheckBonusWord();
  void RateCheck();
  void determineNextBtnAppearence();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Prepare();
  void ShowView();
  void ResolveAll();
  Routine CelebrationRoutine(bool daily);
  Routine EarlyRoutine();
  Routine StarFlight();
  void BrillianceUpdate();
  void Show(int index);
  RectTransform* Object(int index);
  void SetSunAnimationEnabled(bool enabled);
  void LockButtons();
  // The series reward, and the store no longer owing it, in one transaction.
  void PaySeriesReward(bool doubled);
  void SwitchToPlay();
  void SwitchToChapters();
  bool firstCompletion() const { return case_ == Case::FirstCompletion; }

  Case case_ = Case::Replay;
  bool seriesEnd_ = false;
  std::shared_ptr<WordLevel> level_;
  std::shared_ptr<WordSeries> series_;
  Subscriptions videoListeners_;
  SequencePtr sunPulse_;
  TweenPtr sunScale_, toolsFade_;
  bool started_ = false;
  bool settled_ = false;  // a button or a video has sent the player on
};

// The level-complete screen's layout, instantiated into its screen object by BuildCompleteScreen.
inline constexpr const char* kLevelCompleteLayout = "UI/LevelComplete";

// Fills the level-complete screen object with its layout (or, without it, a bare controller and view).
void BuildCompleteScreen(SceneObject* screen);

// The layout readers of CompleteLevelViewController, CompleteGameView, NextBtn, CompletedLevelProgress,
// CompleteStar and CompleteGameViewTap.
void RegisterCompleteScreenLayoutComponents();

// On a button of the level-complete screen: its click calls the view's handler `action` names
// ("Continue", "OnRewardBtnClick", "OnDailyBtnClick").
class CompleteGameViewTap : public Behaviour {
 public:
  std::string action;

  void Start() override;
};

}  // namespace tavlo
