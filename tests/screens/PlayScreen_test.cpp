// The packaged play screen in the composed main scene: the board of the level in progress under the
// toolbar, the booster taps reaching it, the title and the buttons, and the way out of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameGlobals.h"
#include "PackagedPlayScreen.h"
#include "board/MatchedWordHandler.h"
#include "board/TavloLetter.h"
#include "board/TestNewModeLayout.h"
#include "content/LanguageService.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/GameScenes.h"
#include "screens/PlayGameView.h"
#include "screens/UISceneStateMachine.h"
#include "screens/UIViewController.h"

namespace tavlo::testing {
namespace {

TEST_F(PackagedPlayScreen, OpensOnTheLevelInProgressUnderTheToolbar) {
  // No switch asked for: the game opens on the play screen.
  ASSERT_EQ(current(), SceneType::GamePlay);
  ShowPlayScreen();
  ASSERT_NE(GameInfoHolder::Instance->currentLevel(), nullptr);
  EXPECT_EQ(board->currentLevel, GameInfoHolder::Instance->currentLevel());
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 1);
  EXPECT_FALSE(board->wordLayoutDic.empty());
  EXPECT_EQ(view->LevelText->text, "Level 1");
  EXPECT_TRUE(view->SelectChapterObj->gameObject->activeSelf());
  // The screen has faded in and sits under the toolbar's canvas.
  auto* group = PlayGameViewController::Instance->gameObject->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  auto* canvas = PlayGameViewController::Instance->gameObject->GetComponent<Canvas>();
  EXPECT_EQ(canvas->sortingOrder, 1);
  EXPECT_LT(canvas->sortingOrder,
            UIViewController::Instance->gameObject->GetComponent<Canvas>()->sortingOrder);
  // No found word yet: the dictionary button waits outside.
  EXPECT_FALSE(view->AaBtn->didEnter);
}

TEST_F(PackagedPlayScreen, TheHintButtonRevealsALetterAndCharges) {
  ShowPlayScreen();
  const float coins = GameData::Instance->CoinBalance();
  const int free = GameData::FreeHintCount();
  ASSERT_EQ(board->HasAnyHintLetter(), -1);
  h.Tap(FaceCentre(UIViewController::kHintSlot));
  h.RunFor(1.5);
  EXPECT_GE(board->HasAnyHintLetter(), 0);
  const bool charged = GameData::Instance->CoinBalance() < coins;
  const bool usedFree = GameData::FreeHintCount() == free - 1;
  EXPECT_TRUE(charged != usedFree) << "coins " << coins << " -> " << GameData::Instance->CoinBalance()
                                   << ", free hints " << free << " -> " << GameData::FreeHintCount();
}

TEST_F(PackagedPlayScreen, TheBackKeyGoesHomeAndTakesTheBoardAway) {
  ShowPlayScreen();
  h.PressKey(KeyCode::Escape);
  h.RunFor(1.5);
  EXPECT_EQ(current(), SceneType::Home);
  EXPECT_EQ(SceneObject::FindObjectOfType<TestNewModeLayout>(true), nullptr);
  EXPECT_FALSE(view->gameObject->activeInHierarchy());
}

TEST_F(PackagedPlayScreen, SpellingEveryWordCompletesTheLevelAndAdvancesIt) {
  ShowPlayScreen();
  const int words = static_cast<int>(board->levelWords.size());
  ASSERT_GT(words, 0);
  for (int w = 0; w < words; ++w) SpellWord(w);
  EXPECT_FALSE(view->buttonCanResponse);
  h.RunFor(3);
  EXPECT_EQ(current(), SceneType::GameComplete);
  EXPECT_EQ(GameData::UnlockLevel(), 2);
  EXPECT_EQ(GameData::LastPlayingLevelOrder(), 2);  // the level in progress is the next one
}

TEST_F(PackagedPlayScreen, TheDictionaryButtonComesWithTheFirstFoundWord) {
  ShowPlayScreen();
  ASSERT_FALSE(view->AaBtn->didEnter);
  SpellWord(0);
  EXPECT_TRUE(view->AaBtn->didEnter);
  // Leaving takes it away; a level resumed with a found word shows it at once.
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  h.RunFor(1.5);
  EXPECT_FALSE(view->AaBtn->didEnter);
  ShowPlayScreen();
  ASSERT_FALSE(MatchedWordHandler::Instance->matchedLevelWord.empty());
  EXPECT_TRUE(view->AaBtn->didEnter);
}

TEST_F(PackagedPlayScreen, DailyModeShowsTheDailyTitleWithoutTheChapterButton) {
  GameData::curGameMode = GameMode::Daily;
  ShowPlayScreenAgain();
  EXPECT_EQ(view->LevelText->text, "DAILY");
  EXPECT_FALSE(view->SelectChapterObj->gameObject->activeSelf());
  h.PressKey(KeyCode::Escape);
  h.RunFor(1.5);
  EXPECT_EQ(current(), SceneType::Calendar);
  EXPECT_EQ(GameData::curGameMode, GameMode::Normal);
}

TEST_F(PackagedPlayScreen, TheBoardAreaMakesRoomForTheBanner) {
  struct Case {
    bool banner;
    Vector2 panel;
  };
  for (Case c : {Case{true, {0, 35}}, Case{false, {0, 10}}}) {
    SCOPED_TRACE(c.banner ? "banner" : "no banner");
    UIViewController::isBannerShown = [banner = c.banner] { return banner; };
    ShowPlayScreenAgain();
    EXPECT_EQ(view->GamePanelRect->anchoredPosition, c.panel);
  }
}

TEST_F(PackagedPlayScreen, BoosterEventsWithoutListenersDoNothingAndFadesReportAtOnce) {
  ShowPlayScreen();
  PlayGameViewController* controller = PlayGameViewController::Instance;
  int appear = 0, disappear = 0, bonus = 0;
  Subscription a = controller->onViewWillAppear.Subscribe([&] { ++appear; });
  Subscription d = controller->onViewWillDisAppear.Subscribe([&] { ++disappear; });
  Subscription b = controller->handleBonusViewEvent.Subscribe([&] { ++bonus; });
  controller->SelectNewLetter();  // no listener: nothing happens
  controller->OnBonusWordBtnTap();
  EXPECT_EQ(bonus, 1);
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  h.Step();
  EXPECT_EQ(disappear, 1);
  // The screen stays up while it fades and goes once faded.
  EXPECT_TRUE(controller->CanvasObject->activeSelf());
  h.RunFor(1);
  EXPECT_FALSE(controller->CanvasObject->activeSelf());
  EXPECT_EQ(controller->gameObject->GetComponent<Canvas>()->sortingOrder, 0);
  EXPECT_EQ(appear, 0);
}

TEST_F(PackagedPlayScreen, TheControllerReportsTheSelectionsChanges) {
  ShowPlayScreen();
  int changes = 0;
  Subscription s = PlayGameViewController::Instance->selectNewLetter.Subscribe([&] { ++changes; });
  std::vector<TavloLetter*> blocks = *board->wordLayoutDic.Find(0);
  h.Press(blocks[0]->rectTransform()->position().xy());
  h.Step();
  EXPECT_EQ(changes, 1);
  h.MoveTo(blocks[1]->rectTransform()->position().xy());
  h.Step();
  EXPECT_EQ(changes, 2);
  h.Release();
  h.RunFor(0.5);
}

TEST_F(PackagedPlayScreen, TheTitleFollowsTheLanguage) {
  ShowPlayScreen();
  LanguageService::SetCurrentLanguage(LanguageType::IT);
  h.RunFor(0.5);
  EXPECT_EQ(view->LevelText->text, "Livello 1");
}

TEST_F(PackagedPlayScreen, TheChapterButtonWaitsForTheScreensButtonLock) {
  ShowPlayScreen();
  const Vector2 chapter = view->SelectChapterObj->position().xy();
  view->DisableButtonFor(1);
  h.Tap(chapter);
  h.RunFor(0.5);
  EXPECT_EQ(current(), SceneType::GamePlay);
  h.RunFor(0.6);
  EXPECT_TRUE(view->buttonCanResponse);
  h.Tap(chapter);
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::ChapterSelect);
}

}  // namespace
}  // namespace tavlo::testing
