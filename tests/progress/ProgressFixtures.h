// Test helper: a main scene with the level list, the catalogue and the progress store, on a fresh store.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameGlobals.h"
#include "content/ChapterData.h"
#include "content/ContentArchives.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/DateTime.h"
#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "progress/ScreenFlags.h"

namespace tavlo::testing {

// Chapter "Spring" holds series "Buds" (1-4) and "Blossom" (5-8); chapter "Summer" holds "Sun" (9-12).
inline const char* kTwelveLevelCatalogue = R"([
  {"package_name": "Spring", "chapters": [{"levels": 4, "name": "Buds"}, {"levels": 4, "name": "Blossom"}]},
  {"package_name": "Summer", "chapters": [{"levels": 4, "name": "Sun"}]}
])";

class ProgressScene : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
    Clock::Set(DateTime(2026, 3, 10, 12, 0, 0));
  }
  void TearDown() override {
    ResetGameGlobals();
    Clock::UseSystemTime();
  }

  // Writes `levels` numbered levels and `catalogue` for `language`, then starts the scene objects.
  void StartScene(int levels = 12, const std::string& catalogue = kTwelveLevelCatalogue,
                  const std::string& language = "en") {
    content.WriteLevels(language, ContentRoot::NumberedLevels(levels));
    content.WriteCatalogue({{language, catalogue}});
    StartObjects();
  }
  void StartObjects() {
    // Created in the reverse of their start order: the execution orders must sort them.
    holder = SceneObject::Create("GameInfoHolder")->AddComponent<GameInfoHolder>();
    data = SceneObject::Create("GameData")->AddComponent<GameData>();
    SceneObject::Create("ChapterData")->AddComponent<ChapterData>();
    SceneObject::Create("LevelData")->AddComponent<LevelData>();
    engine.Step(0.05);
  }

  // Puts the player on `playing` with `unlock` reached, and makes `playing` the current level.
  void PlaceOn(int playing, int unlock) {
    PlayerPrefs::SetInt(GameData::UnlockLevelKey(), unlock);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), playing);
    holder->RestorePlayingLevel();
    ASSERT_TRUE(holder->currentLevel());
    ASSERT_EQ(holder->currentLevel()->order, playing);
  }

  Engine engine;
  ContentRoot content;
  GameInfoHolder* holder = nullptr;
  GameData* data = nullptr;
};

}  // namespace tavlo::testing
