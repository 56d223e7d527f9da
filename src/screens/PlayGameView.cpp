// The play screen: its controller's fades and events, its view's title and buttons, and its board.
#include "screens/PlayGameView.h"

#include <memory>

#include "board/BoardScene.h"
#include "board/LinesController.h"
#include "board/MatchedWordHandler.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetterLayout.h"
#include "board/TestNewModeLayout.h"
#include "board/WordTray.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/UiShortcuts.h"
#include "platform/ui/Button.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/WordDictionary.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/BonusWordBtn.h"
#include "screens/UIViewController.h"
#include "uikit/BackgroundControl.h"
#include "uikit/GUIEventHandler.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

// ---- PlayGameViewController ----

void PlayGameViewController::ViewWillAppear() {
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->ShowBackgroundCanvas();
  // Set before the event is raised. The view and the board subscribe only in their Start, and read
  // this flag there to catch up on an appearance they missed.
  shown = true;
  Root()->SetActive(true);
  FadeIn();
  // Raised after the root is active; on this event the view prepares its title and buttons and the
  // board is built.
  onViewWillAppear();
}

void PlayGameViewController::ViewWillDisappear() {
  shown = false;
  FadeOut();
  // The listeners hear of the change at once, not after the fade.
  onViewWillDisAppear();
}

void PlayGameViewController::OnDictionaryBtnTap() {
  if (UIViewController::Instance) UIViewController::Instance->OpenMainDictionary();
}

void PlayGameViewController::OnBonusWordBtnTap() {
  if (UIViewController::Instance) UIViewController::Instance->OpenBonusWordDictionary();
  BonusView();
}

// ---- PlayGameView ----

void PlayGameView::ResolveAll() {
  // The names passed along identify the field being resolved. The methods below still test each
  // reference for null, so a screen lacking an element skips just that part.
  SelectChapterObj.Resolve(*this, "PlayGameView's \"SelectChapterObj\"");
  LevelText.Resolve(*this, "PlayGameView's \"LevelText\"");
  AaBtn.Resolve(*this, "PlayGameView's \"AaBtn\"");
  GamePanelRect.Resolve(*this, "PlayGameView's \"GamePanelRect\"");
}

void PlayGameView::Start() {
  ResolveAll();
  // Must be set before the Prepare call at the end of this method, because Prepare returns at once
  // while it is false.
  started_ = true;
  // Each play screen has its own controller beside its view; the singleton is whichever was enabled last.
  controller_ = gameObject->GetComponentInParent<PlayGameViewController>();
  // With no controller among the parents, the singleton serves instead. If that is missing too,
  // the screen still starts but hears no appearance events.
  if (!controller_) controller_ = PlayGameViewController::Instance;
  if (PlayGameViewController* controller = controller_.get()) {
    listeners_ += controller->onViewWillAppear.Subscribe([this] { Prepare(); });
    listeners_ += controller->onViewWillDisAppear.Subscribe([this] { TryHideAaBtn(); });
  }
  // These handlers go into the collection that hub_ supplies, not into listeners_, which is why
  // OnDestroy clears the two separately.
  hub_.Follow([this](GameEventController& hub, Subscriptions& handlers) {
    handlers += hub.onWordReveal.Subscribe([this] { TryShowAaBtn(); });
    handlers += hub.onBonusWordReveal.Subscribe([this] { TryShowAaBtn(); });
    // Once the words are collected, SelectChapter is refused; OnEnable lifts the lock when the
    // screen is next enabled.
    handlers += hub.onWordCollectCompleted.Subscribe([this] { buttonCanResponse = false; });
  });
  if (GUIEventHandler* gui = GUIEventHandler::Instance) {
    listeners_ += gui->onBannerADAboutToShow.Subscribe([this] { HandleBannerAdLayout(); });
    listeners_ += gui->testOnAdHeightChange.Subscribe([this] { HandleBannerAdLayout(); });
  }
  // A language change needs the title alone rewritten, not the whole of Prepare.
  listeners_ += LanguageService::ChangeLanguageEvent.Subscribe([this] { SetTitle(); });
  if (RectTransform* chapter = SelectChapterObj.get())
    if (Button* button = chapter->gameObject->GetComponent<Button>())
      listeners_ += button->onClick.Subscribe([this] { SelectChapter(); });
  // The screen appeared before this first frame: prepare what its appearance asked for.
  if (controller_ && controller_->shown) Prepare();
}

void PlayGameView::OnEnable() {
  // Only a stored 2 is put back to 0, and only while IsInstallPlay is set. A missing key reads as
  // 0 and is left alone.
  if (PlayerPrefs::GetInt(kFirstInKey, 0) == 2 && GameConfig::IsInstallPlay)
    PlayerPrefs::SetInt(kFirstInKey, 0);
  if (GUIEventHandler::Instance) GUIEventHandler::Instance->EnterPlayGameView();
  // Lifts a lock left over from the previous game, such as the one set when its words were
  // collected.
  buttonCanResponse = true;
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->IsLevelCompletedSetToFalse();
}

void PlayGameView::OnDisable() {
  // The same reset as in OnEnable, so the completed state is cleared both on entering and on
  // leaving.
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->IsLevelCompletedSetToFalse();
}

void PlayGameView::OnDestroy() {
  // The handlers capture a plain this pointer, so they must be gone before the object is.
  hub_.Clear();
  listeners_.Clear();
}

void PlayGameView::Prepare() {
  // Before Start the element references are not resolved, so there is nothing to prepare; Start
  // calls this itself if the screen is already shown.
  if (!started_) return;
  if (BackgroundControl::Instance) BackgroundControl::Instance->SetBackgrounImage();
  if (RectTransform* chapter = SelectChapterObj.get())
    chapter->gameObject->SetActive(!GameData::IsDailyMode());
  SetTitle();
  TryShowAaBtn();
  HandleBannerAdLayout();
  if (BonusWordBtn* bonus = BonusWordBtn::Instance) bonus->UpdateText();
}

void PlayGameView::SetTitle() {
  Text* title = LevelText.get();
  if (!title) return;
  LanguageService& texts = LanguageService::Instance();
  if (GameData::IsDailyMode()) {
    title->text = texts.GetStringByKey("Daily", "DAILY");
    return;
  }
  std::string format = texts.GetStringByKey("Level", "Level {0}");
  const GameInfoHolder* holder = GameInfoHolder::Instance;
  // With no level in progress the number is an empty string, and the title shows the format's
  // other words alone.
  const std::string order =
      holder && holder->currentLevel() ? std::to_string(holder->currentLevel()->order) : std::string();
  // Replaces the three characters of "{0}" with the level's order: for order 12, "Level {0}" has
  // its slot at 6 and becomes "Level 12". A text without the slot is shown unchanged.
  const size_t slot = format.find("{0}");
  if (slot != std::string::npos) format.replace(slot, 3, order);
  title->text = format;
}

void PlayGameView::TryShowAaBtn() {
  UIViewAnimatableButton* button = AaBtn.get();
  if (!button || button->didEnter) return;
  const MatchedWordHandler* matched = MatchedWordHandler::Instance;
  // A revealed bonus word also leads here, but the button enters only when at least one level word
  // has been matched.
  if (matched && !matched->matchedLevelWord.empty()) button->Enter();
}

// Unlike TryShowAaBtn, this does not look at the matched list; the caller vouches that a word was
// matched.
void PlayGameView::OnWordMatched() {
  UIViewAnimatableButton* button = AaBtn.get();
  if (button && !button->didEnter) button->Enter();
}

void PlayGameView::TryHideAaBtn() {
  UIViewAnimatableButton* button = AaBtn.get();
  if (button && button->didEnter) button->Evacuate();
}

void PlayGameView::HandleBannerAdLayout() {
  RectTransform* panel = GamePanelRect.get();
  if (!panel) return;
  // isBannerShown may be unset, which counts as no banner. The panel gets one of two fixed
  // positions rather than a shift, so repeated notifications do not move it further.
  const bool banner = UIViewController::isBannerShown && UIViewController::isBannerShown();
  panel->anchoredPosition = banner ? kPanelWithBanner : kPanelWithoutBanner;
}

void PlayGameView::SelectChapter() {
  // Refused while the buttons are locked or while the letter layout's animation flag is set.
  if (!buttonCanResponse || TavloLetterLayout::isSceneInAnimPlay) return;
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
}

void PlayGameView::OpenDictionary() {
  if (UIViewController::Instance) UIViewController::Instance->OpenDictionary();
}

void PlayGameView::TryShowBonusWordBtn() {
  UIViewController* ui = UIViewController::Instance;
  // The bonus button stays away until the player has discovered at least one bonus word.
  if (!ui || !WordDictionary::Instance || WordDictionary::Instance->playerDiscoveredBonusWord.empty()) return;
  if (UIViewAnimatableButton* button = ui->ButtonAnimationController[UIViewController::kBonusWordSlot].get())
    button->Enter();
}

void PlayGameView::GameCompleted() {
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->SwitchToCompleteGameScene();
}

void PlayGameView::DisableButtonFor(float delay) {
  buttonCanResponse = false;
  // Drops the timer of an earlier call, so the latest delay counts. A 2-second lock followed one
  // second later by a 3-second lock ends at 4 seconds, not at 2.
  CancelInvoke("EnableButton");
  Invoke("EnableButton", delay, [this] { EnableButton(); });
}

// ---- the screen's builder ----

namespace {

// Puts the board of the current level under the view's board area while the screen is shown, and
// lets the controller's booster events reach it.
class PlayScreenBoard : public Behaviour {
 public:
  WeakRef<PlayGameView> view;
  BoardScene board;

 private:
  WeakRef<PlayGameViewController> controller_;
  // Holds what is tied to one board and is emptied by Remove. The controller's events go through
  // Listen instead and stay subscribed from board to board.
  Subscriptions boardListeners_;

 public:
  void Start() override {
    // The search includes inactive children, since the controller may sit on a part of the layout
    // that is not active yet.
    PlayGameViewController* controller = gameObject->GetComponentInChildren<PlayGameViewController>(true);
    if (!controller) controller = PlayGameViewController::Instance;
    if (!controller) return;
    controller_ = controller;
    Listen(controller->onViewWillAppear.Subscribe([this] {
      // LoseLine comes before Show, because Show connects the markers to the new board and its
      // restored words then ask for theirs.
      if (LinesController* lines = LinesController::instance) lines->LoseLine();
      Show();
    }));
    // The markers leave the completed board before it goes.
    Listen(controller->onViewWillDisAppear.Subscribe([this] {
      if (LinesController* lines = LinesController::instance) lines->Complete();
      Remove();
    }));
    // The booster handlers are subscribed once and look up the board at the time of the event;
    // with no board in place the booster does nothing.
    Listen(controller->handleHintEvent.Subscribe([this] {
      if (board.board) board.board->RandomRevealOneLetter();
    }));
    Listen(controller->handleFanEvent.Subscribe([this] {
      if (board.board) board.board->RandomRevealOneWord();
    }));
    Listen(controller->handleShuffleEvent.Subscribe([this] {
      if (board.board) board.board->OnShuffleBtnClick();
    }));
    // The screen appeared before this first frame.
    if (controller->shown) {
      // The same two steps, in the same order, as the appearance handler above.
      if (LinesController* lines = LinesController::instance) lines->LoseLine();
      Show();
    }
  }

  void Show() {
    // Clears any earlier board first, so two appearances in a row still leave a single board.
    Remove();
    GameInfoHolder* holder = GameInfoHolder::Instance;
    GameEventController* hub = GameEventController::Instance;
    // The old board is already gone at this point, so a missing level or hub leaves the area empty
    // rather than showing an outdated board.
    if (!holder || !holder->currentLevel() || !hub) {
      Debug::LogWarning(
          "[PlayGameView] no level in progress or no event hub: the play screen shows no board");
      return;
    }
    PlayGameView* v = view.get();
    // Without a view or its panel, the board is built under this object itself.
    SceneObject* area = v && v->GamePanelRect.get() ? v->GamePanelRect.get()->gameObject : gameObject;
    board = BuildBoard(area, holder->currentLevel(), *hub);
    AddWordTrayAndNotice(board);
    // The notice slides down from the top edge of the screen, not from the top of the board's area
    // (which leaves room for the title).
    if (board.notice && v) board.notice->gameObject->SetParent(v->gameObject, false);
    // The board is given the places of the hint and fan buttons; without the UI controller these
    // two rectangles are left as they were built.
    if (UIViewController* ui = UIViewController::Instance) {
      board.board->hintRect = ui->GetHintBtnTran();
      board.board->wholeWordRect = ui->GetFanBtnTran();
    }
    // The controller reports the selection's changes on the board's behalf.
    boardListeners_ += board.picked->onPickupWordChange.Subscribe([this](const std::string&) {
      if (controller_) controller_->SelectNewLetter();
    });
    // The marker callbacks are installed before the board is started, so they are in place for the
    // words it restores.
    FollowWithMarkers(board);
    StartBoardOnFirstFrame(board, true);
  }

  // The board's new and restored answer words get their markers.
  static void FollowWithMarkers(const BoardScene& scene) {
    LinesController* lines = LinesController::instance;
    // With no lines controller the board is played without markers.
    if (!lines) return;
    lines->Follow(scene.board, scene.picked, scene.matched);
    // The board keeps these callbacks, so they hold the lines controller weakly and do nothing
    // once it has gone.
    WeakRef<LinesController> markers = lines;
    scene.board->createMarker = [markers](const std::string& word) {
      if (LinesController* l = markers.get()) l->Creat(word);
    };
    scene.board->createMarkerOnLoad = [markers](const std::string& word, int index) {
      if (LinesController* l = markers.get()) l->CreatOnLoad(word, index);
    };
  }

  void Remove() {
    // Subscriptions to the old board end before its objects are destroyed.
    boardListeners_.Clear();
    // Show moved the notice under the view, so destroying the board's root would not take it
    // along.
    if (board.notice) Destroy(board.notice->gameObject);
    if (board.root) Destroy(board.root);
    // An emptied scene makes a second Remove harmless and tells the booster handlers that there is
    // no board.
    board = {};
  }
};

}  // namespace

void BuildPlayScreen(SceneObject* screen) {
  SceneObject* layout = Resources::HasTemplate(kPlayScreenLayout)
                            ? Instantiate(std::string(kPlayScreenLayout), screen)
                            : nullptr;
  PlayGameViewController* controller =
      layout ? layout->GetComponentInChildren<PlayGameViewController>(true) : nullptr;
  PlayGameView* view = layout ? layout->GetComponentInChildren<PlayGameView>(true) : nullptr;
  if (!layout) Debug::LogWarning(std::string("[PlayGameView] no layout \"") + kPlayScreenLayout + "\"");
  // A layout may lack either component, or be missing altogether; whatever is not found is added
  // to the screen object itself. A view added this way has no elements, and its methods skip them.
  if (!controller) controller = screen->AddComponent<PlayGameViewController>();
  if (!view) view = screen->AddComponent<PlayGameView>();
  // The screen object is what the scene manager activates; it is also what goes when the screen fades out.
  controller->CanvasObject = screen;
  // The view is handed over directly, while the controller is looked up later, in the board
  // component's Start.
  screen->AddComponent<PlayScreenBoard>()->view = view;
}

void RegisterPlayScreenLayoutComponents() {
  // These readers must be registered before BuildPlayScreen instantiates the layout, which names
  // its components by these strings.
  LayoutComponents::Register(
      "PlayGameViewController",
      [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        PlayGameViewController::ReadFadeFields(*element->AddComponent<PlayGameViewController>(), fields, c);
      });
  LayoutComponents::Register(
      "PlayGameView", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* view = element->AddComponent<PlayGameView>();
        // Only reads the references from the layout's fields; ResolveAll resolves them when the
        // view starts.
        view->SelectChapterObj = ElementRef<RectTransform>::Read(fields, "SelectChapterObj", c);
        view->LevelText = ElementRef<Text>::Read(fields, "LevelText", c);
        view->AaBtn = ElementRef<UIViewAnimatableButton>::Read(fields, "AaBtn", c);
        view->GamePanelRect = ElementRef<RectTransform>::Read(fields, "GamePanelRect", c);
      });
}

}  // namespace tavlo
