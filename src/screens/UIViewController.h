// The screen controller base: toolbar slots per screen, the pop-up stack, toolbar taps and their lock,
// the bottom bar above the banner, the coin flight and the support mail's screenshot.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Button.h"
#include "screens/IPopupView.h"
#include "screens/SceneType.h"
#include "screens/ViewComponents.h"
#include "uikit/GameEventController.h"

namespace tavlo {

// Scene singleton of the main scene. When it starts it finds its elements by name:
//  - under its own object: "Slot0".."Slot9" (each with a UIViewAnimatableButton; slot 8's Button is
//    the fan button), "BottomBar", "CoinGeneratePlace" and "CoinTarget";
//  - anywhere in the scene, inactive ones included, the pop-up pages named by the k...Name constants
//    below; the language picker is the object carrying the LanguageDilogController;
//  - the coin template under the resource path "UI/Coin".
// A missing element is logged once and the operations that need it do nothing.
class UIViewController : public SingleInstance<UIViewController> {
 public:
  // Ahead of the scene manager, whose start presents the first screen.
  static constexpr int kExecutionOrder = 900;
  static constexpr int kSlotCount = 10;
  static constexpr int kShuffleSlot = 4, kHintSlot = 5, kBonusWordSlot = 6, kFanSlot = 8,
                       kFanTutorialSlot = 9;
  static constexpr float kGameCompleteLockSeconds = 1.25f;
  static constexpr int kHighlightSortingOrder = 12;
  static constexpr float kBarPushedY = 190, kBarMoveSeconds = 0.5f;
  static constexpr int kCoinCount = 5;
  static constexpr float kCoinStagger = 0.02f;

  static constexpr const char* kDailyRewardPanelName = "DailyRewardPanel";
  static constexpr const char* kSimpleDictionaryName = "SimpleDictionary";
  static constexpr const char* kMainDictionaryPageName = "MainDictionaryPage";
  static constexpr const char* kBonusWordDictionaryPageName = "BonusWordDictionaryPage";
  static constexpr const char* kRateViewName = "RateView";
  static constexpr const char* kHomeSettingPageName = "HomeSettingPage";
  static constexpr const char* kSettingPageName = "SettingPage";
  static constexpr const char* kCoinTemplatePath = "UI/Coin";
  static constexpr const char* kScreenShotFileName = "ScreenShot.png";

  UIViewController();

  std::array<std::vector<int>, kSceneTypeSlots> ButtonIndexArrayForScene;
  std::array<WeakRef<UIViewAnimatableButton>, kSlotCount> ButtonAnimationController;
  std::vector<IPopupView*> currentPresendingViewStack;
  std::vector<WeakRef<SceneObject>> currentPresendingViewObjectStack;
  Event<> onPopupViewClear;
  Event<> onPopupViewOnScreen;
  WeakRef<Button> FanBtn;
  Button* PanBtn() const { return FanBtn.get(); }
  WeakRef<SceneObject> dailyRewardPanel, simpleDictionary, MainDictionaryPage, BonusWordDictionaryPage,
      rateView, LanguageDialogObj;
  std::array<WeakRef<SceneObject>, 2> settingPage;
  bool isFirstInHomeView = true;
  bool buttonCanResponse = true;
  Event<> beforeScreenShot, afterScreenShot, afterScreenShotFileCreate;
  WeakRef<RectTransform> coinGeneratePlace;
  std::string coinPrefab = kCoinTemplatePath;
  float CoinAnimationDuration = 0.5f;
  WeakRef<RectTransform> coinTarget;
  WeakRef<RectTransform> BottomViewRect;
  float oriPosY = 0;
  static constexpr float bannerOffset = 30;

  // The advertising policy's banner, read here; unset means no banner is shown.
  static inline std::function<bool()> isBannerShown;
  static inline std::function<float()> UIBannerAdHeight;
  static inline std::function<void()> pullPushPanel;
  // The support mail's details of the device, for the lines of the mail body.
  struct DeviceReport {
    std::string operatingSystem, deviceModel, appVersion, languageDisplayName;
    int screenWidth = 0, screenHeight = 0;
    int unlockLevel = 0;
    std::string countryCode;
  };

  void PrepareForView(SceneType sourceViewType, SceneType destinationViewType);

  void PushViewToPresendingStack(SceneObject* go);
  void PopViewFromPresendingStack();
  void PopPresendingViewMatchGameObject(SceneObject* go);
  void HideForegroundPopView();
  void ShowForegroundPopView();
  bool TryHidePresendingView();
  int Count() const { return static_cast<int>(currentPresendingViewObjectStack.size()); }
  // The pop-up view `go` carries, or null.
  static IPopupView* PopupViewOf(SceneObject* go);

  void GoBack();
  void InviteFriends();
  void ShuffleWord();
  void TakeTheHint();
  void TakeTheFan();
  void CheckBonusWord();
  void OpenDictionary();

  void OpenSettingPage();
  void ShowLanguageDialog();
  void OpenSimpleDictionary();
  void OpenMainDictionary();
  void OpenBonusWordDictionary();
  void DisplayRateView();
  void ShowDailyReward();

  void DisableButtonFor(float delay);
  void disableButtonOnGameComplete() { DisableButtonFor(kGameCompleteLockSeconds); }
  void EnableButton() { buttonCanResponse = true; }

  void ShowBonusWordBtn();
  void HideBonusWordBtn();

  // The tutorial controller's present and dismiss events, each with the tutorial's type.
  void OnGuideViewPresent(const std::string& type);
  void OnGuideViewDismiss(const std::string& type);
  void OnEnterPlayGameView();

  void handleBannerAdLayout();
  void layoutBottomViewRect();
  void SetOriPos();
  void UpByPush();
  void ResetByPull();

  RectTransform* GetShuffleBtnTran() const { return SlotTransform(kShuffleSlot); }
  RectTransform* GetHintBtnTran() const { return SlotTransform(kHintSlot); }
  RectTransform* GetFanBtnTran() const { return SlotTransform(kFanSlot); }
  RectTransform* GetBonusBtnTran() const { return SlotTransform(kBonusWordSlot); }

  void PlayCoinAnimation();

  void HandleSendEmail(std::function<void()> before, std::function<void()> after,
                       std::function<void()> afterFile);
  void SendEmail();
  // The subject and body SendEmail hands to the mail composer.
  static std::string SupportMailSubject();
  static std::string SupportMailBody(const DeviceReport& device);
  static DeviceReport CurrentDeviceReport();

  bool isPopupViewAboutToShow() const;
  void TryShowPopupViewOnLaunch();

  void Awake() override;
  void OnEnable() override { Instance = this; }
  void Start() override;
  void Update() override;

 private:
  RectTransform* SlotTransform(int slot) const;
  UIViewAnimatableButton* Slot(int slot) const {
    return ButtonAnimationController[static_cast<size_t>(slot)].get();
  }
  void FindElements();
  void RaiseCountChange();
  void SetTopInForeground(bool foreground);
  void Highlight(int slot);
  void RemoveHighlight(int slot);
  Routine ScreenShotSequence();
  static void RaiseOnce(Event<>& hook, Subscriptions& handlers);

  bool barLaidOut_ = false;
  GameEventLink hub_;
  Subscriptions beforeHandlers_, afterHandlers_, afterFileHandlers_;
};

// One flight of coins into the coin counter: how many, how far apart, how long and how they look.
struct CoinFlight {
  int count = 5;
  float stagger = 0.02f;             // seconds between two coins' starts
  float duration = 0.5f;             // one coin's flight
  float minScale = 1, maxScale = 1;  // each coin's random starting scale
  float endScale = 0;                // the scale each coin shrinks to over its flight; 0: it keeps its size
  float fadeInShare = 0.8f;  // the part of the flight the coin fades in over; it fades out over the rest
};

// Coins of `prefab` made under `parent` appear at random spots up to half of `place`'s width around
// its anchored position and fly along a bend to `target`, each sounding as it starts and lands.
void FlyCoins(const std::string& prefab, SceneObject* parent, const RectTransform& place,
              const RectTransform& target, const CoinFlight& flight);

// On a toolbar or pop-up button: its click calls the controller operation `action` names
// ("GoBack", "ShowLanguageDialog", ...), so which button does what is written in the layout file.
class UIViewControllerTap : public Behaviour {
 public:
  std::string action;

  void Start() override;
  using Operation = void (UIViewController::*)();
  // The operations a layout may name.
  static const std::vector<std::pair<std::string_view, Operation>>& Actions();
  // The operation `name` names, or null.
  static Operation Find(std::string_view name);
};

}  // namespace tavlo
