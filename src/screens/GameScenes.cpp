// Builds the loading page and the main scene's screens, background and manager around their services.
#include "screens/GameScenes.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "progress/WordDictionary.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/LanguageDilogController.h"
#include "screens/LoadingScene.h"
#include "screens/ProgressNotSavedNotice.h"
#include "screens/ScreenTable.h"
#include "uikit/AmbientDecorations.h"
#include "uikit/BackgroundControl.h"
#include "uikit/ScreenFitting.h"
#include "uikit/UiPalette.h"

namespace tavlo {

namespace {

SceneObject* StretchedCanvas(const std::string& name, int sortingOrder) {
  SceneObject* object = SceneObject::Create(name);
  Canvas* canvas = object->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  object->rectTransform()->Stretch();
  return object;
}

SceneObject* StretchedChild(const std::string& name, SceneObject* parent) {
  SceneObject* object = SceneObject::Create(name, parent);
  object->rectTransform()->Stretch();
  return object;
}

// Keeps the shared background on the current series' picture: at the start and whenever a screen is
// presented (a new level may belong to another series). The same picture again loads nothing.
class SeriesBackground : public Behaviour {
 public:
  void Start() override {
    Refresh();
    if (ApplicationSceneManager* manager = ApplicationSceneManager::Instance)
      Listen(manager->onPresentingSceneChange.Subscribe([this](SceneType, SceneType) { Refresh(); }));
  }

 private:
  void Refresh() {
    if (BackgroundControl* control = gameObject->GetComponent<BackgroundControl>())
      control->SetBackgrounImage();
  }
};

// Above the screens (1) and the toolbar (5).
constexpr int kPopupSortingOrder = 10;

}  // namespace

const char* ScreenObjectName(SceneType type) {
  const ScreenRow* row = FindScreen(type);
  return row ? row->objectName : "";
}

LoadingScene* BuildLoadingScene(const SceneServicesBuilder& services) {
  SceneObject* canvas = StretchedCanvas("LoadingCanvas", 0);
  Image* background = StretchedChild("Background", canvas)->AddComponent<Image>();
  background->color = UiPalette::kBackground;
  background->raycastTarget = false;

  // The home screen's stream of light already falls behind the loading bar, one for narrow and one
  // for wide windows (the Loading component shows the one for the window's shape on a device that
  // affords it), so the page gives way to the home screen without a jump.
  Loading* fitting = canvas->AddComponent<Loading>();
  fitting->canvasRect = canvas->rectTransform();
  const struct {
    const char* name;
    float x, width, height, speed;
  } streams[] = {{"StreamNarrow", -330, 170, 770, 0.22f}, {"StreamWide", -360, 250, 760, 0.2f}};
  for (const auto& s : streams) {
    SceneObject* stream = SceneObject::Create(s.name, canvas);
    RectTransform* streamRect = stream->rectTransform();
    streamRect->anchorMin = streamRect->anchorMax = streamRect->pivot = {0.5f, 1};
    streamRect->anchoredPosition = {s.x, 0};
    streamRect->sizeDelta = {s.width, s.height};
    Image* image = stream->AddComponent<Image>();
    image->SetSprite("art:stream?color=#8FD0B4");
    image->color = Color::FromBytes(255, 255, 255, 204);
    image->raycastTarget = false;
    ScrollImage* scroll = stream->AddComponent<ScrollImage>();
    scroll->scrollSpeed = s.speed;
    scroll->isVertical = true;
    // Its foot goes into a mist, as behind the home screen's logo plate.
    SceneObject* mist = SceneObject::Create("Mist", stream);
    RectTransform* mistRect = mist->rectTransform();
    mistRect->anchorMin = mistRect->anchorMax = {0.5f, 0};
    mistRect->sizeDelta = {480, 170};
    Image* mistImage = mist->AddComponent<Image>();
    mistImage->SetSprite("art:mist?color=#FFFFFF");
    mistImage->color = Color::FromBytes(255, 255, 255, 204);
    mistImage->raycastTarget = false;
    stream->SetActive(false);
    fitting->waterFall.emplace_back(streamRect);
  }

  SceneObject* track = SceneObject::Create("ProgressTrack", canvas);
  RectTransform* rt = track->rectTransform();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.2f};
  rt->sizeDelta = {720, 36};
  Image* trackImage = track->AddComponent<Image>();
  trackImage->color = Color::FromBytes(200, 208, 216);
  trackImage->raycastTarget = false;

  Image* bar = StretchedChild("ProgressBar", track)->AddComponent<Image>();
  bar->color = UiPalette::kAccentGreen;
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillOrigin = 0;
  bar->fillAmount = LoadingScene::kStartFill;
  bar->raycastTarget = false;

  if (services) services(canvas);
  LoadingScene* loading = SceneObject::Create("LoadingScene", canvas)->AddComponent<LoadingScene>();
  loading->progressBar = bar;
  return loading;
}

ApplicationSceneManager* BuildMainScene(const SceneServicesBuilder& services,
                                        const ScreenBuilders& replacements) {
  SceneObject* root = SceneObject::Create("MainScene");
  if (services) services(root);

  // The shared background sits under every screen and is faded in and out by the manager. It shows
  // the current series' picture and is up from the start, so the toolbar never floats over black.
  SceneObject* background = StretchedCanvas("BackgroundCanvas", -1);
  CanvasGroup* fade = background->AddComponent<CanvasGroup>();
  fade->alpha = 1;
  SceneObject* backgroundObject = StretchedChild("Background", background);
  Image* backgroundImage = backgroundObject->AddComponent<Image>();
  backgroundImage->color = UiPalette::kBackground;
  backgroundImage->raycastTarget = false;
  backgroundObject->AddComponent<BackgroundControl>();
  backgroundObject->AddComponent<SeriesBackground>();
  // The 9:16 picture covers a window of any shape without being squeezed.
  backgroundObject->AddComponent<AspectRatioFillView>();

  SceneObject* screens = StretchedCanvas("Screens", 1);
  SceneObject* managerObject = SceneObject::Create("ApplicationSceneManager");
  ApplicationSceneManager* manager = managerObject->AddComponent<ApplicationSceneManager>();
  manager->BackgroundCanvas = background;
  manager->backgroundFadeGroup = fade;
  for (const ScreenRow& row : ScreenTable()) {
    SceneObject* screen = StretchedChild(row.objectName, screens);
    screen->SetActive(false);
    // Each play screen reloads the found bonus words when it is shown, so a level never starts with
    // the previous level's words.
    if (row.listsFoundBonusWords) screen->AddComponent<AccessWordDictionary>();
    const size_t i = static_cast<size_t>(SceneIndex(row.type));
    if (replacements[i]) {
      replacements[i](screen);
    } else if (row.build) {
      row.build(screen);
    }
    manager->SceneObjects[i] = screen;
  }
  // Pop-ups over every screen and the toolbar: the language picker, opened from the toolbar.
  LanguageDilogController::Build(StretchedCanvas("PopupCanvas", kPopupSortingOrder));
  BuildProgressNotSavedNotice();
  return manager;
}

}  // namespace tavlo
