// The screen controller base: toolbar slots, the pop-up stack, taps and lock, bar, coins and mail.
#include "screens/UIViewController.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "audio/CoinSoundControl.h"
#include "board/GestureController.h"
#include "board/TavloLetterLayout.h"
#include "board/WordTray.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/ScreenCapture.h"
#include "platform/resources/Resources.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Canvas.h"
#include "progress/GUIDateTime.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationController.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/LanguageDilogController.h"
#include "screens/SceneButtons.h"
#include "screens/UISceneStateMachine.h"
#include "uikit/GUIBezierPathTool.h"
#include "uikit/GUIEventHandler.h"
#include "uikit/ScreenFitting.h"

namespace tavlo {
namespace {

// Runs the toolbar, pop-ups, bottom bar, flying coins and support screenshot shared by the game's
// screens. Scene changes reach PrepareForView, which moves toolbar slots in or out by comparing
// two per-scene slot lists. Taps come in by name through UIViewControllerTap, and many are handed
// on to the presenting state machine if it supports the action. Pop-ups live on two parallel
// stacks, one of views and one of their objects, which must be pushed and popped together. Awake
// publishes Instance and installs the hooks that feed those stacks; Start then finds the elements
// before it lays out the bar.
constexpr const char* kLog = "[UIViewController] ";

// Depth-first search that tests the object itself before its children, so with duplicate names the
// first in child order wins. An object already waiting to be destroyed is passed over, but its
// children are still searched. Inactive objects count as matches.
SceneObject* FindInSubtree(SceneObject* o, const std::string& name) {
  if (o->name == name && !o->pendingDestroy()) return o;
  for (const auto& child : o->children())
    if (SceneObject* found = FindInSubtree(child.get(), name)) return found;
  return nullptr;
}

// Pop-up pages are inactive until opened, so the scene-wide Find (active objects only) misses them.
SceneObject* FindAnywhere(const std::string& name) {
  for (SceneObject* root : World::Get().roots())
    if (SceneObject* found = FindInSubtree(root, name)) return found;
  return nullptr;
}

// Asks the presenting machine for one optional ability through dynamic_cast. The result is null
// when there is no manager, no presenting machine, or a machine without that ability, so a caller
// that tests it simply ignores the tap on such a screen.
template <class Capability>
Capability* CurrentMachineAs() {
  ApplicationSceneManager* manager = ApplicationSceneManager::Instance;
  return manager ? dynamic_cast<Capability*>(manager->PresentingSceneFSM()) : nullptr;
}

bool Contains(const std::vector<int>& list, int slot) {
  return std::find(list.begin(), list.end(), slot) != list.end();
}

// Opening a page is only a SetActive here; nothing is pushed onto the stack by this call. A page
// that was never found or has since been destroyed leaves the weak reference empty, and the call
// does nothing.
void Activate(const WeakRef<SceneObject>& page) {
  if (SceneObject* o = page.get()) o->SetActive(true);
}

}  // namespace

UIViewController::UIViewController() {
  executionOrder = kExecutionOrder;
  // The play list is shared by three scenes, so moving between two of them changes no slot of the
  // list. The numbers are the N of the \"SlotN\" objects that FindElements looks up.
  const std::vector<int> play{1, 2, 3, 4, 5, 8, 9};
  const std::vector<int> selection{1, 2, 3};
  ButtonIndexArrayForScene[SceneIndex(SceneType::Home)] = {0, 1, 3};
  ButtonIndexArrayForScene[SceneIndex(SceneType::GamePlay)] = play;
  ButtonIndexArrayForScene[SceneIndex(SceneType::GameComplete)] = {3, 7};
  ButtonIndexArrayForScene[SceneIndex(SceneType::LevelSelect)] = selection;
  ButtonIndexArrayForScene[SceneIndex(SceneType::ChapterSelect)] = selection;
  ButtonIndexArrayForScene[SceneIndex(SceneType::Calendar)] = selection;
  ButtonIndexArrayForScene[SceneIndex(SceneType::NewGamePlay)] = play;
  ButtonIndexArrayForScene[SceneIndex(SceneType::TriviaGamePlay)] = play;
}

void UIViewController::Awake() {
  // Set before the hooks below are installed, since they capture nothing and reach the controller
  // through Instance at call time. With Instance null they do nothing, and tryHidePresendingView
  // answers false.
  Instance = this;
  // Pop-up views and the back key reach the stack through the application controller's hooks, so
  // every pop-up shown joins this one stack.
  ApplicationController::hooks.pushViewToPresendingStack = [](SceneObject* go) {
    if (Instance) Instance->PushViewToPresendingStack(go);
  };
  ApplicationController::hooks.popPresendingViewMatchGameObject = [](SceneObject* go) {
    if (Instance) Instance->PopPresendingViewMatchGameObject(go);
  };
  ApplicationController::hooks.tryHidePresendingView = [] {
    return Instance && Instance->TryHidePresendingView();
  };
  // The board's gesture gate and word tray sit below the screens and cannot listen here themselves;
  // the ones of the moment (the board may be built again) are told.
  Listen(onPopupViewOnScreen.Subscribe([] {
    if (GestureController::Instance) GestureController::Instance->OnPopupViewOnScreen();
    if (PickupLetterTextController::Instance) PickupLetterTextController::Instance->OnPopupViewOnScreen();
  }));
  // Only the gesture gate is told about the clear event; the word tray hears just the on-screen
  // one above.
  Listen(onPopupViewClear.Subscribe([] {
    if (GestureController::Instance) GestureController::Instance->OnPopupViewClear();
  }));
  hub_.Follow([this](GameEventController& hub, Subscriptions& handlers) {
    handlers += hub.onBonusWordReveal.Subscribe([this] { ShowBonusWordBtn(); });
    handlers += hub.onWordCollectCompleted.Subscribe([this] { disableButtonOnGameComplete(); });
  });
}

// The elements are looked up first because layoutBottomViewRect at the end needs BottomViewRect.
// The scene manager and the event handler are each read once here, so one that appears later is
// not followed.
void UIViewController::Start() {
  FindElements();
  if (ApplicationSceneManager* manager = ApplicationSceneManager::Instance) {
    Listen(manager->onPresentingSceneChange.Subscribe(
        [this](SceneType source, SceneType destination) { PrepareForView(source, destination); }));
  } else {
    Debug::LogWarning(std::string(kLog) + "no scene manager: the toolbar does not follow screen changes");
  }
  if (GUIEventHandler* ui = GUIEventHandler::Instance) {
    Listen(ui->onRateViewDisplay.Subscribe([this] { DisplayRateView(); }));
    Listen(ui->onEnterPlayGameView.Subscribe([this] { OnEnterPlayGameView(); }));
    Listen(ui->onBannerADAboutToShow.Subscribe([this] { handleBannerAdLayout(); }));
    // A new ad height affects both the height of the bar and its offset from the bottom, so both
    // layouts run again.
    Listen(ui->testOnAdHeightChange.Subscribe([this] {
      layoutBottomViewRect();
      handleBannerAdLayout();
    }));
  }
  layoutBottomViewRect();
}

// Polls until the game configuration is ready, then places the bar once. barLaidOut_ is set before
// the call and stops later frames from repeating it; further changes arrive through the events
// subscribed in Start.
void UIViewController::Update() {
  if (barLaidOut_ || !GameConfig::IsReady()) return;
  barLaidOut_ = true;
  handleBannerAdLayout();
}

void UIViewController::FindElements() {
  const std::string who = std::string(kLog) + "toolbar";
  // Gaps in the numbering are allowed: a missing slot is skipped silently and stays null, which is
  // why users of Slot() test the result. An object with the right name but no
  // UIViewAnimatableButton gets a warning, and its slot stays empty too.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SceneObject* o = FindInSubtree(gameObject, "Slot" + std::to_string(slot));
    if (!o) continue;
    if (auto* button = o->GetComponent<UIViewAnimatableButton>())
      ButtonAnimationController[static_cast<size_t>(slot)] = button;
    else
      Debug::LogWarning(who + ": '" + o->path() + "' carries no UIViewAnimatableButton");
  }
  int found = 0;
  for (const auto& slot : ButtonAnimationController) found += slot ? 1 : 0;
  if (found == 0) Debug::LogWarning(who + ": no toolbar slots under '" + gameObject->path() + "'");
  if (UIViewAnimatableButton* fan = Slot(kFanSlot)) FanBtn = fan->GetComponent<Button>();
  // These three are searched under this object only, unlike the pages below, which may sit
  // anywhere in the scene. A missing one is logged and left null, and the code that uses it then
  // returns early.
  auto rectOf = [this](const char* name) -> RectTransform* {
    SceneObject* o = FindInSubtree(gameObject, name);
    if (!o)
      Debug::LogWarning(std::string(kLog) + "no element '" + name + "' under '" + gameObject->path() + "'");
    return o ? o->rectTransform() : nullptr;
  };
  BottomViewRect = rectOf("BottomBar");
  coinGeneratePlace = rectOf("CoinGeneratePlace");
  coinTarget = rectOf("CoinTarget");

  dailyRewardPanel = FindAnywhere(kDailyRewardPanelName);
  simpleDictionary = FindAnywhere(kSimpleDictionaryName);
  MainDictionaryPage = FindAnywhere(kMainDictionaryPageName);
  BonusWordDictionaryPage = FindAnywhere(kBonusWordDictionaryPageName);
  rateView = FindAnywhere(kRateViewName);
  settingPage[0] = FindAnywhere(kHomeSettingPageName);
  settingPage[1] = FindAnywhere(kSettingPageName);
  // Found by component type instead of by name. The true argument includes inactive objects, as
  // the dialog may be closed at this moment.
  if (auto* picker = SceneObject::FindObjectOfType<LanguageDilogController>(true))
    LanguageDialogObj = picker->gameObject;
  std::string missing;
  // Collects the names into one comma-separated log line. Two absent pages give \"A, B\", because
  // the separator is added only once the text already holds a name.
  auto note = [&missing](const WeakRef<SceneObject>& page, const char* name) {
    if (!page) missing += std::string(missing.empty() ? "" : ", ") + name;
  };
  note(dailyRewardPanel, kDailyRewardPanelName);
  note(simpleDictionary, kSimpleDictionaryName);
  note(MainDictionaryPage, kMainDictionaryPageName);
  note(BonusWordDictionaryPage, kBonusWordDictionaryPageName);
  note(rateView, kRateViewName);
  note(settingPage[0], kHomeSettingPageName);
  note(settingPage[1], kSettingPageName);
  note(LanguageDialogObj, "LanguageDilogController");
  if (!missing.empty())
    Debug::Log(std::string(kLog) + "pop-ups not in this scene, their openers do nothing: " + missing);
}

RectTransform* UIViewController::SlotTransform(int slot) const {
  UIViewAnimatableButton* button = Slot(slot);
  return button ? button->transform() : nullptr;
}

// ---- scene change ----

void UIViewController::PrepareForView(SceneType source, SceneType destination) {
  auto listOf = [this](SceneType type) -> const std::vector<int>& {
    // Static because the lambda returns a reference, which must outlive the call. A scene type
    // outside the table gets this empty list: as a source it makes no slot leave, as a destination
    // it makes no slot enter.
    static const std::vector<int> none;
    const int index = SceneIndex(type);
    return index >= 0 && index < kSceneTypeSlots ? ButtonIndexArrayForScene[static_cast<size_t>(index)]
                                                 : none;
  };
  const std::vector<int>& from = listOf(source);
  const std::vector<int>& to = listOf(destination);
  for (int slot : from)
    if (!Contains(to, slot))
      if (UIViewAnimatableButton* button = Slot(slot)) button->Evacuate();
  for (int slot : to) {
    if (Contains(from, slot)) continue;
    UIViewAnimatableButton* button = Slot(slot);
    // Slot 1 enters through this path only while isFirstInHomeView is set. The flag is dropped on
    // that first pass even if the slot has no button.
    if (slot != 1) {
      if (button) button->Enter();
    } else if (isFirstInHomeView) {
      if (button) button->Enter();
      isFirstInHomeView = false;
    }
  }

  UIViewAnimatableButton* bonus = Slot(kBonusWordSlot);
  if (!bonus) return;
  // A button already on screen stays for the step from a play scene to GameComplete and for the
  // step from GameComplete back to GamePlay. Going from a play scene to any other destination
  // hides it, as does going from GameComplete to anything but GamePlay.
  if (bonus->didEnter) {
    if (destination != SceneType::GameComplete && IsPlayScene(source)) {
      HideBonusWordBtn();
    } else if (source == SceneType::GameComplete && destination != SceneType::GamePlay) {
      HideBonusWordBtn();
      if ((destination == SceneType::NewGamePlay || destination == SceneType::TriviaGamePlay) &&
          GameData::IsLastPlayingLevel())
        bonus->Enter();
      // Whether the button comes back has just been decided, so the check at the end must not
      // decide it a second time.
      return;
    }
  }
  // Covers arriving in a play scene with the button off screen, for example Home to GamePlay. It
  // enters only when the level is the last playing one; otherwise it waits for onBonusWordReveal,
  // which calls ShowBonusWordBtn.
  if (IsPlayScene(destination) && !bonus->didEnter && GameData::IsLastPlayingLevel()) bonus->Enter();
}

// The didEnter test makes repeated reveals harmless: a button already in place does not run its
// entrance again.
void UIViewController::ShowBonusWordBtn() {
  UIViewAnimatableButton* bonus = Slot(kBonusWordSlot);
  if (bonus && !bonus->didEnter) bonus->Enter();
}

void UIViewController::HideBonusWordBtn() {
  if (UIViewAnimatableButton* bonus = Slot(kBonusWordSlot)) bonus->Evacuate();
}

// ---- pop-up stack ----

IPopupView* UIViewController::PopupViewOf(SceneObject* go) {
  if (!go) return nullptr;
  for (Behaviour* b : go->GetComponents<Behaviour>())
    if (auto* view = dynamic_cast<IPopupView*>(b)) return view;
  return nullptr;
}

// The old top is put in the background before the new one goes on, while back() still refers to
// it. With one pop-up open, a second push raises onPopupViewClear and then onPopupViewOnScreen, so
// listeners finish in the on-screen state. Both stacks grow inside the same branch to keep their
// entries paired.
void UIViewController::PushViewToPresendingStack(SceneObject* go) {
  if (!currentPresendingViewObjectStack.empty()) HideForegroundPopView();
  if (IPopupView* view = PopupViewOf(go)) {
    currentPresendingViewStack.push_back(view);
    currentPresendingViewObjectStack.emplace_back(go);
  }
  RaiseCountChange();
}

// Keeps the top entry on the stack and only takes it out of view. onPopupViewClear is raised
// although the stack is not empty, so that event does not by itself mean that no pop-up is left.
void UIViewController::HideForegroundPopView() {
  if (currentPresendingViewObjectStack.empty()) return;
  SetTopInForeground(false);
  if (onPopupViewClear.HasListeners()) onPopupViewClear();
}

void UIViewController::ShowForegroundPopView() {
  if (currentPresendingViewObjectStack.empty()) return;
  SetTopInForeground(true);
  if (onPopupViewOnScreen.HasListeners()) onPopupViewOnScreen();
}

// In the background the top pop-up is not drawn (layer 8) and takes no input (raycaster off).
void UIViewController::SetTopInForeground(bool foreground) {
  // The object stack holds weak references, so the top may have been destroyed while its entry
  // remained; there is then nothing to switch.
  SceneObject* top = currentPresendingViewObjectStack.back().get();
  if (!top) return;
  top->layer = foreground ? SceneObject::kUILayer : SceneObject::kHiddenLayer;
  if (auto* raycaster = top->GetComponent<GraphicRaycaster>()) raycaster->SetEnabled(foreground);
}

// Closes whatever is on top and brings the next one forward. With A below B, B is taken off and
// closed, then A gets its layer and raycaster back. onPopupViewOnScreen can fire more than once on
// the way, from ShowForegroundPopView and again from RaiseCountChange, so its listeners must
// tolerate repeats. When the last pop-up goes, ShowForegroundPopView returns early and
// RaiseCountChange raises onPopupViewClear.
void UIViewController::PopViewFromPresendingStack() {
  if (!currentPresendingViewObjectStack.empty()) {
    // Off both stacks before it closes: its CloseView comes back here to leave the stack.
    SceneObject* top = currentPresendingViewObjectStack.back().get();
    IPopupView* view = currentPresendingViewStack.back();
    currentPresendingViewStack.pop_back();
    currentPresendingViewObjectStack.pop_back();
    // The view is called only while its object still carries it (it may have been destroyed).
    if (top && PopupViewOf(top) == view) view->CloseView();
  }
  ShowForegroundPopView();
  RaiseCountChange();
}

// Takes a pop-up off only if it is the top one; an object deeper in the stack, or null, removes
// nothing and just shows the current top again. This is also where a close begun by
// PopViewFromPresendingStack may come back: the entry is already gone by then, so the view is not
// closed twice, and with an empty stack the first line returns at once.
void UIViewController::PopPresendingViewMatchGameObject(SceneObject* go) {
  if (currentPresendingViewObjectStack.empty()) return;
  if (go && currentPresendingViewObjectStack.back().get() == go) {
    IPopupView* view = currentPresendingViewStack.back();
    currentPresendingViewStack.pop_back();
    currentPresendingViewObjectStack.pop_back();
    // The stored pointer is compared before it is used. If the object no longer carries that view,
    // the entry is still dropped but CloseView is not called.
    if (PopupViewOf(go) == view) view->CloseView();
  }
  ShowForegroundPopView();
  RaiseCountChange();
}

// The return value tells the caller whether the request was used up here: true when there was an
// entry to pop, false when no pop-up was open and the caller may act itself.
bool UIViewController::TryHidePresendingView() {
  if (currentPresendingViewObjectStack.empty()) return false;
  PopViewFromPresendingStack();
  return true;
}

// Chooses the event from the stack as it is now, so it must run after the push or pop it reports.
void UIViewController::RaiseCountChange() {
  Event<>& change = currentPresendingViewObjectStack.empty() ? onPopupViewClear : onPopupViewOnScreen;
  if (change.HasListeners()) change();
}

// ---- toolbar taps and pop-up openers ----

void UIViewController::GoBack() {
  if (TavloLetterLayout::isSceneInAnimPlay || !buttonCanResponse) return;
  if (auto* back = CurrentMachineAs<IBack>()) back->OnBackBtnTap();
}

void UIViewController::InviteFriends() {
  if (!buttonCanResponse) return;
  if (auto* invite = CurrentMachineAs<IInvite>()) invite->OnInviteBtnTap();
}

void UIViewController::OpenDictionary() {
  if (!buttonCanResponse) return;
  if (auto* dic = CurrentMachineAs<IDic>()) dic->OnDictionaryBtnTap();
}

// Not held by buttonCanResponse, and neither are the hint, the fan and the bonus word.
// OnGuideViewPresent sets that lock while it highlights one of the shuffle, hint or fan slots, so
// the highlighted button has to answer in spite of it.
void UIViewController::ShuffleWord() {
  if (auto* shuffle = CurrentMachineAs<IShuffle>()) shuffle->OnShuffleBtnTap();
}

void UIViewController::TakeTheHint() {
  if (auto* hint = CurrentMachineAs<IHint>()) hint->OnHintBtnTap();
}

void UIViewController::TakeTheFan() {
  if (auto* fan = CurrentMachineAs<IFan>()) fan->OnFanBtnTap();
}

void UIViewController::CheckBonusWord() {
  if (auto* bonus = CurrentMachineAs<IBonusWords>()) bonus->OnBonusWordBtnTap();
}

// Entry 0 is the home page's settings and entry 1 the one for other views. Without a GameData
// instance the view counts as not home. If only the other page exists, Activate finds an empty
// reference and nothing opens.
void UIViewController::OpenSettingPage() {
  if (!buttonCanResponse || (!settingPage[0] && !settingPage[1])) return;
  const bool home = GameData::Instance && GameData::Instance->CurrentView() == "HomeView";
  Activate(settingPage[home ? 0 : 1]);
}

void UIViewController::ShowLanguageDialog() {
  if (buttonCanResponse) Activate(LanguageDialogObj);
}

void UIViewController::OpenSimpleDictionary() { Activate(simpleDictionary); }
void UIViewController::OpenMainDictionary() { Activate(MainDictionaryPage); }
void UIViewController::DisplayRateView() { Activate(rateView); }
void UIViewController::ShowDailyReward() { Activate(dailyRewardPanel); }

// Works as a toggle. Closing goes through the stack instead of SetActive(false), so the entry is
// removed and the pop-up beneath comes forward. It pops the top entry without naming the page, and
// so relies on an open dictionary being the top one.
void UIViewController::OpenBonusWordDictionary() {
  SceneObject* page = BonusWordDictionaryPage.get();
  if (!page) return;
  if (page->activeSelf())
    PopViewFromPresendingStack();
  else
    page->SetActive(true);
}

// ---- lock and tutorials ----

void UIViewController::DisableButtonFor(float delay) {
  buttonCanResponse = false;
  Invoke("EnableButton", delay, [this] { EnableButton(); });
}

// The lock applies to every tutorial type, while only three types also lift a slot. The same
// string must be given to OnGuideViewDismiss, or the slot stays highlighted.
void UIViewController::OnGuideViewPresent(const std::string& type) {
  buttonCanResponse = false;
  if (type == "Shuffle") Highlight(kShuffleSlot);
  if (type == "Hint") Highlight(kHintSlot);
  if (type == "Fan") Highlight(kFanSlot);
}

void UIViewController::OnGuideViewDismiss(const std::string& type) {
  // After \"FirstEnterGame1\" the toolbar stays locked; the dismissal of a different tutorial or
  // EnableButton has to release it.
  if (type != "FirstEnterGame1") buttonCanResponse = true;
  if (type == "Shuffle") RemoveHighlight(kShuffleSlot);
  if (type == "Hint") RemoveHighlight(kHintSlot);
  if (type == "Fan") RemoveHighlight(kFanSlot);
}

// A canvas with its own sorting order lets one button draw above the tutorial without moving it in
// the hierarchy. The raycaster is needed along with it so that the button takes input on that
// canvas. Existing components are reused, so a repeated call adds no second pair.
void UIViewController::Highlight(int slot) {
  UIViewAnimatableButton* button = Slot(slot);
  if (!button) return;
  SceneObject* o = button->gameObject;
  Canvas* canvas = o->GetComponent<Canvas>();
  if (!canvas) canvas = o->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kHighlightSortingOrder;
  if (!o->GetComponent<GraphicRaycaster>()) o->AddComponent<GraphicRaycaster>();
}

void UIViewController::RemoveHighlight(int slot) {
  UIViewAnimatableButton* button = Slot(slot);
  if (!button) return;
  SceneObject* o = button->gameObject;
  // Undoes Highlight in reverse order, the raycaster before the canvas. Both are removed whoever
  // added them, so a toolbar slot should not depend on a canvas of its own.
  if (auto* raycaster = o->GetComponent<GraphicRaycaster>()) Destroy(raycaster);
  if (auto* canvas = o->GetComponent<Canvas>()) Destroy(canvas);
}

// Hides the tools that the player has not reached yet. With level order 4, shuffle (3) and hint
// (4) are shown, while both fan slots (5) stay hidden unless \"First_Play_Level_5\" is stored.
// That key keeps a tool visible when an earlier level is opened again. Without a current level the
// order is 0, and only the stored keys count.
void UIViewController::OnEnterPlayGameView() {
  if (Button* fan = FanBtn.get()) fan->interactable = true;
  const int order = GameInfoHolder::Instance && GameInfoHolder::Instance->currentLevel()
                        ? GameInfoHolder::Instance->currentLevel()->order
                        : 0;
  auto showFrom = [this, order](int slot, int level) {
    UIViewAnimatableButton* button = Slot(slot);
    if (!button) return;
    const bool shown = order >= level || PlayerPrefs::HasKey("First_Play_Level_" + std::to_string(level));
    button->gameObject->SetActive(shown);
  };
  showFrom(kShuffleSlot, 3);
  showFrom(kHintSlot, 4);
  showFrom(kFanSlot, 5);
  showFrom(kFanTutorialSlot, 5);
}

// ---- bottom bar ----

void UIViewController::layoutBottomViewRect() {
  RectTransform* bar = BottomViewRect.get();
  if (!bar) return;
  const float r = ScaleControl::currentRatio();
  float h = bar->rect().height;
  const bool banner = isBannerShown && isBannerShown();
  if (banner) {
    if (r < 1) h = (r * 1920 - 140 - (UIBannerAdHeight ? UIBannerAdHeight() : 0)) * 0.5494506f;
  } else {
    h = r < 1 ? (r * 1920 - 140) * 0.5494506f : h * r;
  }
  // Axis 1 is the vertical one, so the width is left alone.
  bar->SetSizeWithCurrentAnchors(1, h);
}

void UIViewController::handleBannerAdLayout() {
  RectTransform* bar = BottomViewRect.get();
  if (!bar) return;
  // Lifts the bar by the ad height less bannerOffset: a height of 150 and an offset of 20 would
  // put it at y = 130. An unset height callback counts as 0. Without a banner the bar goes back to
  // 0 and pullPushPanel, if set, is called.
  if (isBannerShown && isBannerShown()) {
    bar->anchoredPosition = {0, (UIBannerAdHeight ? UIBannerAdHeight() : 0) - bannerOffset};
  } else {
    bar->anchoredPosition = {0, 0};
    if (pullPushPanel) pullPushPanel();
  }
}

// Remembers the resting height for ResetByPull. It must be called while the bar is at rest, before
// UpByPush, or the pushed position would be taken as the one to return to.
void UIViewController::SetOriPos() {
  if (RectTransform* bar = BottomViewRect.get()) oriPosY = bar->anchoredPosition.y;
}

void UIViewController::UpByPush() {
  if (RectTransform* bar = BottomViewRect.get()) DOAnchorPosY(bar, kBarPushedY, kBarMoveSeconds);
}

void UIViewController::ResetByPull() {
  if (RectTransform* bar = BottomViewRect.get()) DOAnchorPosY(bar, oriPosY, kBarMoveSeconds);
}

// ---- coins ----

void FlyCoins(const std::string& prefab, SceneObject* parent, const RectTransform& place,
              const RectTransform& target, const CoinFlight& flight) {
  // Half the width serves for both axes, so the coins scatter over a square whatever the height of
  // the place. A width of 80 moves a coin up to 40 either way in x and in y.
  const float half = place.rect().width * 0.5f;
  for (int k = 0; k < flight.count; ++k) {
    SceneObject* coin = Instantiate(prefab, parent);
    // A failed instantiation ends the whole flight; coins already started go on flying.
    if (!coin) return;
    RectTransform* rt = coin->rectTransform();
    rt->SetLocalPosition({0, 0, 0});
    const float scale = Random::Range(flight.minScale, flight.maxScale);
    rt->localScale = {scale, scale, scale};
    rt->anchoredPosition =
        place.anchoredPosition + Vector2{Random::Range(-half, half), Random::Range(-half, half)};
    coin->SetActive(true);

    // Read only after anchoredPosition is set, so that the path begins at the coin's scattered
    // place.
    const Vector3 start = rt->position();
    const Vector3 end = target.position();
    // Bends the path toward the lower left corner of the box around start and end. From (100, 0)
    // to (0, 200) the corner is (0, 0) and the middle (50, 100), which puts the control point at
    // 0.6 of the way, (30, 60). If the start is itself that corner, the control point falls on the
    // straight line and the path does not bend.
    const Vector3 corner{std::min(start.x, end.x), std::min(start.y, end.y), start.z};
    const Vector3 middle = start + (end - start) * 0.5f;
    const Vector3 control = corner + (middle - corner) * 0.6f;
    const float delay = static_cast<float>(k) * flight.stagger;

    const std::vector<Vector3> path = GUIBezierPathTool::bezierPathForPoints({start, control, end}, 5);
    // Each point gets an equal share of the duration, so the steps add up to flight.duration
    // however many points there are. The minimum of 1 avoids a division by zero for an empty path.
    const float step = flight.duration / static_cast<float>(std::max<size_t>(path.size(), 1));
    SequencePtr move = Sequence::Create();
    for (const Vector3& point : path) move->Append(DOMove(rt, point, step));
    // The coin may be destroyed before its flight ends, for instance with its parent, so the
    // callback holds a weak reference and tests it.
    WeakRef<SceneObject> coinRef(coin);
    move->AppendCallback([coinRef] {
      if (CoinSoundControl::Instance) CoinSoundControl::Instance->PlayCoinDoneSound(0);
      if (SceneObject* c = coinRef.get()) Destroy(c, 0.1f);
    });
    move->SetDelay(delay);
    if (CoinSoundControl::Instance) CoinSoundControl::Instance->PlayCoinSound(delay);
    // Runs beside the move with the same delay and length, so the coin reaches its final size on
    // arrival. An endScale of 0 or less leaves the random starting size.
    if (flight.endScale > 0) DOScale(rt, flight.endScale, flight.duration)->SetDelay(delay);

    Image* image = coin->GetComponent<Image>();
    if (!image) image = coin->GetComponentInChildren<Image>(true);
    if (image) {
      SequencePtr fade = Sequence::Create();
      // The two fades share the flight time: with fadeInShare 0.8 and a duration of 1 second, 0.8
      // seconds go to full opacity and 0.2 to fading out, ending together with the move.
      fade->Append(DOFade(image, 1, flight.duration * flight.fadeInShare));
      fade->Append(DOFade(image, 0, flight.duration * (1 - flight.fadeInShare)));
      fade->SetDelay(delay);
    }
  }
}

void UIViewController::PlayCoinAnimation() {
  RectTransform* place = coinGeneratePlace.get();
  RectTransform* target = coinTarget.get();
  if (!place || !target) {
    Debug::LogWarning(std::string(kLog) + "no coin area or coin target: no coins fly");
    return;
  }
  // Checked once up front, so that a missing template gives one warning and no attempt to create
  // coins.
  if (!Resources::HasTemplate(coinPrefab)) {
    Debug::LogWarning(std::string(kLog) + "no coin template '" + coinPrefab + "': no coins fly");
    return;
  }
  CoinFlight flight;
  flight.count = kCoinCount;
  flight.stagger = kCoinStagger;
  flight.duration = CoinAnimationDuration;
  flight.minScale = 0.7692308f;
  flight.maxScale = 0.7769231f;
  flight.fadeInShare = 0.8f;
  FlyCoins(coinPrefab, gameObject, *place, *target, flight);
}

// ---- screenshot and support mail ----

void UIViewController::RaiseOnce(Event<>& hook, Subscriptions& handlers) {
  if (hook.HasListeners()) hook();
  hook.Clear();
  handlers.Clear();
}

// Each callback is optional and must be subscribed before the coroutine starts, because the
// sequence raises the first hook ahead of its first wait.
void UIViewController::HandleSendEmail(std::function<void()> before, std::function<void()> after,
                                       std::function<void()> afterFile) {
  if (before) beforeHandlers_ += beforeScreenShot.Subscribe(std::move(before));
  if (after) afterHandlers_ += afterScreenShot.Subscribe(std::move(after));
  if (afterFile) afterFileHandlers_ += afterScreenShotFileCreate.Subscribe(std::move(afterFile));
  StartCoroutine(ScreenShotSequence());
}

Routine UIViewController::ScreenShotSequence() {
  RaiseOnce(beforeScreenShot, beforeHandlers_);
  const std::filesystem::path file =
      std::filesystem::path(Application::persistentDataPath()) / kScreenShotFileName;
  std::error_code ec;
  // An old screenshot has to go first, since the wait at the end tests only whether the file
  // exists and would otherwise accept the previous one. The error_code form reports a failure
  // without throwing, and a file that was not there is no error.
  std::filesystem::remove(file, ec);
  // Lets the frame finish after the before-handlers have run, so that what they changed on screen
  // can be drawn before the capture.
  co_await EndOfFrame{};
  const bool asked = ScreenCapture::CaptureScreenshot(kScreenShotFileName);
  co_await EndOfFrame{};
  RaiseOnce(afterScreenShot, afterHandlers_);
  if (!asked) {
    // Nothing will ever write the file; waiting for it would hold the mail's hook for good.
    Debug::LogWarning(std::string(kLog) + "the screen could not be captured; no screenshot for the mail");
    afterScreenShotFileCreate.Clear();
    afterFileHandlers_.Clear();
    co_return;
  }
  // The capture may finish later than the request, so the file is polled for. The last hook is
  // raised only once it exists, which is what a mail with the file attached has to wait for.
  WaitUntil written([file] {
    std::error_code exists;
    return std::filesystem::exists(file, exists);
  });
  co_await written;
  RaiseOnce(afterScreenShotFileCreate, afterFileHandlers_);
}

std::string UIViewController::SupportMailSubject() { return "Game Support (Tavlo)"; }

std::string UIViewController::SupportMailBody(const DeviceReport& device) {
  const std::string lineBreak = "\n";
  // Ten line breaks come first and leave room to write above the report.
  std::string body(10, '\n');
  char resolution[64];
  // Two ints take at most 11 characters each and the separator 3, so 64 bytes always suffice. A
  // screen of 1080 by 1920 gives \"1080 * 1920\".
  std::snprintf(resolution, sizeof resolution, "%d * %d", device.screenWidth, device.screenHeight);
  const std::vector<std::string> lines{"Please don't delete the important info below!",
                                       "Version:" + device.operatingSystem,
                                       "Model:" + device.deviceModel,
                                       std::string("Resolution:") + resolution,
                                       "Language:" + device.languageDisplayName,
                                       "Level:" + std::to_string(device.unlockLevel),
                                       "App Version:" + device.appVersion,
                                       "Code:" + device.countryCode};
  // The break goes before each line but the first, so the body ends without one.
  for (size_t i = 0; i < lines.size(); ++i) body += (i ? lineBreak : "") + lines[i];
  return body;
}

UIViewController::DeviceReport UIViewController::CurrentDeviceReport() {
  DeviceReport device;
  utsname machine{};
  // If uname fails, both fields keep their initial values and the report is still made. On success
  // the system text joins name and release with a space, such as \"Linux 6.1\".
  if (uname(&machine) == 0) {
    device.operatingSystem = std::string(machine.sysname) + " " + machine.release;
    device.deviceModel = machine.machine;
  }
  device.appVersion = TAVLO_APP_VERSION;
  // The language's own folder name of its texts ("English"), or its two-letter name before they load.
  const auto language = static_cast<size_t>(LanguageService::CurrentLanguage());
  const std::vector<std::string>& names = LanguageService::Instance().LanguageNames;
  device.languageDisplayName = language < names.size() ? names[language] : LanguageService::GetLanguageName();
  device.screenWidth = Screen::width;
  device.screenHeight = Screen::height;
  device.unlockLevel = GameData::UnlockLevel();
  device.countryCode = GameData::CountryCode();
  return device;
}

// Builds the complete mail but only logs its subject, body length and attachment path. The path is
// put together from the same folder and file name that ScreenShotSequence waits on.
void UIViewController::SendEmail() {
  const std::string subject = SupportMailSubject();
  const std::string body = SupportMailBody(CurrentDeviceReport());
  const std::string attachment = Application::persistentDataPath() + "/" + kScreenShotFileName;
  Debug::Log(std::string(kLog) + "mail is not available on this machine; the support mail \"" + subject +
             "\" (" + std::to_string(body.size()) + " characters, screenshot " + attachment +
             ") was not sent");
}

// ---- launch pop-ups ----

// The daily gift opens on a new day's first launch, when the scene has its panel; without one nothing
// will open, and the home screen must not hold its play button for it.
bool UIViewController::isPopupViewAboutToShow() const {
  return GUIDateTime::isNewDay && dailyRewardPanel.get();
}

// Opens the panel one second after the call. The timer is set even when the scene has no panel;
// ShowDailyReward then finds an empty reference and does nothing.
void UIViewController::TryShowPopupViewOnLaunch() {
  if (GUIDateTime::isNewDay) Invoke("ShowDailyReward", 1, [this] { ShowDailyReward(); });
}

}  // namespace tavlo

namespace tavlo {

// Maps the action names set on buttons to member functions. The table is built on first use and
// then kept, and its names must match the buttons' `action` text exactly, including case. A new
// toolbar action needs an entry here before a button can use it.
const std::vector<std::pair<std::string_view, UIViewControllerTap::Operation>>&
UIViewControllerTap::Actions() {
  static const std::vector<std::pair<std::string_view, Operation>> actions = {
      {"GoBack", &UIViewController::GoBack},
      {"InviteFriends", &UIViewController::InviteFriends},
      {"ShuffleWord", &UIViewController::ShuffleWord},
      {"TakeTheHint", &UIViewController::TakeTheHint},
      {"TakeTheFan", &UIViewController::TakeTheFan},
      {"CheckBonusWord", &UIViewController::CheckBonusWord},
      {"OpenDictionary", &UIViewController::OpenDictionary},
      {"OpenSettingPage", &UIViewController::OpenSettingPage},
      {"ShowLanguageDialog", &UIViewController::ShowLanguageDialog},
      {"OpenSimpleDictionary", &UIViewController::OpenSimpleDictionary},
      {"OpenMainDictionary", &UIViewController::OpenMainDictionary},
      {"OpenBonusWordDictionary", &UIViewController::OpenBonusWordDictionary},
      {"DisplayRateView", &UIViewController::DisplayRateView},
      {"ShowDailyReward", &UIViewController::ShowDailyReward},
  };
  return actions;
}

// A linear search that returns null for an unknown name; Start turns that into a warning and
// leaves the button unconnected.
UIViewControllerTap::Operation UIViewControllerTap::Find(std::string_view name) {
  for (const auto& [known, operation] : Actions())
    if (known == name) return operation;
  return nullptr;
}

void UIViewControllerTap::Start() {
  Button* button = gameObject->GetComponent<Button>();
  if (!button) {
    Debug::LogWarning(std::string(kLog) + "'" + gameObject->path() + "' taps \"" + action +
                      "\" but has no Button");
    return;
  }
  const Operation operation = Find(action);
  if (!operation) {
    Debug::LogWarning(std::string(kLog) + "'" + gameObject->path() + "': no toolbar action \"" + action +
                      "\"");
    return;
  }
  // The action is resolved once at start, but the controller is looked up on each tap. The button
  // thus reaches whichever controller is current, and a tap while there is none is ignored.
  Listen(button->onClick.Subscribe([operation] {
    if (UIViewController* controller = UIViewController::Instance) (controller->*operation)();
  }));
}

}  // namespace tavlo
