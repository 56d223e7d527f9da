// The level screen: its cells' three looks, a tap that plays the chosen level, and the controller's fades.
#include "screens/SelectLevelView.h"

#include "board/ColorConfig.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/UiShortcuts.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "uikit/BackgroundControl.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

namespace {

// Shows the current series' levels as cells and starts the one that is tapped. The controller
// raises an event when the screen appears; the view answers by filling its cells from LevelData
// and the series held in GameInfoHolder, then plays their staggered entrance. Each cell picks its
// look by comparing its level's order with the unlock level, and a tap stores the level, series
// and chapter in GameInfoHolder before the play scene opens. The view fills nothing before its
// Start, which also catches up on an appearance it missed.
void SetActive(RectTransform* rt, bool on) {
  if (rt) rt->gameObject->SetActive(on);
}

Color CurrentSeriesColor() {
  // White stands in while no ColorConfig exists, so cells can be set up without that service.
  return ColorConfig::Instance ? ColorConfig::Instance->currentSeriesColor() : Color::white();
}

}  // namespace

// ---- LevelSelectCell ----

void LevelSelectCell::ResolveAll() {
  // Both Awake and SetUp call this, so SetUp does not depend on Awake having run first.
  levelIndexText.Resolve(*this, "LevelSelectCell's \"levelIndexText\"");
  bgImage.Resolve(*this, "LevelSelectCell's \"bgImage\"");
  Lock.Resolve(*this, "LevelSelectCell's \"Lock\"");
  bgImageShadow.Resolve(*this, "LevelSelectCell's \"bgImageShadow\"");
  circleRT.Resolve(*this, "LevelSelectCell's \"circleRT\"");
  // A layout that names no button gets the one on the cell's own object. This has to come before
  // the Resolve call below.
  if (startBtn.unset()) startBtn = gameObject->GetComponent<Button>();
  startBtn.Resolve(*this, "LevelSelectCell's \"startBtn\"");
  animateRing.Resolve(*this, "LevelSelectCell's \"animateRing\"");
  ringImage.Resolve(*this, "LevelSelectCell's \"ringImage\"");
  ResolveAnimations("LevelSelectCell");
}

void LevelSelectCell::Awake() {
  ResolveAll();
  AimAnimations();
  // Subscribed here and not in SetUp, which runs again each time the cell is reused and would add
  // a further handler each time. The handler reads the cell's data when tapped, so it plays
  // whichever level was set last.
  if (Button* button = startBtn.get()) listeners_ += button->onClick.Subscribe([this] { Play(); });
}

void LevelSelectCell::SetUp(std::shared_ptr<WordLevel> level, std::shared_ptr<WordSeries> series, int index) {
  ResolveAll();
  data = std::move(level);
  wordsetForView = std::move(series);
  indexAtSet = index;
  // A null level leaves the old look in place, but Play then ignores the tap because data is null.
  if (!data) return;
  Text* label = levelIndexText.get();
  if (label) {
    label->text = std::to_string(data->order);
    // The appended "ff" is the alpha part, which makes the digits opaque.
    if (wordsetForView) label->color = ColorUtils::ParseHtml(wordsetForView->digit_color + "ff");
  }
  // Cells are reused, so the ring and the button are switched off first and only the looks that
  // need them switch them on again. Otherwise a cell that was playing could stay tappable after
  // becoming locked.
  SetActive(animateRing.get(), false);
  Button* button = startBtn.get();
  if (button) button->interactable = false;
  // With the unlock level at 12, level 11 is completed, 12 is playing and 13 is locked. Once all
  // levels are complete, level 12 counts as completed too, so no cell has the playing look. The
  // locked test comes first and wins even then.
  const int unlock = GameData::UnlockLevel();
  if (unlock < data->order)
    look = Look::Locked;
  else if (data->order < unlock || GameData::AllLevelsComplete())
    look = Look::Completed;
  else
    look = Look::Playing;
  RectTransform* circle = circleRT.get();
  RectTransform* shadowRt = bgImageShadow.get();
  switch (look) {
    case Look::Locked:
      if (bgImage) bgImage->color = CurrentSeriesColor();
      if (circle) circle->sizeDelta = lockedCircleSize;
      if (label) {
        label->rectTransform()->sizeDelta = kLockedTextBox;
        // A locked cell shows no number; the next SetUp writes it again before choosing the look.
        label->text.clear();
      }
      SetActive(Lock.get(), true);
      SetActive(shadowRt, true);
      if (shadowRt) shadowRt->anchoredPosition = {0, -9};
      break;
    case Look::Completed:
      if (bgImage) bgImage->color = CurrentSeriesColor();
      if (circle) circle->sizeDelta = completeCircleSize;
      YScale = completeScaleSize;
      SetActive(Lock.get(), false);
      if (button) button->interactable = true;
      if (label) label->rectTransform()->sizeDelta = kLockedTextBox;
      SetActive(shadowRt, true);
      if (shadowRt) shadowRt->anchoredPosition = {0, -5};
      break;
    case Look::Playing:
      if (ringImage) ringImage->color = CurrentSeriesColor();
      if (bgImage) bgImage->color = Color::white();
      if (circle) circle->sizeDelta = playingCircleSize;
      SetActive(animateRing.get(), true);
      if (button) button->interactable = true;
      YScale = playingScaleSize;
      SetActive(Lock.get(), false);
      if (label) {
        label->rectTransform()->sizeDelta = kPlayingTextBox;
        // Replaces the series' digit colour set above, since this look has a white background. It
        // must stay after that assignment.
        label->color = Color::black();
      }
      SetActive(shadowRt, false);
      break;
  }
}

void LevelSelectCell::Play() {
  // Play is public and can be called without the button, so the locked look is checked here as
  // well as through the button's interactable flag.
  if (!data || look == Look::Locked) return;
  if (GameInfoHolder* holder = GameInfoHolder::Instance) {
    // The holder is filled before the scene switch, so the play screen finds the chosen level in
    // place. Series and chapter are taken from the level itself, so the three agree; a level
    // without a series gives a null chapter.
    holder->SetCurrentLevel(data);
    holder->currentSeries = data->Series();
    holder->currentChapter = holder->currentSeries ? holder->currentSeries->Chapter() : nullptr;
  }
  // PlayStateMachine's back button reads this mode: left at Daily, it would lead to the calendar
  // instead of home.
  GameData::curGameMode = GameMode::Normal;
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->SwitchToPlayGameScene();
}

// ---- SelectLevelViewController ----

void SelectLevelViewController::ViewWillAppear() {
  // The event below reaches only views that have already subscribed. A view that starts later
  // reads this flag to learn that the screen is showing.
  shown = true;
  Root()->SetActive(true);
  if (ApplicationSceneManager::Instance) ApplicationSceneManager::Instance->ShowBackgroundCanvas();
  FadeIn();
  onViewWillAppear();
}

void SelectLevelViewController::ViewWillDisappear() {
  // Cleared before the fade, so a language change during the fade-out does not refill the cells
  // and replay their entrance.
  shown = false;
  FadeOut();
  onViewWillDisAppear();
}

// ---- SelectLevelView ----

void SelectLevelView::Start() {
  titleBanner.Resolve(*this, "SelectLevelView's \"titleBanner\"");
  LevelCellParent.Resolve(*this, "SelectLevelView's \"LevelCellParent\"");
  seriesNameText.Resolve(*this, "SelectLevelView's \"seriesNameText\"");
  seriesBGImage.Resolve(*this, "SelectLevelView's \"seriesBGImage\"");
  // SetUp returns early while this is false, so it has to be set before the catch-up call at the
  // end.
  started_ = true;
  // The controller must exist by now, because the view subscribes to nothing without it.
  // BuildLevelScreen adds a fallback controller before a fallback view for that reason.
  if (SelectLevelViewController* controller = SelectLevelViewController::Instance) {
    listeners_ += controller->onViewWillAppear.Subscribe([this] {
      SetUp();
      PlayEntrance();
    });
    listeners_ += controller->onViewWillDisAppear.Subscribe([this] { PlayExit(); });
    // Each language has its own catalogue and progress: cells left from the previous one would offer
    // levels the new language has not reached. The progress store has moved the current series over
    // to the new catalogue before this hears of the change.
    listeners_ += LanguageService::ChangeLanguageEvent.Subscribe([this] {
      // The instance is read again at each event, so the handler keeps no pointer from the time of
      // Start.
      SelectLevelViewController* shownBy = SelectLevelViewController::Instance;
      if (!shownBy || !shownBy->shown) return;
      SetUp();
      PlayEntrance();
    });
    // The controller may have appeared before this view subscribed; the missed event is made up
    // for here.
    if (controller->shown) {
      SetUp();
      PlayEntrance();
    }
  }
}

void SelectLevelView::SetUp() {
  if (!started_) return;
  GameInfoHolder* holder = GameInfoHolder::Instance;
  LevelData* levels = LevelData::Instance;
  std::shared_ptr<WordSeries> series = holder ? holder->currentSeries : nullptr;
  if (!series || !levels) {
    Debug::LogWarning("[SelectLevelView] no series chosen: the level screen stays empty");
    return;
  }
  if (Text* name = seriesNameText.get()) {
    name->text = series->name;
    if (ColorConfig::Instance) name->color = ColorConfig::Instance->currentSeriesTextColor();
  }
  if (BackgroundControl::Instance) BackgroundControl::Instance->SetBackgrounImage();
  // Without a ColorConfig the banner keeps the colour it has.
  if (Image* banner = titleBanner.get())
    banner->color = ColorConfig::Instance ? ColorConfig::Instance->SeriesColor(*series) : banner->color;
  SceneObject* parent = LevelCellParent ? LevelCellParent->gameObject : gameObject;
  // A negative level count is treated as zero, which hides every cell below.
  const int count = std::max(0, series->levels);
  // Only the shortfall is created: going from a series of 15 levels to one of 20 adds five cells,
  // and going back to 15 hides the last five.
  while (static_cast<int>(allCells.size()) < count) {
    SceneObject* object = Resources::HasTemplate(levelCellPrefab) ? Instantiate(levelCellPrefab, parent)
                                                                  : SceneObject::Create("LevelCell", parent);
    LevelSelectCell* cell = object->GetComponent<LevelSelectCell>();
    // The template may already carry a cell component with its references filled in; one is added
    // only when it does not, as on the bare fallback object.
    if (!cell) cell = object->AddComponent<LevelSelectCell>();
    // A new cell starts with no width or height, so it does not show at full size before its
    // entrance.
    object->rectTransform()->localScale = {0, 0, 1};
    allCells.push_back(cell);
  }
  for (size_t k = 0; k < allCells.size(); ++k) {
    LevelSelectCell* cell = allCells[k];
    // Level orders count from 1 and the catalogue from 0: with firstLevelAtSet at 21, the cell at
    // k = 4 shows level 25, stored at index 24.
    const int order = series->firstLevelAtSet + static_cast<int>(k);
    // A cell is used only if it lies within the series and its level is in the catalogue. The test
    // for order >= 1 comes before the cast, which would turn a negative order into a huge index.
    const bool used = static_cast<int>(k) < count && order >= 1 &&
                      static_cast<size_t>(order) <= levels->allLevelsData.size();
    // Spare cells are switched off, not destroyed. The entrance and exit go by this active flag,
    // so SetUp has to run before them.
    cell->gameObject->SetActive(used);
    if (used) cell->SetUp(levels->allLevelsData[static_cast<size_t>(order - 1)], series, static_cast<int>(k));
  }
}

void SelectLevelView::PlayEntrance() {
  int k = 0;
  for (LevelSelectCell* cell : allCells)
    if (cell->gameObject->activeSelf()) cell->Appear(kCellEntranceStep * static_cast<float>(k++));
}

void SelectLevelView::PlayExit() {
  int k = 0;
  // Cells leave in the order they came, the first one at once.
  for (LevelSelectCell* cell : allCells)
    if (cell->gameObject->activeSelf()) cell->Disappear(kCellEntranceStep * static_cast<float>(k++));
}

// ---- the screen's builder ----

void BuildLevelScreen(SceneObject* screen) {
  SceneObject* layout = Resources::HasTemplate(kLevelScreenLayout)
                            ? Instantiate(std::string(kLevelScreenLayout), screen)
                            : nullptr;
  // The screen is filled while inactive, so the search has to include inactive objects; the same
  // goes for the view below.
  SelectLevelViewController* controller =
      layout ? layout->GetComponentInChildren<SelectLevelViewController>(true) : nullptr;
  if (!layout) Debug::LogWarning(std::string("[SelectLevelView] no layout \"") + kLevelScreenLayout + "\"");
  // The controller and the view are checked separately, so a layout that brings only one of them
  // gets the other on the screen object. With no layout at all, both are added there.
  if (!controller) controller = screen->AddComponent<SelectLevelViewController>();
  if (!(layout && layout->GetComponentInChildren<SelectLevelView>(true)))
    screen->AddComponent<SelectLevelView>();
  // Wherever the controller sits, in the layout or on the screen, it is given the whole screen
  // object.
  controller->CanvasObject = screen;
}

// Has to run before a layout that names these three types is read.
void RegisterLevelScreenLayoutComponents() {
  LayoutComponents::Register(
      "SelectLevelViewController",
      [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* controller = element->AddComponent<SelectLevelViewController>();
        SelectLevelViewController::ReadFadeFields(*controller, fields, c);
      });
  LayoutComponents::Register(
      "SelectLevelView", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* view = element->AddComponent<SelectLevelView>();
        view->titleBanner = ElementRef<Image>::Read(fields, "titleBanner", c);
        view->LevelCellParent = ElementRef<RectTransform>::Read(fields, "LevelCellParent", c);
        // An absent key keeps the class's own default template; the circle sizes below fall back
        // in the same way.
        view->levelCellPrefab = c.String(fields, "levelCellPrefab", view->levelCellPrefab);
        view->seriesNameText = ElementRef<Text>::Read(fields, "seriesNameText", c);
        view->seriesBGImage = ElementRef<Image>::Read(fields, "seriesBGImage", c);
      });
  LayoutComponents::Register(
      "LevelSelectCell", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* cell = element->AddComponent<LevelSelectCell>();
        cell->levelIndexText = ElementRef<Text>::Read(fields, "levelIndexText", c);
        cell->bgImage = ElementRef<Image>::Read(fields, "bgImage", c);
        cell->Lock = ElementRef<RectTransform>::Read(fields, "Lock", c);
        cell->bgImageShadow = ElementRef<RectTransform>::Read(fields, "bgImageShadow", c);
        cell->circleRT = ElementRef<RectTransform>::Read(fields, "circleRT", c);
        cell->startBtn = ElementRef<Button>::Read(fields, "startBtn", c);
        cell->animateRing = ElementRef<RectTransform>::Read(fields, "animateRing", c);
        cell->ringImage = ElementRef<Image>::Read(fields, "ringImage", c);
        cell->completeCircleSize = c.Vec2(fields, "completeCircleSize", cell->completeCircleSize);
        cell->playingCircleSize = c.Vec2(fields, "playingCircleSize", cell->playingCircleSize);
        cell->lockedCircleSize = c.Vec2(fields, "lockedCircleSize", cell->lockedCircleSize);
        // The animation fields belong to the base class, which reads them into the same cell.
        EntranceAnimated::ReadAnimationFields(*cell, fields, c);
      });
}

}  // namespace tavlo
