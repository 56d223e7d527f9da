// Wires the game together: the services of the loading, main and board-only scenes and the hooks.
#include "GameComposition.h"

#include "audio/AFXButton.h"
#include "audio/AudioSettings.h"
#include "audio/BGMControl.h"
#include "audio/CoinSoundControl.h"
#include "audio/SoundManager.h"
#include "board/ColorConfig.h"
#include "board/LinesController.h"
#include "board/TavloLetterLayout.h"
#include "board/WordTray.h"
#include "content/ChapterData.h"
#include "content/ContentLayout.h"
#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "progress/DailySave.h"
#include "progress/GUIDateTime.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/GameSetting.h"
#include "progress/PlayerCoinManager.h"
#include "progress/WordDictionary.h"
#include "screens/ApplicationController.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/BonusWordLayout.h"
#include "screens/CalendarView.h"
#include "screens/ChapterSelectView.h"
#include "screens/CompleteGameView.h"
#include "screens/EncourageCtrl.h"
#include "screens/GameController.h"
#include "screens/HomeView.h"
#include "screens/LoadingScene.h"
#include "screens/PlayGameView.h"
#include "screens/ScreenKitLayout.h"
#include "screens/SelectLevelView.h"
#include "screens/UIViewController.h"
#include "uikit/AmbientDecorations.h"
#include "uikit/BackgroundControl.h"
#include "uikit/EngineLayoutComponents.h"
#include "uikit/GUIEventHandler.h"
#include "uikit/GameEventController.h"
#include "uikit/LayoutLoader.h"
#include "uikit/ScreenFitting.h"
#include "uikit/SequenceAnimationLayout.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo {

namespace {

constexpr const char* kToolbarLayout = "UI/Toolbar";
constexpr const char* kFoundWordMarkersLayout = "UI/FoundWordMarkers";

template <class T>
T* Singleton(const char* name, SceneObject* parent) {
  return SceneObject::Create(name, parent)->AddComponent<T>();
}

// The scene singletons the board and the screens charge, credit, colour and sound through: the UI event
// hub (videos, ratings), the coin manager, the series colours, the sound manager and the music.
void BuildSceneServices(SceneObject* parent) {
  Singleton<GUIEventHandler>("GUIEventHandler", parent);
  Singleton<PlayerCoinManager>("PlayerCoinManager", parent);
  Singleton<ColorConfig>("ColorConfig", parent);
  Singleton<SoundManager>("SoundManager", parent);
  Singleton<BGMControl>("BGMControl", parent);
}

void WireHooks() {
  LoadingScene::hooks.fetchConfiguration = []() -> Routine {
    if (GameConfig::Instance) co_await GameConfig::Instance->downloadCor();
  };
  // The configuration holder's share of the start-up duties: the culture choice, the network check and
  // the daily keys of a new day (after the culture, which decides how the stored day is written).
  LoadingScene::hooks.startUp = [](bool isNewUser) {
    GameConfig::SetInvariantCulture(isNewUser);
    if (GameConfig::Instance) GameConfig::Instance->StartCoroutine(GameConfig::Instance->WaitPingDone());
    DailySave::ResetDailyAtLaunch();
  };
  GameInfoHolder::markDailyLevelDone = DailySave::CompleteToday;
  ApplicationController::hooks.configReady = GameConfig::IsReady;
  BackgroundControl::hooks.currentSeriesBgimg = [] {
    auto* holder = GameInfoHolder::Instance;
    return holder && holder->currentSeries ? holder->currentSeries->bgimg : std::string();
  };
  // The sounds obey the stored settings, read at each request, and the music follows their changes.
  AudioSettings::soundOn = GameSetting::SoundOn;
  AudioSettings::musicOn = GameSetting::MusicOn;
  AudioSettings::followChanges = [](AudioSettings::ChangeHandler handler) {
    return GameSetting::SettingChange.Subscribe(std::move(handler));
  };
  GameController::playSoundEffect = [](const std::string& name) { SoundManager::PlayAudioEffect(name); };
  // Every answer word any board finds counts towards the play screen's praise, when it has one.
  TavloLetterLayout::crossWordCount = [] {
    if (EncourageCtrl::Instance) EncourageCtrl::Instance->CrossWordCount();
  };
}

}  // namespace

void BuildLoadingServices(SceneObject* parent) { Singleton<GameConfig>("GameConfig", parent); }

void BuildMainServices(SceneObject* parent) {
  // Publish in Awake and start in their execution orders: the level list, the catalogue, the level in
  // progress, the bonus-word dictionary (so their language handlers run in that order), then the hub
  // (which starts first of all so its listeners run ahead of the board's).
  // The device check first: what it decides holds for every screen built after it.
  Singleton<SystemInfoAccess>("SystemInfoAccess", parent);
  Singleton<LevelData>("LevelData", parent);
  Singleton<ChapterData>("ChapterData", parent);
  Singleton<GameData>("GameData", parent);
  Singleton<GameInfoHolder>("GameInfoHolder", parent);
  Singleton<WordDictionary>("WordDictionary", parent);
  Singleton<GUIDateTime>("GUIDateTime", parent);
  Singleton<GameSetting>("GameSetting", parent);
  Singleton<GameEventController>("GameEventController", parent);
  Singleton<GameController>("GameController", parent);
  Singleton<ApplicationController>("ApplicationController", parent);
  BuildSceneServices(parent);
  // The screen controller base on the toolbar its layout file describes (a root canvas over the whole
  // window, like the screens'), with the pop-up stack that every pop-up shown joins and the back key
  // and the board's gesture gate follow; then the coin sounds of its coin flights. Without the packaged
  // toolbar the controller still keeps the pop-up stack.
  SceneObject* toolbar = Instantiate(std::string(kToolbarLayout), nullptr);
  if (!toolbar || !toolbar->GetComponent<UIViewController>()) {
    Debug::LogWarning(std::string("[GameComposition] no toolbar layout \"") + kToolbarLayout +
                      "\" with a UIViewController: the screens have no toolbar");
    Singleton<UIViewController>("UIViewController", parent);
  }
  Singleton<CoinSoundControl>("CoinSoundControl", parent);
  // The found-word markers get a layer of their own above the screens and the toolbar, so that a
  // completed level's markers stay in sight while the play screen gives way to the level-complete one.
  SceneObject* markers = Instantiate(std::string(kFoundWordMarkersLayout), nullptr);
  if (!markers || !markers->GetComponent<LinesController>())
    Debug::LogWarning(std::string("[GameComposition] no marker layout \"") + kFoundWordMarkersLayout +
                      "\" with a LinesController: found words leave no markers");
}

void BuildBoardOnlyServices(SceneObject* parent) {
  // No loading scene runs first: the document in force is read here, before anything asks a price.
  Singleton<GameConfig>("GameConfig", parent)->UpdateAppEditor("");
  Singleton<GameData>("GameData", parent);
  BuildSceneServices(parent);
  Singleton<WordDictionary>("WordDictionary", parent);
}

void RegisterLayoutKit() {
  RegisterEngineLayoutComponents();
  RegisterAudioLayoutComponents();
  RegisterContentLayoutComponents();
  RegisterScreenFittingLayoutComponents();
  RegisterSequenceAnimationLayoutComponents();
  RegisterAmbientDecorationLayoutComponents();
  RegisterScreenKitLayoutComponents();
  RegisterBonusWordLayoutComponents();
  RegisterEncourageLayoutComponents();
  RegisterWordTrayLayoutComponents();
  RegisterLinesLayoutComponents();
  RegisterPlayScreenLayoutComponents();
  RegisterHomeScreenLayoutComponents();
  RegisterChapterScreenLayoutComponents();
  RegisterLevelScreenLayoutComponents();
  RegisterCompleteScreenLayoutComponents();
  RegisterCalendarScreenLayoutComponents();
  LayoutLoader::RegisterPackagedLayouts();
}

void ComposeGame() { ComposeGame(GameComposition{}); }

void ComposeGame(const GameComposition& composition) {
  WireHooks();
  RegisterLayoutKit();
  ApplicationSceneManager::firstScreen = composition.firstScreen;
  SceneManager::RegisterScene(kLoadingSceneName, [] { BuildLoadingScene(BuildLoadingServices); });
  SceneManager::RegisterScene(
      kMainSceneName, [screens = composition.screens] { BuildMainScene(BuildMainServices, screens); });
}

}  // namespace tavlo
