// The chapter screen as the composed game shows it: rows recycled over the catalogue, each row's
// picture, tray, range and series buttons, the list opening on the chapter being played, and a series tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PackagedPlayScreen.h"
#include "ScaleTimeline.h"
#include "content/ChapterData.h"
#include "content/LanguageService.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameData.h"
#include "progress/GameInfoHolder.h"
#include "screens/ApplicationSceneManager.h"
#include "screens/ChapterSelectView.h"

namespace tavlo::testing {
namespace {

// `count` chapters of `series` series of 10 levels each, numbered on from level 1.
WordChapterList MadeUpCatalogue(int count, int series) {
  WordChapterList chapters;
  // Levels run on across chapters instead of restarting: with 3 chapters of 5 series, the chapters
  // cover 1-50, 51-100 and 101-150. The unlock levels in the tests are picked from this numbering.
  int level = 1;
  for (int c = 0; c < count; ++c) {
    auto chapter = std::make_shared<WordChapter>();
    chapter->package_name = "Chapter " + std::to_string(c + 1);
    chapter->indexOfAllChapter = c;
    chapter->firstLevelAtChapter = level;
    for (int s = 0; s < series; ++s) {
      auto set = std::make_shared<WordSeries>();
      set->name = "S" + std::to_string(c + 1) + "." + std::to_string(s + 1);
      set->wordChapterName = chapter->package_name;
      set->levels = 10;
      set->fill_color = "3A9B6E";
      set->digit_color = "FFFFFF";
      // Both ends are inclusive. The third series of the second chapter starts after 50 + 20
      // levels, so S2.3 holds 71 to 80.
      set->firstLevelAtSet = level;
      set->lastLevelAtSet = level + 9;
      level += 10;
      chapter->wordSeriesInChapter.push_back(set);
    }
    // By now level is the first level of the next chapter, so the last one here is one less.
    chapter->lastLevelAtChapter = level - 1;
    chapters.push_back(chapter);
  }
  return chapters;
}

// Fixture for the tests below. Progress, catalogue and finish flags are set first, then the screen
// is shown, because the rows are checked as they stand on opening. ShowChapters fills in view,
// which Row reads, so Row must not be called before view is set.
class ChapterScreen : public PackagedPlayScreen {
 protected:
  // Starting on Home leaves room to replace the catalogue and the progress before the chapter
  // screen is asked for.
  ChapterScreen() { firstScreen = SceneType::Home; }

  // The chapter screen, `wait` seconds after it was asked for (its rows exist after a frame).
  void ShowChapters(float wait = 1.5f) {
    ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
    h.RunFor(wait);
    ASSERT_EQ(current(), SceneType::ChapterSelect);
    view = ChapterSelectView::Instance;
    ASSERT_NE(view, nullptr);
    // In this composition the rows come from the table; the tests read its cells directly.
    ASSERT_NE(view->table.get(), nullptr);
  }
  // Searches by chapter index, because row objects are recycled and their place in itemCell says
  // nothing about the chapter. Returns null when no row holds that chapter, which after scrolling
  // is a normal answer.
  ChapterSelectViewCell* Row(int chapter) const {
    for (ChapterSelectViewCell* row : view->itemCell)
      if (row->chapterIndex == chapter) return row;
    return nullptr;
  }
  // Copies the states in tray order, first series first, so a result can be kept and compared with
  // the row after an animation has run.
  static std::vector<WordSetState> States(const ChapterSelectViewCell& row) {
    std::vector<WordSetState> states;
    for (const WordSetBtn* button : row.setOnTray) states.push_back(button->state);
    return states;
  }
  // Swaps the whole list of records. Each test that uses it does so before the screen is shown, so
  // rows are bound to the made-up chapters from the start.
  void UseCatalogue(WordChapterList chapters) { ChapterData::Instance->allChapters = std::move(chapters); }

  ChapterSelectView* view = nullptr;
};

using S = WordSetState;

TEST_F(ChapterScreen, AHundredChaptersAreShownByEightRowsNearTheView) {
  UseCatalogue(MadeUpCatalogue(100, 5));
  // Level 1 makes the first chapter the one being played, so the list opens at the top and row 0
  // is bound before the scroll.
  GameData::SetUnlockLevel(1);
  ShowChapters();
  GUITableView* table = view->table.get();
  // The table's cells are the row objects and itemCell lists the rows in use; with 100 chapters
  // both come to eight.
  EXPECT_EQ(table->cells.size(), 8u);
  EXPECT_EQ(view->itemCell.size(), 8u);
  ASSERT_NE(Row(0), nullptr);
  EXPECT_EQ(Row(0)->chapterNameText->text, "Chapter 1");
  // Scrolled to the end, the rows held are the last ones; still eight.
  view->scrollRect_loop->SetVerticalNormalizedPosition(0);
  h.RunFor(0.2);
  EXPECT_EQ(view->itemCell.size(), 8u);
  EXPECT_NE(Row(99), nullptr);
  EXPECT_EQ(Row(0), nullptr);
  // Eight rows ending at index 99 start at 100 - 8 = 92.
  for (const ChapterSelectViewCell* row : view->itemCell) EXPECT_GE(row->chapterIndex, 92);
}

TEST_F(ChapterScreen, RowsShowTheirRangeAndTheThreeSeriesStates) {
  UseCatalogue(MadeUpCatalogue(4, 5));
  GameData::SetUnlockLevel(73);  // chapter 2's third series (levels 71-80)
  ShowChapters();
  ASSERT_NE(Row(0), nullptr);
  ASSERT_NE(Row(1), nullptr);
  ASSERT_NE(Row(2), nullptr);
  // A finished chapter shows a word in place of its range; the chapter being played shows first
  // and last level; one not reached hides the text.
  EXPECT_EQ(Row(0)->chapterProgressText->text, "COMPLETE");
  EXPECT_EQ(States(*Row(0)), std::vector<S>(5, S::Complete));
  EXPECT_FALSE(Row(0)->bgImgColorMask->gameObject->activeSelf());
  EXPECT_EQ(Row(1)->chapterProgressText->text, "51-100");
  EXPECT_EQ(States(*Row(1)), (std::vector<S>{S::Complete, S::Complete, S::Playing, S::Lock, S::Lock}));
  // Level 73 has seven whole series before it: five fill chapter 1 and two belong to chapter 2, so
  // S2.3 is in play.
  ASSERT_NE(Row(1)->currentPlayingSetBtn, nullptr);
  EXPECT_EQ(Row(1)->currentPlayingSetBtn->data->name, "S2.3");
  EXPECT_FALSE(Row(2)->chapterProgressText->gameObject->activeSelf());
  EXPECT_EQ(States(*Row(2)), std::vector<S>(5, S::Lock));
  EXPECT_TRUE(Row(2)->bgImgColorMask->gameObject->activeSelf()) << "a chapter not reached is dimmed";
  EXPECT_EQ(view->currentPlayingCell, Row(1));
  // A locked button takes no tap; the playing one does.
  EXPECT_FALSE(Row(2)->setOnTray[0]->btn->interactable);
  EXPECT_TRUE(Row(1)->setOnTray[2]->btn->interactable);
}

TEST_F(ChapterScreen, FourSeriesSitOnTheNarrowTrayAndFiveOnTheNormalOne) {
  WordChapterList chapters = MadeUpCatalogue(1, 4);
  WordChapterList five = MadeUpCatalogue(2, 5);
  // The record's index has to match its place in the list, where it follows the single four-series
  // chapter.
  five[1]->indexOfAllChapter = 1;
  chapters.push_back(five[1]);
  UseCatalogue(chapters);
  ShowChapters();
  ASSERT_NE(Row(0), nullptr);
  ASSERT_NE(Row(1), nullptr);
  // The narrow tray is 0.6 of the normal 956, about 573.6, and the badge moves left with it, from
  // -31 to -190, at the same height.
  EXPECT_FLOAT_EQ(Row(0)->wordSetTrayIMGRt->sizeDelta.x, 956 * 0.6f);
  EXPECT_EQ(Row(0)->chapterCompletedBadge->anchoredPosition, (Vector2{-190, 66}));
  EXPECT_FLOAT_EQ(Row(1)->wordSetTrayIMGRt->sizeDelta.x, 956);
  EXPECT_EQ(Row(1)->chapterCompletedBadge->anchoredPosition, (Vector2{-31, 66}));
}

TEST_F(ChapterScreen, TheFirstPictureIsTheFirstChaptersAloneAndTheOthersTakeTurns) {
  std::vector<int> pictures;
  // With three pictures, chapter 0 takes picture 0 and the rest alternate between 1 and 2: index 3
  // gives 1, index 4 gives 2.
  for (int i = 0; i < 7; ++i) pictures.push_back(ChapterSelectViewCell::PictureIndex(i, 3));
  EXPECT_EQ(pictures, (std::vector<int>{0, 1, 2, 1, 2, 1, 2}));
  // With a single picture there are no others to take turns, so later chapters use picture 0 too.
  // With none the answer is -1, not a usable index.
  EXPECT_EQ(ChapterSelectViewCell::PictureIndex(5, 1), 0);
  EXPECT_EQ(ChapterSelectViewCell::PictureIndex(0, 0), -1);
  // The rows of the screen take the layout's pictures that way.
  UseCatalogue(MadeUpCatalogue(7, 5));
  // Seven chapters are fewer than the eight row objects, so each chapter has a row without
  // scrolling.
  ShowChapters();
  const auto& sprites = SelectChapterViewController::Instance->chapterbgSprites;
  // The count must be the 3 used above, or the expected sprites for rows 3 and 4 would not follow
  // from that sequence.
  ASSERT_EQ(sprites.size(), 3u);
  ASSERT_NE(Row(3), nullptr);
  EXPECT_EQ(Row(0)->bgImg->spriteName, sprites[0]);
  EXPECT_EQ(Row(3)->bgImg->spriteName, sprites[1]);
  EXPECT_EQ(Row(4)->bgImg->spriteName, sprites[2]);
}

TEST_F(ChapterScreen, TheListOpensOnTheChapterBeingPlayed) {
  UseCatalogue(MadeUpCatalogue(100, 5));
  // 50 chapters of 50 levels end at 2500, so 2507 falls in chapter 51, in its first series.
  GameData::SetUnlockLevel(50 * 50 + 7);  // chapter 51, index 50
  ShowChapters();
  ASSERT_NE(Row(50), nullptr);
  EXPECT_EQ(view->currentPlayingCell, Row(50));
  const float expected =
      ChapterSelectView::ScrollPosition(50, 100, view->scrollRect_loop->viewport->rect().height);
  EXPECT_NEAR(view->scrollRect_loop->verticalNormalizedPosition(), expected, 1e-3);
  // Normalized position 1 is the top of the list and 0 the bottom.
  EXPECT_FLOAT_EQ(ChapterSelectView::ScrollPosition(0, 100, 1730), 1);
  EXPECT_FLOAT_EQ(ChapterSelectView::ScrollPosition(99, 100, 1730), 0) << "the last rows fill the view";
  EXPECT_FLOAT_EQ(ChapterSelectView::ScrollPosition(2, 3, 1730), 1) << "nothing to scroll";
}

TEST_F(ChapterScreen, ASeriesTapOpensTheLevelScreenOfThatSeries) {
  UseCatalogue(MadeUpCatalogue(3, 5));
  GameData::SetUnlockLevel(25);
  ShowChapters();
  ASSERT_NE(Row(0), nullptr);
  // S1.2 covers levels 11-20 and is already finished at level 25, so this also shows that a
  // completed series can be opened.
  WordSetBtn* second = Row(0)->setOnTray[1];
  h.Tap(second->rectTransform()->position().xy());
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::LevelSelect);
  ASSERT_TRUE(GameInfoHolder::Instance->currentSeries);
  EXPECT_EQ(GameInfoHolder::Instance->currentSeries->name, "S1.2");
}

TEST_F(ChapterScreen, SeriesButtonsComeInFromTheFirstAndGoFromTheLast) {
  UseCatalogue(MadeUpCatalogue(3, 5));
  GameData::SetUnlockLevel(25);
  ShowChapters();
  ASSERT_NE(Row(0), nullptr);
  // The buttons are gathered once and watched through both leaving and returning, so the test
  // relies on the row keeping the same button objects in between.
  std::vector<RectTransform*> buttons;
  for (WordSetBtn* button : Row(0)->setOnTray) buttons.push_back(button->rectTransform());
  ASSERT_EQ(buttons.size(), 5u);
  for (RectTransform* button : buttons) EXPECT_FLOAT_EQ(button->localScale.x, 1) << "at rest";
  const double step = ChapterSelectViewCell::kButtonEntranceStep, frame = h.fixedStep();
  const double fade = SelectChapterViewController::Instance->fadeOutDuration;
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  // Leaving is timed from the resting scale 1 and coming back from scale 0, so each list tells
  // when a button's own turn began.
  const std::vector<double> out = ScaleDepartures(h, buttons, 1, 1.5);
  ApplicationSceneManager::Instance->SwitchToSelectChapterScene();
  const std::vector<double> in = ScaleDepartures(h, buttons, 0, 2);
  ASSERT_EQ(current(), SceneType::ChapterSelect);
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    // On the way out the order is reversed: button 4 waits 0 steps and button 0 waits 4.
    const double turnOut = step * static_cast<double>(4 - i);
    // A button whose turn falls at or after the end of the fade may not start shrinking before the
    // screen is gone, so only earlier turns are checked.
    if (turnOut < fade - frame) {
      ASSERT_GE(out[i], 0);
      EXPECT_NEAR(out[i] - out[4], turnOut, 1.5 * frame) << "the last goes first";
    }
    ASSERT_GE(in[i], 0) << "every button came in from nothing";
    // Start times are seen only at whole frames, hence the tolerance of one and a half frames on
    // the difference between two of them.
    EXPECT_NEAR(in[i] - in[0], step * static_cast<double>(i), 1.5 * frame);
    EXPECT_FLOAT_EQ(buttons[i]->localScale.x, 1);
  }
}

// A tap is taken as soon as the scene manager takes changes again, though the last button is still
// coming in.
TEST_F(ChapterScreen, ASeriesTappedWhileTheLastButtonStillComesInOpensItsLevels) {
  // ShowChapters is not used here: its default wait would let the entrance finish, and the tap has
  // to land while buttons are still moving. That is why view is set by hand below.
  UseCatalogue(MadeUpCatalogue(3, 5));
  GameData::SetUnlockLevel(25);
  ApplicationSceneManager* scenes = ApplicationSceneManager::Instance;
  scenes->SwitchToSelectChapterScene();
  ASSERT_TRUE(
      h.RunUntil([&] { return current() == SceneType::ChapterSelect && !scenes->isChangingScene; }, 3));
  view = ChapterSelectView::Instance;
  ASSERT_NE(view, nullptr);
  ASSERT_NE(Row(0), nullptr);
  ASSERT_EQ(Row(0)->setOnTray.size(), 5u);
  // Guards the premise: with the last button already at full size, the tap would prove nothing
  // about the entrance.
  EXPECT_LT(Row(0)->setOnTray[4]->rectTransform()->localScale.x, 1) << "the last button is still on its way";
  h.Tap(Row(0)->setOnTray[1]->rectTransform()->position().xy());
  h.RunFor(1);
  EXPECT_EQ(current(), SceneType::LevelSelect);
  ASSERT_TRUE(GameInfoHolder::Instance->currentSeries);
  EXPECT_EQ(GameInfoHolder::Instance->currentSeries->name, "S1.2");
}

TEST_F(ChapterScreen, ALanguageChangeRebuildsTheRowsFromTheNewCatalogue) {
  // The game's own catalogue stays in place here, since the language change has to load another
  // one.
  ShowChapters();
  ASSERT_NE(Row(0), nullptr);
  // Kept as a copy, because the row's text is overwritten when it is bound to the German chapter.
  const std::string english = Row(0)->chapterNameText->text;
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  h.RunFor(0.5);
  ASSERT_NE(Row(0), nullptr);
  const std::string german = ChapterData::Instance->allChapters.at(0)->package_name;
  // If both names were equal, the text check below would pass even with a row that was never
  // rebound.
  EXPECT_NE(german, english);
  EXPECT_EQ(Row(0)->chapterNameText->text, german);
  EXPECT_EQ(Row(0)->chapter, ChapterData::Instance->allChapters.at(0)) << "the new catalogue's record";
  EXPECT_EQ(view->table->cells.size(), 8u);
  // Row objects stay at eight, but only those with a chapter are listed: a catalogue of five
  // chapters would list five.
  EXPECT_EQ(static_cast<int>(view->itemCell.size()),
            std::min(8, static_cast<int>(ChapterData::Instance->allChapters.size())));
}

TEST_F(ChapterScreen, AFinishedSeriesClosesItsButtonAndOpensTheNextInOneRowOnly) {
  UseCatalogue(MadeUpCatalogue(3, 5));
  GameData::SetUnlockLevel(21);  // the second series (11-20) just finished
  ChapterSelectFlags::FinishSeries = true;
  // A short wait, so the rows exist but the unlock animation has not yet changed their states.
  ShowChapters(0.1f);
  ASSERT_NE(Row(0), nullptr);
  ASSERT_NE(Row(1), nullptr);
  // The row first shows how it stood before the finish, then the unlock runs.
  EXPECT_EQ(States(*Row(0)), (std::vector<S>{S::Complete, S::Playing, S::Lock, S::Lock, S::Lock}));
  EXPECT_FALSE(WordSetBtn::buttonCanResponse) << "no series taps while it runs";
  // Level 21 lies in chapter 1, so this row has nothing to unlock; the snapshot is compared after
  // the animation to show it was left alone.
  const std::vector<S> second = States(*Row(1));
  h.RunFor(1.5);
  EXPECT_EQ(States(*Row(0)), (std::vector<S>{S::Complete, S::Complete, S::Playing, S::Lock, S::Lock}));
  EXPECT_EQ(States(*Row(1)), second);
  // The flag is used up by the showing, so a later visit does not play the unlock again.
  EXPECT_FALSE(ChapterSelectFlags::FinishSeries);
  EXPECT_TRUE(Row(0)->setOnTray[2]->AnimateCircle->gameObject->activeSelf())
      << "the ring of the series opened";
  EXPECT_TRUE(Row(0)->setOnTray[2]->btn->interactable);
  EXPECT_FALSE(Row(0)->setOnTray[1]->AnimateCircle->gameObject->activeSelf());
  // Brings the total to 2.6 s since the screen was asked for, past the 2 s for which series taps
  // are held back.
  h.RunFor(1);
  EXPECT_TRUE(WordSetBtn::buttonCanResponse);
}

// The badge a chapter earns on the screen looks like the badges of the chapters finished before.
TEST_F(ChapterScreen, AChaptersBadgeEarnedOnTheScreenLooksLikeTheOthers) {
  UseCatalogue(MadeUpCatalogue(3, 5));
  GameData::SetUnlockLevel(101);  // chapters 1 and 2 done, the second just now
  ChapterSelectFlags::FinishChapter = true;
  ShowChapters();
  // Lets the badge animation run out, since its colour and scale are compared at rest.
  h.RunFor(3);
  ASSERT_NE(Row(0), nullptr);
  ASSERT_NE(Row(1), nullptr);
  // Row 0 was complete before the screen opened, while row 1 earns its badge by animation; both
  // must end with the same colour, sprite and scale.
  const Image* before = Row(0)->chapterCompletedBadge->gameObject->GetComponent<Image>();
  const Image* earned = Row(1)->chapterCompletedBadge->gameObject->GetComponent<Image>();
  ASSERT_TRUE(before->gameObject->activeInHierarchy());
  ASSERT_TRUE(earned->gameObject->activeInHierarchy());
  EXPECT_EQ(earned->color, before->color);
  EXPECT_EQ(earned->spriteName, before->spriteName);
  EXPECT_EQ(earned->rectTransform()->localScale, before->rectTransform()->localScale);
}

TEST_F(ChapterScreen, TheFinishedSeriesTutorialRaisesTheButtonBeingPlayedAboveItsOverlay) {
  UseCatalogue(MadeUpCatalogue(3, 5));
  GameData::SetUnlockLevel(25);
  ShowChapters();
  ASSERT_EQ(view->currentPlayingCell, Row(0));
  // Level 25 belongs to series 21-30, the third button, at index 2.
  SceneObject* playing = Row(0)->setOnTray.at(2)->gameObject;
  // The view is told of tutorials by type and must leave the button alone for all but its own.
  view->OnGuideViewPresent("FirstEnterGame1");  // another tutorial
  EXPECT_EQ(playing->GetComponent<Canvas>(), nullptr);
  view->OnGuideViewPresent(ChapterSelectView::kTutorialType);
  Canvas* own = playing->GetComponent<Canvas>();
  ASSERT_NE(own, nullptr);
  // A canvas nested in another needs its own sorting switched on for the order below to count.
  EXPECT_TRUE(own->overrideSorting);
  EXPECT_EQ(own->sortingOrder, 12);
  EXPECT_NE(playing->GetComponent<GraphicRaycaster>(), nullptr) << "it takes taps up there";
  view->OnGuideViewDismiss(ChapterSelectView::kTutorialType);
  // The added components are checked a frame after the dismissal, so their removal need not be
  // immediate.
  h.Step();
  EXPECT_EQ(playing->GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(playing->GetComponent<GraphicRaycaster>(), nullptr);
}

// Series taps wait 2 s after a finished series; a player who leaves the screen before that finds them
// taken again at once, and no late re-enable is left behind.
TEST_F(ChapterScreen, LeavingWhileSeriesTapsWaitAllowsThemAtOnce) {
  UseCatalogue(MadeUpCatalogue(3, 5));
  GameData::SetUnlockLevel(21);
  ChapterSelectFlags::FinishSeries = true;
  ShowChapters(0.7f);
  ASSERT_FALSE(WordSetBtn::buttonCanResponse);
  ApplicationSceneManager::Instance->SwitchToHomeScene();
  // 0.7 s plus at most 1.2 s is 1.9 s, still under the 2 s wait, so taps allowed again by then
  // come from leaving and not from the delay running out.
  ASSERT_TRUE(h.RunUntil([this] { return !view->gameObject->activeInHierarchy(); }, 1.2));
  EXPECT_TRUE(WordSetBtn::buttonCanResponse) << "the chapter screen has gone";
  EXPECT_FALSE(view->IsInvoking("EnableSeriesTaps"));
}

TEST_F(ChapterScreen, AFinishedChapterTurnsCompleteAndTheNextRowStartsPlayingLater) {
  UseCatalogue(MadeUpCatalogue(3, 5));
  GameData::SetUnlockLevel(51);  // chapter 1 (1-50) just finished
  ChapterSelectFlags::FinishChapter = true;
  ShowChapters(0.1f);
  ChapterSelectViewCell* finished = Row(0);
  ChapterSelectViewCell* next = Row(1);
  ASSERT_NE(finished, nullptr);
  ASSERT_NE(next, nullptr);
  // Level 51 already puts chapter 1 behind the player, yet the row opens with its range, as before
  // the finish, so that the change can be seen.
  EXPECT_EQ(finished->chapterProgressText->text, "1-50");
  EXPECT_EQ(States(*next), std::vector<S>(5, S::Lock));
  ASSERT_TRUE(h.RunUntil([&] { return finished->chapterProgressText->text == "COMPLETE"; }, 2));
  EXPECT_TRUE(finished->chapterCompletedBadge->gameObject->activeSelf());
  EXPECT_EQ(States(*finished), std::vector<S>(5, S::Complete));
  // Counted from the moment the finished row turned complete: 0.5 s is still inside the next row's
  // 0.6 s wait.
  h.RunFor(0.5);
  EXPECT_EQ(States(*next), std::vector<S>(5, S::Lock)) << "the next row waits 0.6 s";
  h.RunFor(1.2);
  EXPECT_EQ(States(*next), (std::vector<S>{S::Playing, S::Lock, S::Lock, S::Lock, S::Lock}));
  EXPECT_FALSE(next->bgImgColorMask->gameObject->activeSelf()) << "out of the dimming";
  EXPECT_EQ(next->chapterProgressText->text, "51-100");
  // The playing cell moves on to the next row with the animation, without the list being opened
  // again.
  EXPECT_EQ(view->currentPlayingCell, next);
}

TEST_F(ChapterScreen, FinishingTheLastSeriesOfTheLastChapterAnimatesNoNextRow) {
  UseCatalogue(MadeUpCatalogue(2, 5));
  GameData::SetUnlockLevel(100);
  // Two chapters of 50 levels end at 100, and there is no level 101 to unlock. Level 100 alone
  // would leave the last series in play, so this stored mark is what says it is finished.
  PlayerPrefs::SetInt(GameData::IsAllLevelComplete(), 1);
  ChapterSelectFlags::FinishChapter = true;
  ShowChapters();
  h.RunFor(3);
  ASSERT_NE(Row(1), nullptr);
  EXPECT_EQ(Row(1)->chapterProgressText->text, "COMPLETE");
  EXPECT_TRUE(Row(1)->chapterCompletedBadge->gameObject->activeSelf());
  for (const ChapterSelectViewCell* row : view->itemCell)
    for (const WordSetBtn* button : row->setOnTray) EXPECT_EQ(button->state, S::Complete);
  // The flag is cleared even though there is no next row to animate.
  EXPECT_FALSE(ChapterSelectFlags::FinishChapter);
}

}  // namespace
}  // namespace tavlo::testing
