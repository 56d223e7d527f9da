// Builds the loading scene and the main scene: the singletons, the screens' objects and the manager.
#include "screens/GameScenes.h"

#include <array>
#include <string>
#include <utility>

#include "content/ChapterData.h"
#include "content/LevelData.h"
#include "progress/WordDictionary.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "progress/GUIDateTime.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/GameSetting.h"
#include "screens/ApplicationController.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/GameController.h"
#include "uikit/GameEventController.h"
#include "screens/LoadingScene.h"
#include "screens/PopupViewStack.h"
#include "screens/ProgressNotSavedNotice.h"
#include "uikit/UiPalette.h"

namespace tavlo {

namespace {

std::array<ScreenBuilder, kSceneTypeSlots>& Builders() {
  static std::array<ScreenBuilder, kSceneTypeSlots> builders;
  return builders;
}

constexpr std::array<SceneType, 8> kScreens = {
    SceneType::Home,          SceneType::GamePlay, SceneType::GameComplete,   SceneType::LevelSelect,
    SceneType::ChapterSelect, SceneType::Calendar, SceneType::NewGamePlay, SceneType::TriviaGamePlay};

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

template <class T>
T* Singleton(const std::string& name, SceneObject* parent) {
  return SceneObject::Create(name, parent)->AddComponent<T>();
}

// The play screens add to the found bonus words and list them: each reloads the list from the store
// when it is shown, so a level never starts with the previous level's words.
bool ShowsFoundBonusWords(SceneType type) {
  return type == SceneType::GamePlay || type == SceneType::NewGamePlay || type == SceneType::TriviaGamePlay;
}

}  // namespace

void RegisterScreenBuilder(SceneType type, ScreenBuilder builder) {
  const int i = SceneIndex(type);
  if (i < 0 || i >= kSceneTypeSlots || type == SceneType::Undefined) return;
  Builders()[static_cast<size_t>(i)] = std::move(builder);
}

void ClearScreenBuilders() {
  for (ScreenBuilder& builder : Builders()) builder = nullptr;
}

const char* ScreenObjectName(SceneType type) {
  switch (type) {
    case SceneType::Home: return "HomeView";
    case SceneType::GamePlay: return "GamePlayView";
    case SceneType::GameComplete: return "GameCompleteView";
    case SceneType::LevelSelect: return "SelectLevelView";
    case SceneType::ChapterSelect: return "SelectChapterView";
    case SceneType::Calendar: return "CalendarView";
    case SceneType::NewGamePlay: return "NewGamePlayView";
    case SceneType::TriviaGamePlay: return "TriviaGamePlayView";
    case SceneType::Undefined: return "";
  }
  return "";
}

void BuildLoadingScene() {
  SceneObject* canvas = StretchedCanvas("LoadingCanvas", 0);
  Image* background = StretchedChild("Background", canvas)->AddComponent<Image>();
  background->color = UiPalette::kBackground;
  background->raycastTarget = false;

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

  Singleton<GameConfig>("GameConfig", canvas);
  LoadingScene* loading = Singleton<LoadingScene>("LoadingScene", canvas);
  loading->progressBar = bar;
  if (!LoadingScene::hooks.fetchConfiguration) {
    LoadingScene::hooks.fetchConfiguration = []() -> Routine {
      if (GameConfig::Instance) co_await GameConfig::Instance->downloadCor();
    };
  }
  // The configuration holder's share of the start-up duties: the culture choice and the network check.
  if (!LoadingScene::hooks.startUp) {
    LoadingScene::hooks.startUp = [](bool isNewUser) {
      GameConfig::SetInvariantCulture(isNewUser);
      if (GameConfig::Instance) GameConfig::Instance->StartCoroutine(GameConfig::Instance->WaitPingDone());
    };
  }
  if (!ApplicationController::hooks.configReady) ApplicationController::hooks.configReady = GameConfig::IsReady;
}

ApplicationSceneManager* BuildMainScene() {
  SceneObject* root = SceneObject::Create("MainScene");
  // Publish in Awake and start in their execution orders: the level list, the catalogue, the level in
  // progress, the bonus-word dictionary (so their language handlers run in that order), then the hub
  // (which starts first of all so its listeners run ahead of the board's).
  Singleton<LevelData>("LevelData", root);
  Singleton<ChapterData>("ChapterData", root);
  Singleton<GameData>("GameData", root);
  Singleton<GameInfoHolder>("GameInfoHolder", root);
  Singleton<WordDictionary>("WordDictionary", root);
  Singleton<GUIDateTime>("GUIDateTime", root);
  Singleton<GameSetting>("GameSetting", root);
  Singleton<GameEventController>("GameEventController", root);
  Singleton<GameController>("GameController", root);
  Singleton<ApplicationController>("ApplicationController", root);
  // Pop-ups shown in the main scene join this stack; the back key and the board's gesture gate follow it.
  Singleton<PopupViewStack>("PopupViewStack", root);
  BuildSceneServices(root);

  // The shared background sits under every screen and is faded in and out by the manager.
  SceneObject* background = StretchedCanvas("BackgroundCanvas", -1);
  CanvasGroup* fade = background->AddComponent<CanvasGroup>();
  fade->alpha = 0;
  Image* backgroundImage = StretchedChild("Background", background)->AddComponent<Image>();
  backgroundImage->color = UiPalette::kBackground;
  backgroundImage->raycastTarget = false;
  background->SetActive(false);

  SceneObject* screens = StretchedCanvas("Screens", 1);
  SceneObject* managerObject = SceneObject::Create("ApplicationSceneManager");
  ApplicationSceneManager* manager = managerObject->AddComponent<ApplicationSceneManager>();
  manager->BackgroundCanvas = background;
  manager->backgroundFadeGroup = fade;
  for (SceneType type : kScreens) {
    SceneObject* screen = StretchedChild(ScreenObjectName(type), screens);
    screen->SetActive(false);
    if (ShowsFoundBonusWords(type)) screen->AddComponent<AccessWordDictionary>();
    const size_t i = static_cast<size_t>(SceneIndex(type));
    if (Builders()[i]) Builders()[i](screen);
    manager->SceneObjects[i] = screen;
  }
  BuildProgressNotSavedNotice();
  return manager;
}

void RegisterGameScenes() {
  SceneManager::RegisterScene(kLoadingSceneName, [] { BuildLoadingScene(); });
  SceneManager::RegisterScene(kMainSceneName, [] { BuildMainScene(); });
}

}  // namespace tavlo
