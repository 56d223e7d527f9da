// The composition root: its hooks replace whatever was there, and one reset puts every global back.
#include "GameComposition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GameGlobals.h"
#include "audio/AudioSettings.h"
#include "audio/SoundManager.h"
#include "board/TavloLetterLayout.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "content/WordLevel.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/ScreenFlags.h"
#include "progress/WordDictionary.h"
#include "screens/ApplicationController.h"
#include "screens/GUIView.h"
#include "screens/GameController.h"
#include "screens/LoadingScene.h"
#include "screens/SceneStateMachines.h"
#include "screens/UIViewController.h"
#include "uikit/BackgroundControl.h"
#include "uikit/ScreenFitting.h"
#include "uikit/SystemInfoAccess.h"

namespace tavlo {
namespace {

// Two std::function objects can't be compared, so this looks at what the hook holds. target()
// gives a pointer only when the stored callable has exactly the type bool (*)(), and null
// otherwise. A hook holding a lambda, such as the one the next test puts in first, therefore
// counts as not composed, even if it would return the same answer.
bool IsComposedConfigReady(const std::function<bool()>& hook) {
  auto* target = hook.target<bool (*)()>();
  return target && *target == &GameConfig::IsReady;
}

// Sets two hooks by hand, composes on top of them, and then checks what the hooks hold without
// starting any screen.
TEST(GameComposition, WiresTheHooksEvenOverOnesAlreadySet) {
  PlayerPrefs::UseInMemory();
  // A failed ASSERT leaves a test before its closing reset, so each test also begins with a reset
  // and doesn't rely on the one before it.
  ResetGameGlobals();
  bool oldStartUpRan = false;
  LoadingScene::hooks.startUp = [&](bool) { oldStartUpRan = true; };
  ApplicationController::hooks.configReady = [] { return true; };
  ComposeGame();
  ASSERT_TRUE(LoadingScene::hooks.fetchConfiguration);
  ASSERT_TRUE(LoadingScene::hooks.startUp);
  EXPECT_TRUE(IsComposedConfigReady(ApplicationController::hooks.configReady));
  // Nothing about the advertisement is wired yet: the page then goes on without one.
  EXPECT_FALSE(LoadingScene::hooks.requestOpenAd);
  ResetGameGlobals();
  // The test never calls startUp itself, so the flag could only be set if composing or resetting
  // had run the replaced hook.
  EXPECT_FALSE(oldStartUpRan);
}

// Calls the same hook before and after a series exists, composing only once. The second answer can
// only be right if the hook looks up the holder and its series at each call, not when it is wired.
TEST(GameComposition, TheBackgroundIsTheCurrentSeries) {
  PlayerPrefs::UseInMemory();
  ResetGameGlobals();
  ComposeGame();
  ASSERT_TRUE(BackgroundControl::hooks.currentSeriesBgimg);
  HeadlessEngine h;
  // At this point there is no GameInfoHolder at all, so the hook has to cope with a missing holder
  // and answer with an empty name.
  EXPECT_EQ(BackgroundControl::hooks.currentSeriesBgimg(), "") << "no level in progress yet";
  auto* holder = SceneObject::Create("GameInfoHolder")->AddComponent<GameInfoHolder>();
  holder->currentSeries = std::make_shared<WordSeries>();
  holder->currentSeries->bgimg = "nature.png";
  EXPECT_EQ(BackgroundControl::hooks.currentSeriesBgimg(), "nature.png");
  ResetGameGlobals();
}

// One global each: a value that is not the default, and whether it is back at the default.
struct GlobalCase {
  // Goes into the failure trace, which is how a failing row of the long table is told from the
  // others.
  const char* name;
  // Must leave the global at a value for which isDefault answers false, or the test stops at that
  // row.
  std::function<void()> disturb;
  // Reads the live global each time it is called. Hooks can only be tested for being empty, while
  // other defaults are not simply zero or false: multi-touch starts on, the cached ratio starts
  // below zero, and the pop-over registry exists but has no entries.
  std::function<bool()> isDefault;
};

// Takes each row through the same cycle of default, disturbed, reset and default again. A global
// without a row is not checked, so a new one that the reset must cover needs its own row here.
TEST(GameGlobals, OneResetPutsEveryGlobalBack) {
  PlayerPrefs::UseInMemory();
  ResetGameGlobals();
  // The lambdas capture nothing and work on the real globals. Rows that call ComposeGame fill many
  // hooks at once, and each of them then looks only at its own; the reset at the end of the cycle
  // clears the rest before the next row.
  const GlobalCase cases[] = {
      {"language", [] { LanguageService::SetCurrentLanguage(LanguageType::DE); },
       [] { return LanguageService::CurrentLanguage() == LanguageType::EN; }},
      {"trivia switch", [] { LevelData::triviaSwitch = [] { return true; }; },
       [] { return !LevelData::triviaSwitch; }},
      {"dictionary build hook", [] { WordDictionary::beforeWorkerBuild = [] {}; },
       [] { return !WordDictionary::beforeWorkerBuild; }},
      {"dictionary index hook", [] { WordDictionary::beforeWorkerIndex = [] {}; },
       [] { return !WordDictionary::beforeWorkerIndex; }},
      {"configuration processed", [] { GameConfig::processed = true; },
       [] { return !GameConfig::IsReady(); }},
      {"installed in this launch", [] { GameConfig::IsInstallPlay = true; },
       [] { return !GameConfig::IsInstallPlay; }},
      {"test button", [] { GameConfig::IsShowTestBtn = true; }, [] { return !GameConfig::IsShowTestBtn; }},
      {"culture", [] { GameConfig::CurrentCulture = ""; },
       [] { return GameConfig::CurrentCulture == "en-US"; }},
      {"configuration", [] { GameConfig::config = std::make_shared<const ConfigClass>(); },
       [] { return GameConfig::config == nullptr; }},
      {"progress configuration source",
       [] { GameData::configSource = [] { return std::optional<ProgressConfig>(); }; },
       [] { return !GameData::configSource; }},
      {"game mode", [] { GameData::curGameMode = GameMode::Daily; },
       [] { return GameData::curGameMode == GameMode::Normal; }},
      {"daily level hook", [] { GameInfoHolder::markDailyLevelDone = [] {}; },
       [] { return !GameInfoHolder::markDailyLevelDone; }},
      {"back from daily", [] { HomeViewFlags::isBackFormDaily = true; },
       [] { return !HomeViewFlags::isBackFormDaily; }},
      {"finished series", [] { ChapterSelectFlags::FinishSeries = true; },
       [] { return !ChapterSelectFlags::FinishSeries; }},
      {"finished chapter", [] { ChapterSelectFlags::FinishChapter = true; },
       [] { return !ChapterSelectFlags::FinishChapter; }},
      {"board animation", [] { TavloLetterLayout::isSceneInAnimPlay = true; },
       [] { return !TavloLetterLayout::isSceneInAnimPlay; }},
      {"sound hook", [] { SoundManager::effectRequested = [](const std::string&, bool) {}; },
       [] { return !SoundManager::effectRequested; }},
      {"sound settings", [] { ComposeGame(); },
       [] { return !AudioSettings::soundOn && !AudioSettings::musicOn && !AudioSettings::followChanges; }},
      {"test layout", [] { PlayStateMachine::isTestGameMode = true; },
       [] { return !PlayStateMachine::isTestGameMode; }},
      {"application hooks", [] { ComposeGame(); }, [] { return !ApplicationController::hooks.configReady; }},
      {"loading hooks", [] { ComposeGame(); }, [] { return !LoadingScene::hooks.fetchConfiguration; }},
      {"about to quit", [] { ApplicationController::AboutToQuit = true; },
       [] { return !ApplicationController::AboutToQuit; }},
      {"paused by an advertisement", [] { ApplicationController::applicationPauseByAd = true; },
       [] { return !ApplicationController::applicationPauseByAd; }},
      {"level-complete sound", [] { GameController::playSoundEffect = [](const std::string&) {}; },
       [] { return !GameController::playSoundEffect; }},
      {"level title", [] { GameController::playLevelTitleAnimation = [] {}; },
       [] { return !GameController::playLevelTitleAnimation; }},
      {"first launch", [] { LoadingScene::IsInstallPlay = true; },
       [] { return !LoadingScene::IsInstallPlay; }},
      {"multi-touch", [] { Input::multiTouchEnabled = false; }, [] { return Input::multiTouchEnabled; }},
      {"screen ratio caches", [] { ScaleControl::currentRatio(); }, [] { return ScaleControl::cr < 0; }},
      {"banner state", [] { UIViewController::isBannerShown = [] { return true; }; },
       [] { return !UIViewController::isBannerShown; }},
      {"banner height", [] { UIViewController::UIBannerAdHeight = [] { return 150.f; }; },
       [] { return !UIViewController::UIBannerAdHeight; }},
      {"promotion panel pull", [] { UIViewController::pullPushPanel = [] {}; },
       [] { return !UIViewController::pullPushPanel; }},
      {"pop-over registry", [] { GUIView::CleanSubviews(); },
       [] { return GUIView::subviews && GUIView::subviews->empty(); }},
      {"banner screen size",
       [] {
         // Any size but (0, 0) would do, because the zero vector is the default that the row
         // checks for.
         Loading::screenSize = {1080, 1920};
       },
       [] { return Loading::screenSize == Vector2(0, 0); }},
      {"high-performance device", [] { SystemInfoAccess::isDeviceHighPerformance = false; },
       [] { return SystemInfoAccess::isDeviceHighPerformance; }},
      {"tall screen", [] { SystemInfoAccess::isVerticalScreen = true; },
       [] { return !SystemInfoAccess::isVerticalScreen; }},
      {"background hook", [] { ComposeGame(); }, [] { return !BackgroundControl::hooks.currentSeriesBgimg; }},
      {"praise hook", [] { ComposeGame(); }, [] { return !TavloLetterLayout::crossWordCount; }},
  };
  for (const GlobalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Also shows that the rows before this one left nothing behind in this global, for example a
    // hook filled by an earlier ComposeGame.
    ASSERT_TRUE(c.isDefault());
    c.disturb();
    // Without this check, a row whose disturb changed nothing would pass whatever the reset does.
    // For the screen ratio row it proves that calling currentRatio() really filled the cache, so
    // that cr is no longer negative.
    ASSERT_FALSE(c.isDefault());
    ResetGameGlobals();
    // EXPECT rather than ASSERT, so one global that the reset misses is reported and the remaining
    // rows still run.
    EXPECT_TRUE(c.isDefault());
  }
}

}  // namespace
}  // namespace tavlo
