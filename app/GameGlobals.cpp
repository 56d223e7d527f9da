// The reset of the game's process-wide state, layer by layer.
#include "GameGlobals.h"

#include "audio/AudioSettings.h"
#include "audio/SoundManager.h"
#include "board/LinesController.h"
#include "board/TavloLetterLayout.h"
#include "board/TestNewModeLayout.h"
#include "content/BonusWordCheck.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/input/Input.h"
#include "progress/DailySave.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/ScreenFlags.h"
#include "progress/WordDictionary.h"
#include "screens/ADClient.h"
#include "screens/ApplicationController.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/CalendarView.h"
#include "screens/CompleteGameView.h"
#include "screens/GUIView.h"
#include "screens/GameController.h"
#include "screens/LoadingScene.h"
#include "screens/PushManager.h"
#include "screens/SceneStateMachines.h"
#include "screens/UIViewController.h"
#include "uikit/AnalyticsEvents.h"
#include "uikit/BackgroundControl.h"
#include "uikit/ScreenFitting.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo {

// Assigns the game's static state back to its starting values, so that a second game in the same
// process does not inherit flags, hooks or configuration from the first. It must run before
// ComposeGame, not after: WireHooks fills many of the hooks cleared here, and a later reset would
// leave the game unwired. The state is listed by hand, so a new static flag or hook needs its own
// line here, or its value carries over into the next start.
void ResetGameGlobals() {
  // Content.
  LanguageService::Reset();
  BonusWordCheck::Reset();
  LevelData::triviaSwitch = nullptr;
  // WireHooks does not set these two worker hooks, so after a reset they stay empty until whoever
  // wants them assigns them again.
  WordDictionary::beforeWorkerBuild = nullptr;
  WordDictionary::beforeWorkerIndex = nullptr;
  // Progress and configuration.
  GameConfig::config = nullptr;
  GameConfig::processed = false;
  // LoadingScene has a flag of the same name, cleared separately further down; resetting one does
  // not reset the other.
  GameConfig::IsInstallPlay = false;
  GameConfig::IsShowTestBtn = false;
  GameConfig::CurrentCulture = "en-US";
  GameData::configSource = nullptr;
  GameData::curGameMode = GameMode::Normal;
  GameInfoHolder::markDailyLevelDone = nullptr;
  HomeViewFlags::isBackFormDaily = false;
  ChapterSelectFlags::FinishSeries = false;
  ChapterSelectFlags::FinishChapter = false;
  // The UI kit.
  // Board and audio.
  TavloLetterLayout::isSceneInAnimPlay = false;
  TestNewModeLayout::flyingLetters = nullptr;
  TavloLetterLayout::crossWordCount = nullptr;
  TavloLetterLayout::layoutOffFrame = false;
  TavloLetterLayout::beforeLayoutWork = nullptr;
  // Drops only the static pointer; this line does not destroy the object it pointed to.
  LinesController::instance = nullptr;
  SoundManager::effectRequested = nullptr;
  SoundManager::uiRequested = nullptr;
  AudioSettings::soundOn = nullptr;
  AudioSettings::musicOn = nullptr;
  AudioSettings::followChanges = nullptr;
  // Screens.
  PlayStateMachine::isTestGameMode = false;
  // ComposeGame overwrites this with the composition's own first screen, so Home holds only until
  // then.
  ApplicationSceneManager::firstScreen = SceneType::Home;
  // Assigning an empty value clears all hooks of the struct at once, so one added to it later is
  // covered without a change here.
  ApplicationController::hooks = {};
  ApplicationController::AboutToQuit = false;
  ApplicationController::applicationPauseByAd = false;
  GameController::playSoundEffect = nullptr;
  GameController::playLevelTitleAnimation = nullptr;
  LoadingScene::hooks = {};
  UIViewController::isBannerShown = nullptr;
  UIViewController::UIBannerAdHeight = nullptr;
  UIViewController::pullPushPanel = nullptr;
  GUIView::Reset();
  ADClient::rewardType = RewardType::Dialog;
  ADClient::bridge = {};
  PushManager::push = nullptr;
  PushManager::pull = nullptr;
  CompleteGameView::handStarToCalendar = nullptr;
  CalendarViewManager::completeStar = nullptr;
  DailySave::Reset();
  LoadingScene::IsInstallPlay = false;
  // UI kit.
  ResetScreenFitting();
  SystemInfoAccess::Reset();
  // Removes the listeners themselves, so anyone who still wants analytics events has to subscribe
  // again after a reset.
  AnalyticsEvents::onEvent.Clear();
  BackgroundControl::hooks = {};
  // The application controller turns multi-touch off when it starts.
  Input::multiTouchEnabled = true;
}

}  // namespace tavlo
