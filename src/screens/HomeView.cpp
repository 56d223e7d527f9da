// The home screen: its controller's fades, the daily button's rule, the play label and the single start.
#include "screens/HomeView.h"

#include "board/TestNewModeLayout.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/UiShortcuts.h"
#include "progress/DailySave.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/CalendarView.h"
#include "screens/PlayGameView.h"
#include "screens/UIViewController.h"
#include "uikit/AnalyticsEvents.h"
#include "uikit/LayoutComponents.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo {

// ---- HomeViewController ----

void HomeViewController::SetActive(ElementRef<RectTransform>& ref, bool on) {
  // A reference that yields no element is skipped, so callers can pass optional parts of the
  // layout without checking them.
  if (RectTransform* rt = ref.get()) rt->gameObject->SetActive(on);
}

void HomeViewController::ResolveAll() {
  dailyBtnObj.Resolve(*this, "HomeViewController's \"dailyBtnObj\"");
  BGCanvas.Resolve(*this, "HomeViewController's \"BGCanvas\"");
  canvasRect.Resolve(*this, "HomeViewController's \"canvasRect\"");
  MaskObj.Resolve(*this, "HomeViewController's \"MaskObj\"");
  BgImageObj.Resolve(*this, "HomeViewController's \"BgImageObj\"");
  for (auto& object : waitForPresentObjects)
    object.Resolve(*this, "HomeViewController's \"waitForPresentObjects\"");
  for (auto& object : waterFall) object.Resolve(*this, "HomeViewController's \"waterFall\"");
}

void HomeViewController::Awake() {
  Instance = this;
  // References are resolved before the waterfall list is used below.
  ResolveAll();
  // A height of 0 gives ratio 0 instead of a division by zero, which selects index 0.
  const float ratio = Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 0;
  waterFallIndex = ratio > kNarrowScreenRatio ? 1 : 0;
  // With two entries, 1 - index is the one not chosen: index 1 switches off entry 0. The chosen
  // one is switched on or off later, when the fade-in of ViewWillAppear ends.
  if (waterFall.size() == 2) SetActive(waterFall[1 - waterFallIndex], false);
  // Moving the stored value from 1 to 2 makes the report happen once; later launches find 2 and
  // skip it.
  if (PlayerPrefs::GetInt(PlayGameView::kFirstInKey, 0) == 1 && GameConfig::IsInstallPlay) {
    PlayerPrefs::SetInt(PlayGameView::kFirstInKey, 2);
    AnalyticsEvents::Report("PageHome");
  }
}

void HomeViewController::Start() {
  // The popup controller is looked up when the delay ends, so it need not exist yet at this point.
  Invoke("TryShowPopupViewOnLaunch", kPopupOnLaunchDelay, [] {
    if (UIViewController::Instance) UIViewController::Instance->TryShowPopupViewOnLaunch();
  });
  Invoke("MeasureCanvas", kMeasureCanvasDelay, [this] { MeasureCanvas(); });
  // The daily button depends on the language, so a change while the screen is up must re-evaluate
  // it.
  language_ = LanguageService::ChangeLanguageEvent.Subscribe([this] { UpdateDailyButton(); });
  UpdateDailyButton();
}

void HomeViewController::MeasureCanvas() {
  // Without a rectangle of its own the screen measures its root, which fills the canvas.
  if (RectTransform* rt = canvasRect.unset() ? rectTransform() : canvasRect.get()) {
    // If a configured rectangle yields nothing, this block is skipped and the previous width and
    // height remain.
    const Rect r = rt->rect();
    canvasWidth = r.width;
    canvasHeight = r.height;
  }
  // A canvas 1080 wide gives a word panel of 1040. The value is static and is read outside this
  // screen, so it is written here once the canvas has been measured.
  TestNewModeLayout::wordPanelWidth = canvasWidth - 40;
}

bool HomeViewController::DailyButtonShown() {
  // The comparison is strict: the unlocked level must be beyond the threshold, not equal to it.
  return GameData::UnlockLevel() > kDailyUnlockAfterLevel &&
         LanguageService::CurrentLanguage() == LanguageType::EN;
}

void HomeViewController::UpdateDailyButton() { SetActive(dailyBtnObj, DailyButtonShown()); }

void HomeViewController::ViewWillAppear() {
  shown = true;
  // The root has to be active before the fade starts, since ViewWillDisappear may have left it
  // hidden.
  Root()->SetActive(true);
  SetActive(BgImageObj, true);
  SetActive(BGCanvas, true);
  // This callback belongs to the end of the fade: the still picture covers the screen until then,
  // and only afterwards do the stream and the mask take over, on devices rated high performance.
  FadeIn([this] {
    SetActive(BgImageObj, false);
    const bool decorated = SystemInfoAccess::isDeviceHighPerformance;
    // The index comes from the window shape, not from the list, so a list with one entry and index
    // 1 shows no stream.
    if (static_cast<size_t>(waterFallIndex) < waterFall.size())
      SetActive(waterFall[static_cast<size_t>(waterFallIndex)], decorated);
    SetActive(MaskObj, decorated);
  });
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->HideBackgroundCanvas();
  // Switching off first gives even an object that was left active a real inactive-to-active
  // change, so whatever it does on being enabled runs at each appearance.
  for (auto& object : waitForPresentObjects) {
    SetActive(object, false);
    SetActive(object, true);
  }
  // The end of the last fade-out switched the button off, so its state is worked out again here.
  UpdateDailyButton();
  onViewWillAppear();
}

void HomeViewController::ViewWillDisappear() {
  shown = false;
  // The streams and the mask go at once, while the other parts stay until the fade-out ends.
  for (auto& object : waterFall) SetActive(object, false);
  SetActive(MaskObj, false);
  FadeOut([this] {
    for (auto& object : waitForPresentObjects) SetActive(object, false);
    SetActive(dailyBtnObj, false);
    // Leaves the first waiting object's image fully transparent, so it does not flash at full
    // opacity when it is next activated. An empty list, a missing element or an object without an
    // Image is skipped.
    if (!waitForPresentObjects.empty())
      if (RectTransform* first = waitForPresentObjects.front().get())
        if (Image* image = first->gameObject->GetComponent<Image>()) {
          Color c = image->color;
          c.a = 0;
          image->color = c;
        }
    SetActive(BGCanvas, false);
  });
  onViewWillDisAppear();
}

void HomeViewController::ResetCanvasGroupAlpha() {
  if (CanvasGroup* group = Group()) group->alpha = 1;
}

void HomeViewController::OnDestroy() {
  FadingViewController::OnDestroy();
  // The language callback captures `this`, so its subscription is given up along with the
  // controller.
  language_ = {};
}

// ---- HomeViewManager ----

std::string HomeViewManager::PlayLabel() {
  LanguageService& texts = LanguageService::Instance();
  // Play stores 0 here, so the plain "PLAY" label gives way to the level number after the first
  // start.
  if (GameData::NeverPlayBefore() == 1) return texts.GetStringByKey("PLAY", "PLAY");
  std::string format = texts.GetStringByKey("Level", "Level {0}");
  const size_t slot = format.find("{0}");
  // Replaces the three characters of the placeholder: "Level {0}" with level 12 becomes "Level
  // 12". A translation without the placeholder is returned unchanged.
  if (slot != std::string::npos) format.replace(slot, 3, std::to_string(GameData::UnlockLevel()));
  return format;
}

void HomeViewManager::SetLabel() {
  if (Text* label = LevelText.get()) label->text = PlayLabel();
}

void HomeViewManager::Start() {
  playBtn.Resolve(*this, "HomeViewManager's \"playBtn\"");
  LevelText.Resolve(*this, "HomeViewManager's \"LevelText\"");
  dailyBtn.Resolve(*this, "HomeViewManager's \"dailyBtn\"");
  // OnEnable can run before Start, when LevelText is not resolved yet; this flag makes it leave
  // the label to Start in that case.
  started_ = true;
  // These callbacks capture `this`, so they are collected in `listeners_`, which OnDestroy clears.
  if (Button* button = playBtn.get()) listeners_ += button->onClick.Subscribe([this] { Play(); });
  if (Button* button = dailyBtn.get()) listeners_ += button->onClick.Subscribe([this] { OnDaliyBtnClick(); });
  listeners_ += LanguageService::ChangeLanguageEvent.Subscribe([this] { SetLabel(); });
  SetLabel();
  // The daily gift opens over the screen on a new day's first launch: no start from under it.
  if (UIViewController::Instance && UIViewController::Instance->isPopupViewAboutToShow()) {
    // Only the play button is locked, and it is released by time, whether or not the popup has
    // been closed by then.
    if (Button* button = playBtn.get()) button->interactable = false;
    Invoke("EnablePlayBtn", kPopupLockSeconds, [this] { EnablePlayBtn(); });
  }
}

void HomeViewManager::OnEnable() {
  // Play and the daily button share this latch. Clearing it on each enable allows one start per
  // showing of the screen.
  playBtnClick = false;
  if (started_) SetLabel();
}

void HomeViewManager::OnDestroy() { listeners_.Clear(); }

void HomeViewManager::EnablePlayBtn() {
  if (Button* button = playBtn.get()) button->interactable = true;
}

bool HomeViewManager::TakeUnlockedLevel() {
  GameInfoHolder* holder = GameInfoHolder::Instance;
  LevelData* levels = LevelData::Instance;
  const int unlock = GameData::UnlockLevel();
  // Levels count from 1 while the list counts from 0, so level 5 is read at index 4 and a list of
  // 100 accepts 1 to 100. Testing for less than 1 first keeps a negative number from turning into
  // a huge size_t.
  if (!holder || !levels || unlock < 1 || static_cast<size_t>(unlock) > levels->allLevelsData.size()) {
    Debug::LogWarning("[HomeViewManager] level " + std::to_string(unlock) +
                      " is not in the level list: the level in progress stays");
    return false;
  }
  std::shared_ptr<WordLevel> level = levels->allLevelsData[static_cast<size_t>(unlock - 1)];
  holder->SetCurrentLevel(level);
  // Series and chapter are derived from the level so that the three stay consistent; a level
  // without a series clears the chapter too.
  holder->currentSeries = level->Series();
  holder->currentChapter = holder->currentSeries ? holder->currentSeries->Chapter() : nullptr;
  return true;
}

void HomeViewManager::Play() {
  if (playBtnClick) return;
  // Set before any work, so a second click during the scene switch does nothing until OnEnable
  // clears it.
  playBtnClick = true;
  GameData::curGameMode = GameMode::Normal;
  GameData::SetNeverPlayBefore(0);
  ApplicationSceneManager* scenes = ApplicationSceneManager::Instance;
  // With every level done there is none to take, so the player goes to chapter selection and the
  // current level is left alone.
  if (GameData::AllLevelsComplete()) {
    if (scenes) scenes->SwitchToSelectChapterScene();
    return;
  }
  // The result is not needed: on failure the holder keeps its level and the play screen opens with
  // that one.
  TakeUnlockedLevel();
  isBackFormDaily = false;
  if (scenes) scenes->SwitchToPlayGameScene();
}

void HomeViewManager::OnDaliyBtnClick() {
  // Tests the same latch as Play, so whichever button is clicked first wins.
  if (playBtnClick) return;
  playBtnClick = true;
  DailySave::init();
  DailySave::resetCurrent();
  // Today's puzzle, or the calendar when it is done.
  CalendarViewManager::StartDaily(true);
}

// ---- the screen's builder ----

void BuildHomeScreen(SceneObject* screen) {
  SceneObject* layout = Resources::HasTemplate(kHomeScreenLayout)
                            ? Instantiate(std::string(kHomeScreenLayout), screen)
                            : nullptr;
  // The main scene builds its screens while they are inactive, so the search passes true to
  // include inactive objects.
  HomeViewController* controller =
      layout ? layout->GetComponentInChildren<HomeViewController>(true) : nullptr;
  if (!layout) Debug::LogWarning(std::string("[HomeView] no layout \"") + kHomeScreenLayout + "\"");
  // Without a layout the controller sits on the screen itself with unset references, which its
  // methods tolerate.
  if (!controller) controller = screen->AddComponent<HomeViewController>();
  // Checked separately from the controller, so a layout that supplies just one of the two is
  // completed with the other.
  if (!(layout && layout->GetComponentInChildren<HomeViewManager>(true)))
    screen->AddComponent<HomeViewManager>();
  // The screen object is what the scene manager activates; it is also what goes when the screen fades out.
  controller->CanvasObject = screen;
}

// Has to run before a layout naming these components is instantiated, or BuildHomeScreen would
// fall back to bare ones. The readers only fill in references; the controller resolves its own in
// Awake and the manager in Start.
void RegisterHomeScreenLayoutComponents() {
  LayoutComponents::Register(
      "HomeViewController", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* controller = element->AddComponent<HomeViewController>();
        controller->dailyBtnObj = ElementRef<RectTransform>::Read(fields, "dailyBtnObj", c);
        controller->BGCanvas = ElementRef<RectTransform>::Read(fields, "BGCanvas", c);
        controller->canvasRect = ElementRef<RectTransform>::Read(fields, "canvasRect", c);
        controller->waitForPresentObjects =
            ElementRef<RectTransform>::ReadList(fields, "waitForPresentObjects", c);
        HomeViewController::ReadFadeFields(*controller, fields, c);
        controller->waterFall = ElementRef<RectTransform>::ReadList(fields, "waterFall", c);
        controller->MaskObj = ElementRef<RectTransform>::Read(fields, "MaskObj", c);
        controller->BgImageObj = ElementRef<RectTransform>::Read(fields, "BgImageObj", c);
      });
  LayoutComponents::Register(
      "HomeViewManager", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* manager = element->AddComponent<HomeViewManager>();
        manager->playBtn = ElementRef<Button>::Read(fields, "playBtn", c);
        manager->LevelText = ElementRef<Text>::Read(fields, "LevelText", c);
        manager->dailyBtn = ElementRef<Button>::Read(fields, "dailyBtn", c);
      });
}

}  // namespace tavlo
