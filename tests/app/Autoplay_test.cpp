// The autoplayer through the real screens, headless at the fixed step: whole levels of every language, and
// the run ending, with the level named, on a difference in the books, a warning, a slow frame or a pop-up.
#include "Autoplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "GameGlobals.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameConfig.h"
#include "progress/GameData.h"
#include "screens/UIViewController.h"
#include "screens/ViewComponents.h"
#include "support/TestSeed.h"

namespace tavlo::testing {
namespace {

class AutoplayRun : public ::testing::Test {
 public:
  // The clock jumps while the next frame runs: to the autoplayer it is a slow frame.
  bool slowNextFrame = false;

 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ASSERT_TRUE(Settings::LoadFile((Resources::Root() / "settings.json").string()));
  }
  void TearDown() override { ResetGameGlobals(); }

  // A new game process in `language` on the store as it stands, played by the autoplayer.
  AutoplayResult Play(std::optional<LanguageType> language, AutoplaySettings settings) {
    HeadlessEngine h;
    Random::InitState(TestSeed());
    settings.seed = TestSeed();
    StartGameForAutoplay(language);
    AutoplayHost host;
    host.frame = [this, &h] {
      h.Step();
      // A slow frame is one the clock sees take long: the clock moves on while it runs.
      if (slowNextFrame) fakeClock += 10;
      slowNextFrame = false;
      return !h.engine().quitRequested();
    };
    host.clock = [this] { return fakeClock; };
    host.frameSeconds = h.fixedStep();
    AutoplayResult result = Autoplay(host, settings);
    h.engine().Shutdown();
    return result;
  }
  static AutoplaySettings Levels(int n) {
    AutoplaySettings settings;
    settings.levels = n;
    return settings;
  }

  double fakeClock = 0;
};

TEST_F(AutoplayRun, TheFirst25EnglishLevelsArePlayedThroughTheScreensAndTheBooksAgree) {
  const AutoplayResult result = Play(LanguageType::EN, Levels(25));
  ASSERT_TRUE(result.ok) << result.failure;
  EXPECT_EQ(result.levelsFinished, 25);
  EXPECT_EQ(GameData::UnlockLevel(), 26);
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 26);
  // Over 25 levels the extras come up; each one's payout was checked against the store.
  EXPECT_GT(result.bonusWords, 0);
  EXPECT_GT(result.hints + result.wholeWords + result.shuffles, 0);
}

TEST_F(AutoplayRun, TheFirstThreeLevelsOfEveryOtherLanguageArePlayed) {
  for (int i = 1; i < LanguageService::kLanguageCount; ++i) {
    const auto language = static_cast<LanguageType>(i);
    const AutoplayResult result = Play(language, Levels(3));
    ASSERT_TRUE(result.ok) << "language " << i << ": " << result.failure;
    EXPECT_EQ(result.levelsFinished, 3);
    EXPECT_EQ(GameData::LastPlayingLevelOrder(), 4) << "language " << i;
    ResetGameGlobals();
  }
}

TEST_F(AutoplayRun, ANextRunGoesOnFromTheStoredProgress) {
  ASSERT_TRUE(Play(LanguageType::EN, Levels(2)).ok);
  const AutoplayResult again = Play(std::nullopt, Levels(2));
  ASSERT_TRUE(again.ok) << again.failure;
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 5);
}

// What goes wrong after the first level, and the words the failure must carry.
struct Disturbance {
  const char* name;
  std::function<void(AutoplayRun&)> act;
  const char* failureMentions;
};

TEST_F(AutoplayRun, ADifferenceAWarningASlowFrameOrAPopupEndsTheRunNamingTheLevel) {
  const Disturbance cases[] = {
      {"coins credited behind the player's back", [](AutoplayRun&) { GameData::Instance->GetCoin(7); },
       "coin balance"},
      {"the unlocked level moved on",
       [](AutoplayRun&) { PlayerPrefs::SetInt(GameData::UnlockLevelKey(), 9); }, "unlocked level"},
      {"the level in progress moved back",
       [](AutoplayRun&) { PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), 1); },
       "level in progress"},
      {"a warning in the log", [](AutoplayRun&) { Debug::LogWarning("something is off"); },
       "something is off"},
      {"an error in the log", [](AutoplayRun&) { Debug::LogError("something broke"); }, "something broke"},
      {"a frame over the limit", [](AutoplayRun& t) { t.slowNextFrame = true; }, "over the limit"},
      {"a pop-up nobody expects",
       [](AutoplayRun&) {
         SceneObject* panel = SceneObject::Create("SurprisePanel");
         panel->AddComponent<GuiPopStackView>();
         UIViewController::Instance->PushViewToPresendingStack(panel);
       },
       "SurprisePanel"},
  };
  for (const Disturbance& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::UseInMemory();
    AutoplaySettings settings = Levels(3);
    settings.frameLimitSeconds = 1;
    settings.afterLevel = [&](int level) {
      if (level == 1) c.act(*this);
    };
    const AutoplayResult result = Play(LanguageType::EN, settings);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.levelsFinished, 1);
    EXPECT_NE(result.failure.find("level 1:"), std::string::npos) << result.failure;
    EXPECT_NE(result.failure.find(c.failureMentions), std::string::npos) << result.failure;
    ResetGameGlobals();
    slowNextFrame = false;
  }
}

}  // namespace
}  // namespace tavlo::testing
