// The home screen as the composed game shows it: the play label, the single start, the daily button's
// rule and the way back to the level in progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackagedPlayScreen.h"
#include "board/MatchedWordHandler.h"
#include "content/LanguageService.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/HomeView.h"
#include "screens/PlayGameView.h"

namespace tavlo::testing {
namespace {

class HomeScreen : public PackagedPlayScreen {
 protected:
  HomeScreen() { firstScreen = SceneType::Home; }

  HomeViewManager* manager() const { return SceneObject::FindObjectOfType<HomeViewManager>(); }
  Vector2 PlayButton() const { return manager()->playBtn->rectTransform()->position().xy(); }
  std::string Label() const { return manager()->LevelText->text; }
  bool DailyShown() const {
    return HomeViewController::Instance->dailyBtnObj->gameObject->activeInHierarchy();
  }
  // The progress of a player who has reached `level`, written before the game starts.
  static void ReachedLevel(int level) {
    GameData::SetUnlockLevel(level);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), level);
    GameData::SetNeverPlayBefore(0);
  }
  // How often the play screen appeared: a second start would show it (and lay its board out) again.
  int playScreenEntries = 0;
  Subscription CountPlayScreenEntries() {
    auto* play = SceneObject::FindObjectOfType<PlayGameViewController>(true);
    EXPECT_NE(play, nullptr);
    if (!play) return {};
    return play->onViewWillAppear.Subscribe([this] { ++playScreenEntries; });
  }
};

TEST_F(HomeScreen, AFreshPlayerSeesPlayAndItStartsTheFirstLevel) {
  ASSERT_EQ(current(), SceneType::Home);
  EXPECT_EQ(Label(), "PLAY");
  EXPECT_FALSE(DailyShown());
  h.Tap(PlayButton());
  h.RunFor(4);
  EXPECT_EQ(current(), SceneType::GamePlay);
  ASSERT_TRUE(GameInfoHolder::Instance->currentLevel());
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 1);
  EXPECT_EQ(GameData::NeverPlayBefore(), 0) << "the label shows the level from now on";
  EXPECT_FALSE(HomeViewManager::isBackFormDaily);
}

TEST_F(HomeScreen, ThePlayLabelNamesTheLevelReachedInTheCurrentLanguage) {
  ReachedLevel(7);
  Restart();
  EXPECT_EQ(Label(), "Level 7");
  LanguageService::SetCurrentLanguage(LanguageType::IT);
  h.RunFor(0.5);
  EXPECT_EQ(Label(), "Livello " + std::to_string(GameData::UnlockLevel())) << "the Italian progress";
}

TEST_F(HomeScreen, TwoQuickTapsStartOneGameAndTheScreenTakesATapAgainWhenShownAgain) {
  Subscription entries = CountPlayScreenEntries();
  HomeViewManager* home = manager();
  h.Tap(PlayButton());
  h.RunFor(0.05);
  EXPECT_TRUE(home->playBtnClick);
  // The second tap comes after the scene manager's own guard has lifted.
  h.RunFor(0.6);
  home->Play();
  h.RunFor(3);
  EXPECT_EQ(playScreenEntries, 1);
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  h.RunFor(1.5);
  ASSERT_EQ(current(), SceneType::Home);
  EXPECT_FALSE(home->playBtnClick);
  h.Tap(PlayButton());
  h.RunFor(3);
  EXPECT_EQ(playScreenEntries, 2);
}

struct DailyCase {
  LanguageType language;
  int unlockLevel;
  bool shown;
};

TEST_F(HomeScreen, TheDailyButtonShowsInEnglishPastLevelFourteen) {
  for (const DailyCase& c : std::vector<DailyCase>{{LanguageType::EN, 14, false},
                                                   {LanguageType::EN, 15, true},
                                                   {LanguageType::DE, 15, false},
                                                   {LanguageType::RU, 40, false}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.language)) + " at " + std::to_string(c.unlockLevel));
    LanguageService::SetCurrentLanguage(c.language);
    ReachedLevel(c.unlockLevel);
    Restart();
    EXPECT_EQ(DailyShown(), c.shown);
  }
}

TEST_F(HomeScreen, TheDailyButtonFollowsALanguageChange) {
  ReachedLevel(20);
  Restart();
  ASSERT_TRUE(DailyShown());
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  h.RunFor(0.5);
  EXPECT_FALSE(DailyShown());
}

TEST_F(HomeScreen, BackFromThePlayScreenThenPlayReturnsToTheLevelInProgress) {
  ReachedLevel(3);
  Restart();
  h.Tap(PlayButton());
  ShowPlayScreen();
  SpellWord(0);
  ASSERT_EQ(MatchedWordHandler::Instance->matchedLevelWord.size(), 1u);
  const std::string found = MatchedWordHandler::Instance->matchedLevelWord[0];
  h.RunFor(1);
  h.PressKey(KeyCode::Escape);
  h.RunFor(1.5);
  ASSERT_EQ(current(), SceneType::Home);
  EXPECT_EQ(Label(), "Level 3");
  h.Tap(PlayButton());
  ShowPlayScreen();
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 3);
  ASSERT_EQ(MatchedWordHandler::Instance->matchedLevelWord.size(), 1u) << "the found word is kept";
  EXPECT_EQ(MatchedWordHandler::Instance->matchedLevelWord[0], found);
}

TEST_F(HomeScreen, AfterTheLastLevelPlayLeadsToTheChapters) {
  ReachedLevel(5);
  PlayerPrefs::SetInt(GameData::IsAllLevelComplete(), 1);
  Restart();
  h.Tap(PlayButton());
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::ChapterSelect);
}

}  // namespace
}  // namespace tavlo::testing
