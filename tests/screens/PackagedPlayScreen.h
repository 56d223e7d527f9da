// Test helper: the composed game on a headless engine with the packaged assets, opened on the play screen,
// and started again on the same store.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameComposition.h"
#include "GameGlobals.h"
#include "board/TavloLetter.h"
#include "board/TestNewModeLayout.h"
#include "content/LanguageService.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSandbox.h"
#include "progress/WordDictionary.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/GameScenes.h"
#include "screens/PlayGameView.h"
#include "screens/UISceneStateMachine.h"
#include "screens/UIViewController.h"
#include "support/TestSeed.h"

namespace tavlo::testing {

class PackagedPlayScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    IntroduceEveryBooster();
    StartGame();
  }
  void TearDown() override { ResetGameGlobals(); }

  // Past every tutorial: the boosters are all introduced.
  static void IntroduceEveryBooster() {
    for (int level = 1; level <= 5; ++level)
      PlayerPrefs::SetInt("First_Play_Level_" + std::to_string(level), 1);
  }
  // The composed game on the store already open, up to the main scene.
  void StartGame() {
    ASSERT_NO_FATAL_FAILURE(Launch());
    h.RunFor(6);
    ASSERT_NE(UIViewController::Instance, nullptr);
    ASSERT_NE(ApplicationSceneManager::Instance, nullptr);
  }
  // The composed game set off on the store already open; no frame has run yet.
  void Launch() {
    ResetGameGlobals();
    // The files the game keeps (the daily calendar) go to the test's own folder, kept across a restart.
    Application::SetPersistentDataPath(dataFolder.dir().string());
    Random::InitState(TestSeed());
    LanguageService::ResetToFirstUse();  // the packaged interface texts
    ASSERT_TRUE(Settings::LoadFile((Resources::Root() / "settings.json").string()));
    GameComposition composition;
    composition.firstScreen = firstScreen;
    composition.screens = screens;
    ComposeGame(composition);
    SceneManager::LoadScene(kLoadingSceneName);
  }

  // The process ends and the game starts again on the same store.
  void Restart() {
    engine_.reset();
    engine_.emplace();
    view = nullptr;
    board = nullptr;
    StartGame();
  }

  SceneType current() const {
    UISceneStateMachine* machine = ApplicationSceneManager::Instance->PresentingSceneFSM();
    return machine ? machine->type : SceneType::Undefined;
  }
  // The play screen presented again after the home screen.
  void ShowPlayScreenAgain() {
    ApplicationSceneManager::Instance->SwitchToHomeScene();
    h.RunFor(1.5);
    ASSERT_EQ(current(), SceneType::Home);
    ShowPlayScreen();
  }
  void ShowPlayScreen() {
    if (current() != SceneType::GamePlay) ApplicationSceneManager::Instance->SwitchToPlayGameScene();
    h.RunFor(4);
    ASSERT_EQ(current(), SceneType::GamePlay);
    view = SceneObject::FindObjectOfType<PlayGameView>();
    ASSERT_NE(view, nullptr);
    board = view->GamePanelRect->gameObject->GetComponentInChildren<TestNewModeLayout>();
    ASSERT_NE(board, nullptr);
    // The bonus words are read on a worker in the moments after start, which these seconds of game
    // time do not give it: wait for them, as a player's first swipe comes long after.
    if (WordDictionary::Instance) WordDictionary::Instance->JoinWorkers();
  }
  RectTransform* Face(int slot) {
    UIViewAnimatableButton* button =
        UIViewController::Instance->ButtonAnimationController[static_cast<size_t>(slot)].get();
    return button->gameObject->FindChild("Face")->rectTransform();
  }
  Vector2 FaceCentre(int slot) { return Face(slot)->position().xy(); }
  void SpellBlocks(const std::vector<TavloLetter*>& blocks) {
    std::vector<Vector2> points;
    for (TavloLetter* block : blocks) points.push_back(block->rectTransform()->position().xy());
    h.Swipe(points);
    h.RunFor(1.5);
  }
  void SpellWord(int w) { SpellBlocks(*board->wordLayoutDic.Find(w)); }

  // The game opens on the play screen of the level in progress unless a case asks for another.
  SceneType firstScreen = SceneType::GamePlay;
  // Screens a case builds its own way.
  ScreenBuilders screens;
  StoreSandbox dataFolder;
  // The engine lives in the fixture's own storage, so `h` stays valid across a restart.
  std::optional<HeadlessEngine> engine_{std::in_place};
  HeadlessEngine& h = *engine_;
  PlayGameView* view = nullptr;
  TestNewModeLayout* board = nullptr;
};

}  // namespace tavlo::testing
