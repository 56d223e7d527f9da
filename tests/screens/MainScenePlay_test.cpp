// Playing in the main scene: boosters are charged, videos and ratings reach the store, series have
// their colours, and each level keeps its own found bonus words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlowFixtures.h"
#include "GameComposition.h"
#include "board/BoardScene.h"
#include "board/ColorConfig.h"
#include "board/TavloLetter.h"
#include "board/TestNewModeLayout.h"
#include "content/ContentArchives.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "progress/GameConfig.h"
#include "progress/GameInfoHolder.h"
#include "progress/ProgressFixtures.h"
#include "screens/GameScenes.h"
#include "screens/UIViewController.h"
#include "support/TestSeed.h"
#include "uikit/GUIEventHandler.h"
#include "uikit/GameEventController.h"

namespace tavlo::testing {
namespace {

// Stands in for the play screen: shows the board of the current level under its own object while it
// is presented, on the main scene's one event hub, and hides its screen when it goes.
class BoardScreen : public Behaviour, public IViewControllerDelegate {
 public:
  BoardScene board;
  double now = 0;
  void ViewWillAppear() override {
    board = BuildBoard(gameObject, GameInfoHolder::Instance->currentLevel(), *GameEventController::Instance);
    StartBoardOnFirstFrame(board, true);
    board.board->millisecondClock = [this] { return now += 0.05; };
  }
  void ViewWillDisappear() override {
    if (board.root) Destroy(board.root);
    board = {};
    gameObject->SetActive(false);
  }
};

// Every level reads "TOP;TEN"; POT and NET (the answers spelled backwards) are bonus words.
class MainScenePlay : public ProgressScene {
 protected:
  void SetUp() override {
    ProgressScene::SetUp();
    ResetGameGlobals();
    content.WriteCatalogue({{"en", kTwelveLevelCatalogue}});
    std::string levels;
    for (int i = 1; i <= 12; ++i) levels += "TOP;TEN#Level " + std::to_string(i) + "\n";
    content.WriteLevels("en", levels);
    content.WriteResource("Data/Bonus/en_dict",
                          MakeZip({{"en_dict.txt", "POT\nNET\n"}}, {content.password()}));
    GameConfig::config = GameConfig::Accept(
        R"({"init_coins": 200, "hint_coins": 25, "wholeword_coins": 75, "shuffle_coins": 10, "bonus_coins": 2,
            "video_reward_coins": 25, "chapter_reward_coins": 50, "brilliance_number": [5], "Update": {}})");
    GameConfig::InstallConfigSource();
    Random::InitState(testing::TestSeed());
    GameComposition composition;
    composition.screens[SceneIndex(SceneType::GamePlay)] = [this](SceneObject* screen) {
      play = screen->AddComponent<BoardScreen>();
    };
    composition.firstScreen = SceneType::Home;  // the cases present the play screen themselves
    ComposeGame(composition);
  }
  void TearDown() override {
    ResetGameGlobals();
    ProgressScene::TearDown();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.f / 60) engine.Step(1.0 / 60);
  }
  // The blocks of answer word `word` as the board laid them out, in letter order.
  std::vector<TavloLetter*> Blocks(const std::string& word) {
    TestNewModeLayout* board = play->board.board;
    for (int i = 0; i < static_cast<int>(board->levelWords.size()); ++i)
      if (board->levelWords[static_cast<size_t>(i)] == word) return *board->wordLayoutDic.Find(i);
    ADD_FAILURE() << "no answer word " << word;
    return {};
  }
  void Swipe(std::vector<TavloLetter*> blocks) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      Input::FeedPointer(true, blocks[i]->rectTransform()->position().xy());
      engine.Step(1.0 / 60);
    }
    Input::FeedPointer(false, blocks.back()->rectTransform()->position().xy());
    engine.Step(1.0 / 60);
  }
  void Key(KeyCode key) {
    Input::FeedKey(key, true);
    engine.Step(1.0 / 60);
    Input::FeedKey(key, false);
    engine.Step(1.0 / 60);
  }
  // The main scene on level 5, past the first level's tutorial.
  void StartAtLevelFive() {
    PlayerPrefs::SetInt("First_Play_Level_1", 1);
    PlayerPrefs::SetInt(GameData::UnlockLevelKey(), 5);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), 5);
    SceneManager::LoadScene(kMainSceneName);
    engine.Step(1.0 / 60);
    Run(1);
  }

  // Presents the play screen and lets the blocks land.
  void ShowPlayScreen() {
    ApplicationSceneManager::Instance->SwitchToPlayGameScene();
    Run(4);
    ASSERT_NE(play->board.board, nullptr);
  }

  BoardScreen* play = nullptr;
};

TEST_F(MainScenePlay, HintsAreChargedAndFoundBonusWordsStayWithTheirLevel) {
  // Levels 5 and 6: no tutorial, and no coin letters (those come on every fourth level).
  StartAtLevelFive();
  ASSERT_NE(GameEventController::Instance, nullptr);
  int bonusReveals = 0;
  Subscription bonus = GameEventController::Instance->onBonusWordReveal.Subscribe([&] { ++bonusReveals; });

  for (int level : {5, 6}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ShowPlayScreen();
    ASSERT_EQ(GameInfoHolder::Instance->currentLevel()->order, level);
    // The board sits under the play screen and meets the scene's listeners on its one hub.
    EXPECT_EQ(play->board.root->parent(), play->gameObject);
    EXPECT_EQ(play->board.hub, GameEventController::Instance);
    EXPECT_EQ(SceneObject::FindObjectsOfType<GameEventController>(true).size(), 1u);
    const float before = GameData::Instance->CoinBalance();
    Key(KeyCode::H);
    Run(1.5);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player_own_coins", -1), before - 25);

    std::vector<TavloLetter*> pot = Blocks("TOP");
    std::reverse(pot.begin(), pot.end());
    Swipe(pot);
    Run(1);
    EXPECT_EQ(bonusReveals, level - 4);  // reported as new on both levels
    EXPECT_EQ(GameData::BonusDictionaryWordString(), "POT");

    Swipe(Blocks("TOP"));
    Run(1.5);
    Swipe(Blocks("TEN"));
    Run(3);
    EXPECT_EQ(GameData::UnlockLevel(), level + 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(GameData::matchLevelWordKey()));
    // The level-complete screen's Next.
    GameInfoHolder::Instance->GoToNextLevel();
    Run(1);
  }
}

// The screen controller base lives in the main scene and hears the board on the scene's one hub.
TEST_F(MainScenePlay, TheLastWordLocksTheToolbarAndABonusWordBringsItsButton) {
  StartAtLevelFive();
  UIViewController* ui = UIViewController::Instance;
  ASSERT_NE(ui, nullptr);
  // This content has no toolbar layout: a bonus-word slot is put under the controller by hand.
  auto* bonusSlot = SceneObject::Create("Slot6", ui->gameObject)->AddComponent<UIViewAnimatableButton>();
  ui->ButtonAnimationController[UIViewController::kBonusWordSlot] = bonusSlot;
  ShowPlayScreen();
  bonusSlot->didEnter = false;
  std::vector<TavloLetter*> pot = Blocks("TOP");
  std::reverse(pot.begin(), pot.end());
  Swipe(pot);
  Run(1);
  EXPECT_TRUE(bonusSlot->didEnter);

  EXPECT_TRUE(ui->buttonCanResponse);
  Swipe(Blocks("TOP"));
  Run(1.5);
  Swipe(Blocks("TEN"));
  Run(0.2);
  EXPECT_FALSE(ui->buttonCanResponse);
  Run(1.2);
  EXPECT_TRUE(ui->buttonCanResponse);
}

// The UI event hub and the series colours of the main scene reach the store and the catalogue.
TEST_F(MainScenePlay, VideosAndRatingsReachTheStoreAndSeriesHaveTheirColours) {
  SceneManager::LoadScene(kMainSceneName);
  engine.Step(1.0 / 60);
  Run(1);
  ASSERT_NE(GUIEventHandler::Instance, nullptr);
  const float before = GameData::Instance->CoinBalance();
  GUIEventHandler::Instance->RewardVideoCompleted();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player_own_coins", -1), before + 25);
  GUIEventHandler::Instance->RateCompleted();
  EXPECT_TRUE(GameData::isRated());
  ASSERT_NE(ColorConfig::Instance, nullptr);
  // The first series of the catalogue takes the first theme colour.
  EXPECT_EQ(ColorConfig::Instance->getThemeColor("Buds"), "ca45e6");
}

}  // namespace
}  // namespace tavlo::testing
