// Test helpers: screen controllers that record what the state machines ask of them, and a main scene
// of empty screens around the scene manager and the application controller.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameGlobals.h"
#include "board/TavloLetterLayout.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/ScreenFlags.h"
#include "screens/ApplicationController.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/GameController.h"
#include "screens/LoadingScene.h"
#include "screens/SceneButtons.h"
#include "screens/SceneStateMachines.h"
#include "screens/SceneType.h"
#include "screens/ScreenTable.h"

namespace tavlo::testing {

// Records each call with the scaled time at which it came.
class TestController : public Behaviour,
                       public IViewControllerDelegate,
                       public IDic,
                       public IBonusWords,
                       public IPlayBoosterActions {
 public:
  std::vector<std::pair<std::string, float>> calls;
  void ViewWillAppear() override { calls.emplace_back("appear", Time::time); }
  void ViewWillDisappear() override { calls.emplace_back("disappear", Time::time); }
  void OnDictionaryBtnTap() override { calls.emplace_back("dictionary", Time::time); }
  void OnBonusWordBtnTap() override { calls.emplace_back("bonus", Time::time); }
  void Hint() override { calls.emplace_back("hint", Time::time); }
  void Shuffle() override { calls.emplace_back("shuffle", Time::time); }
  void Fan() override { calls.emplace_back("fan", Time::time); }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& call : calls) n += call.first == name ? 1 : 0;
    return n;
  }
};

// Every screen is an inactive object carrying a TestController; the manager presents Home on the
// first frame.
class FlowScene : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
  }
  void TearDown() override { ResetGameGlobals(); }

  // Builds the scene; with `withController` the application controller reads the back key.
  void Build(bool withController = true) {
    SceneObject* root = SceneObject::Create("Main");
    if (withController)
      app = SceneObject::Create("ApplicationController", root)->AddComponent<ApplicationController>();
    manager = SceneObject::Create("ApplicationSceneManager")->AddComponent<ApplicationSceneManager>();
    for (const ScreenRow& row : ScreenTable()) {
      const SceneType type = row.type;
      SceneObject* screen = SceneObject::Create(SceneTypeName(type), root);
      screen->SetActive(false);
      controllers[static_cast<size_t>(SceneIndex(type))] = screen->AddComponent<TestController>();
      manager->SceneObjects[static_cast<size_t>(SceneIndex(type))] = screen;
    }
    changeSubscription = manager->onPresentingSceneChange.Subscribe(
        [this](SceneType from, SceneType to) { changes.emplace_back(from, to); });
  }

  TestController* controller(SceneType type) { return controllers[static_cast<size_t>(SceneIndex(type))]; }
  SceneObject* screen(SceneType type) {
    return manager->SceneObjects[static_cast<size_t>(SceneIndex(type))].get();
  }
  SceneType current() const {
    return manager->PresentingSceneFSM() ? manager->PresentingSceneFSM()->type : SceneType::Undefined;
  }
  // Runs past the change guard and the back-key lock.
  void Settle() { h.RunFor(0.8); }

  HeadlessEngine h;
  ApplicationSceneManager* manager = nullptr;
  ApplicationController* app = nullptr;
  TestController* controllers[kSceneTypeSlots] = {};
  std::vector<std::pair<SceneType, SceneType>> changes;
  Subscription changeSubscription;
};

}  // namespace tavlo::testing
