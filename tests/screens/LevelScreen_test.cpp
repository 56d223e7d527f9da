// The level screen as the composed game shows it: one cell per level of the chosen series in its look,
// a tap that plays the chosen level, and the whole road from PLAY through a series to the chapters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackagedPlayScreen.h"
#include "ScaleTimeline.h"
#include "content/ChapterData.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/ChapterSelectView.h"
#include "screens/CompleteGameView.h"
#include "screens/HomeView.h"
#include "screens/SelectLevelView.h"

namespace tavlo::testing {
namespace {

using Look = LevelSelectCell::Look;

class LevelScreen : public PackagedPlayScreen {
 protected:
  LevelScreen() { firstScreen = SceneType::Home; }

  std::shared_ptr<WordSeries> FirstSeries() const {
    return ChapterData::Instance->allChapters.at(0)->wordSeriesInChapter.at(0);
  }
  // The level screen of `series`, as a series tap opens it.
  void ShowLevels(std::shared_ptr<WordSeries> series) {
    GameInfoHolder::Instance->currentSeries = std::move(series);
    ApplicationSceneManager::Instance->SwitchToSelectLevelScene();
    h.RunFor(1.5);
    ASSERT_EQ(current(), SceneType::LevelSelect);
    levels = SceneObject::FindObjectOfType<SelectLevelView>();
    ASSERT_NE(levels, nullptr);
  }
  std::vector<LevelSelectCell*> ActiveCells() const {
    std::vector<LevelSelectCell*> cells;
    for (LevelSelectCell* cell : levels->allCells)
      if (cell->gameObject->activeSelf()) cells.push_back(cell);
    return cells;
  }
  void Tap(const LevelSelectCell& cell) { h.Tap(cell.rectTransform()->position().xy()); }

  SelectLevelView* levels = nullptr;
};

TEST_F(LevelScreen, EachLevelOfTheSeriesHasACellInItsLook) {
  GameData::SetUnlockLevel(5);
  ShowLevels(FirstSeries());
  const std::vector<LevelSelectCell*> cells = ActiveCells();
  ASSERT_EQ(static_cast<int>(cells.size()), FirstSeries()->levels);
  for (size_t k = 0; k < cells.size(); ++k) {
    const int order = static_cast<int>(k) + 1;
    SCOPED_TRACE(order);
    ASSERT_TRUE(cells[k]->data);
    EXPECT_EQ(cells[k]->data->order, order);
    const Look expected = order < 5 ? Look::Completed : (order == 5 ? Look::Playing : Look::Locked);
    EXPECT_EQ(cells[k]->look, expected);
    EXPECT_EQ(cells[k]->levelIndexText->text, expected == Look::Locked ? "" : std::to_string(order));
    EXPECT_EQ(cells[k]->Lock->gameObject->activeSelf(), expected == Look::Locked);
    EXPECT_EQ(cells[k]->animateRing->gameObject->activeSelf(), expected == Look::Playing);
    EXPECT_EQ(cells[k]->startBtn->interactable, expected != Look::Locked);
  }
  EXPECT_EQ(levels->seriesNameText->text, FirstSeries()->name);
}

TEST_F(LevelScreen, ChoosingACompletedLevelReplaysItWithoutMovingTheUnlockedLevel) {
  GameData::SetUnlockLevel(5);
  ShowLevels(FirstSeries());
  Tap(*ActiveCells().at(1));
  ShowPlayScreen();
  EXPECT_EQ(GameInfoHolder::Instance->currentLevel()->order, 2);
  EXPECT_EQ(board->currentLevel->order, 2);
  EXPECT_EQ(GameData::UnlockLevel(), 5);
}

TEST_F(LevelScreen, ALockedLevelTakesNoTap) {
  GameData::SetUnlockLevel(5);
  ShowLevels(FirstSeries());
  Tap(*ActiveCells().at(8));
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::LevelSelect);
}

TEST_F(LevelScreen, AShorterSeriesKeepsTheCellsAndHidesTheRest) {
  ShowLevels(FirstSeries());
  const size_t made = levels->allCells.size();
  auto shorter = std::make_shared<WordSeries>(*FirstSeries());
  shorter->levels = 3;
  ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
  h.RunFor(1);
  ShowLevels(shorter);
  EXPECT_EQ(levels->allCells.size(), made);
  EXPECT_EQ(ActiveCells().size(), 3u);
}

std::vector<RectTransform*> Rects(const std::vector<LevelSelectCell*>& cells) {
  std::vector<RectTransform*> rects;
  for (LevelSelectCell* cell : cells) rects.push_back(cell->rectTransform());
  return rects;
}

TEST_F(LevelScreen, CellsComeInOneAfterAnotherRestAtFullSizeAndGoTheSameWay) {
  GameData::SetUnlockLevel(5);
  ShowLevels(FirstSeries());
  const std::vector<RectTransform*> cells = Rects(ActiveCells());
  ASSERT_GE(cells.size(), 6u);
  for (RectTransform* cell : cells) EXPECT_FLOAT_EQ(cell->localScale.x, 1) << "at rest after the entrance";
  const double step = SelectLevelView::kCellEntranceStep, frame = h.fixedStep();
  const double fade = SelectLevelViewController::Instance->fadeOutDuration;
  ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
  const std::vector<double> out = ScaleDepartures(h, cells, 1, 1.5);
  ApplicationSceneManager::Instance->SwitchToSelectLevelScene();
  ASSERT_TRUE(h.RunUntil([] { return SelectLevelViewController::Instance->shown; }, 1));
  for (RectTransform* cell : cells) EXPECT_FLOAT_EQ(cell->localScale.x, 0) << "nothing shows before its turn";
  const std::vector<double> in = ScaleDepartures(h, cells, 0, 2);
  ASSERT_EQ(current(), SceneType::LevelSelect);
  for (size_t k = 0; k < cells.size(); ++k) {
    SCOPED_TRACE(k);
    const double turn = step * static_cast<double>(k);
    // The cells whose turn to go comes before the screen has faded out leave one after another.
    if (turn < fade - frame) {
      ASSERT_GE(out[k], 0);
      EXPECT_NEAR(out[k] - out[0], turn, 1.5 * frame);
    }
    ASSERT_GE(in[k], 0) << "every cell came in from nothing";
    EXPECT_NEAR(in[k] - in[0], turn, 1.5 * frame);
    EXPECT_FLOAT_EQ(cells[k]->localScale.x, 1);
    EXPECT_FLOAT_EQ(cells[k]->localScale.y, 1);
  }
}

// A tap is taken as soon as the scene manager takes changes again, though the last cells are still
// coming in.
TEST_F(LevelScreen, ACellTappedWhileTheLastOnesStillComeInPlaysItsLevel) {
  GameData::SetUnlockLevel(5);
  ShowLevels(FirstSeries());
  const std::vector<LevelSelectCell*> cells = ActiveCells();
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  h.RunFor(1.5);
  ApplicationSceneManager* scenes = ApplicationSceneManager::Instance;
  scenes->SwitchToSelectLevelScene();
  ASSERT_TRUE(h.RunUntil([&] { return current() == SceneType::LevelSelect && !scenes->isChangingScene; }, 3));
  EXPECT_LT(cells.back()->rectTransform()->localScale.x, 1) << "the last cell is still on its way";
  Tap(*cells.at(1));
  ShowPlayScreen();
  EXPECT_EQ(board->currentLevel->order, 2);
}

// Each language keeps its own progress: after a change on the level screen the cells are those of the
// new language's series and progress, and a level that language has not reached takes no tap.
TEST_F(LevelScreen, ALanguageChangeShowsTheNewLanguagesSeriesAndProgress) {
  GameData::SetUnlockLevel(15);
  ShowLevels(FirstSeries());
  ASSERT_EQ(ActiveCells().at(5)->look, Look::Completed);
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  h.RunFor(1);
  ASSERT_EQ(GameData::UnlockLevel(), 1) << "German has not been played";
  ASSERT_TRUE(GameInfoHolder::Instance->currentSeries);
  EXPECT_EQ(levels->seriesNameText->text, GameInfoHolder::Instance->currentSeries->name);
  const std::vector<LevelSelectCell*> cells = ActiveCells();
  ASSERT_EQ(static_cast<int>(cells.size()), GameInfoHolder::Instance->currentSeries->levels);
  EXPECT_EQ(cells.at(0)->look, Look::Playing);
  EXPECT_EQ(cells.at(5)->look, Look::Locked);
  EXPECT_EQ(cells.at(5)->data, LevelData::Instance->allLevelsData.at(5)) << "the new language's level";
  Tap(*cells.at(5));
  h.RunFor(1.5);
  EXPECT_EQ(current(), SceneType::LevelSelect);
  EXPECT_EQ(GameData::UnlockLevel(), 1);
}

// A new player's road: PLAY, every level of the first series through the level-complete screen, the
// chapter screen with the second series open, and a level picked there.
TEST_F(LevelScreen, AFreshPlayerPlaysTheFirstSeriesAndPicksALevelFromTheChapters) {
  PlayerPrefs::UseInMemory();
  IntroduceEveryBooster();
  Restart();
  const std::shared_ptr<WordSeries> first = FirstSeries();
  HomeViewManager* home = SceneObject::FindObjectOfType<HomeViewManager>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->LevelText->text, "PLAY");
  h.Tap(home->playBtn->rectTransform()->position().xy());
  for (int order = 1; order <= first->lastLevelAtSet; ++order) {
    SCOPED_TRACE(order);
    ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
    ASSERT_EQ(board->currentLevel->order, order);
    const int words = static_cast<int>(board->levelWords.size());  // the last word takes the board away
    for (int w = 0; w < words; ++w) SpellWord(w);
    ASSERT_TRUE(h.RunUntil([this] { return current() == SceneType::GameComplete; }, 5));
    h.RunFor(5);  // the screen's routine
    CompleteGameView* complete = SceneObject::FindObjectOfType<CompleteGameView>();
    ASSERT_NE(complete, nullptr);
    const char* button =
        order < first->lastLevelAtSet ? "Tools/Buttons/Next/Button" : "Tools/Buttons/Collect/Button";
    SceneObject* tap = complete->gameObject->FindChild(button);
    ASSERT_NE(tap, nullptr);
    ASSERT_TRUE(tap->activeInHierarchy()) << button;
    h.Tap(tap->rectTransform()->position().xy());
    h.RunFor(1.5);
  }
  ASSERT_EQ(current(), SceneType::ChapterSelect);
  EXPECT_EQ(GameData::UnlockLevel(), first->lastLevelAtSet + 1);
  h.RunFor(2.5);  // the unlock step
  ChapterSelectView* chapters = ChapterSelectView::Instance;
  ASSERT_NE(chapters, nullptr);
  ASSERT_NE(chapters->currentPlayingCell, nullptr);
  ChapterSelectViewCell* row = chapters->currentPlayingCell;
  ASSERT_GE(row->setOnTray.size(), 2u);
  EXPECT_EQ(row->setOnTray[0]->state, WordSetState::Complete);
  EXPECT_EQ(row->setOnTray[1]->state, WordSetState::Playing) << "the second series is open";
  const float coins = GameData::Instance->CoinBalance();
  // Back to the first series, and its third level again.
  h.Tap(row->setOnTray[0]->rectTransform()->position().xy());
  h.RunFor(1.5);
  ASSERT_EQ(current(), SceneType::LevelSelect);
  levels = SceneObject::FindObjectOfType<SelectLevelView>();
  ASSERT_NE(levels, nullptr);
  Tap(*ActiveCells().at(2));
  ASSERT_NO_FATAL_FAILURE(ShowPlayScreen());
  EXPECT_EQ(board->currentLevel->order, 3);
  // What the store holds after a restart is what the player earned.
  const int unlock = GameData::UnlockLevel();
  Restart();
  EXPECT_EQ(GameData::UnlockLevel(), unlock);
  EXPECT_EQ(GameData::UnlockLevel(), first->lastLevelAtSet + 1);
  EXPECT_FLOAT_EQ(GameData::Instance->CoinBalance(), coins);
}

}  // namespace
}  // namespace tavlo::testing
