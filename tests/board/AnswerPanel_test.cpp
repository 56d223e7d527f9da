// The answer panel: rows and square size from the words, slots filling when a found word's letters
// land, and the slots of a restored level.
#include <gtest/gtest.h>

#include "PlayFixtures.h"
#include "board/LevelWord.h"
#include "board/WordLetter.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "uikit/ObjectPoolSimple.h"

namespace tavlo {
namespace {

using testing::Play;

float RowUsedWidth(const TestNewModeLayout& board, int row) {
  float used = 0;
  for (const LevelWord* slot : board.levelWordObjList)
    if (slot->gameObject->parent() == board.rowRects[static_cast<size_t>(row)]->gameObject)
      used += board.widthSpace + slot->myRect->sizeDelta.x;
  return used;
}

TEST(AnswerPanel, FiveWordsOfThreeToSixLettersTakeTwoRowsOfSixtyFourSquares) {
  Play p({"CAT", "DOG", "BIRD", "FISH", "PARROT"}, false);
  TestNewModeLayout& board = *p.s.board;
  EXPECT_NEAR(board.PanelLetterSize(1, 20, 5), 45.15f, 1e-3);
  EXPECT_NEAR(board.PanelLetterSize(2, 10, 3), 97.3f, 1e-3);
  EXPECT_NEAR(board.PanelLetterSize(3, 7, 2), 63.333f, 1e-3);
  EXPECT_FLOAT_EQ(TavloLetterLayout::levelWordSize, 64);
  EXPECT_EQ(board.activeCount, 2);
  EXPECT_EQ(board.rowRects[0]->childCount(), 4);
  EXPECT_EQ(board.rowRects[1]->childCount(), 1);
  EXPECT_FLOAT_EQ(RowUsedWidth(board, 0), 1006);
  EXPECT_FALSE(board.rowRects[2]->gameObject->activeSelf());
  ASSERT_EQ(board.levelWordObjList.size(), 5u);
  const LevelWord* parrot = board.levelWordObjList[4];
  EXPECT_EQ(parrot->word, "PARROT");
  EXPECT_EQ(parrot->wordIndex, 4);
  EXPECT_EQ(parrot->wordLetterList.size(), 6u);
  EXPECT_EQ(parrot->myRect->sizeDelta, Vector2(6 * 64 + 15, 64));
  EXPECT_EQ(parrot->wordLetterList[0]->myRect->sizeDelta, Vector2(64, 64));
  EXPECT_FALSE(parrot->wordLetterList[0]->revealed());
}

TEST(AnswerPanel, WordsThatDoNotFitGetMoreRowsBeforeSmallerSquares) {
  // Three nine-letter words: two rows look best, but two slots of 64 do not share a row.
  Play p({"ABCDEFGHI", "JKLMNOPQR", "STUVWXYZA"}, false);
  EXPECT_EQ(p.s.board->activeCount, 3);
  EXPECT_NEAR(TavloLetterLayout::levelWordSize, 190.f / 3, 1e-3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(p.s.board->rowRects[static_cast<size_t>(r)]->childCount(), 1);
}

TEST(AnswerPanel, SquaresNeverExceedSixtyFourAndAHopelessPanelStillListsEveryWord) {
  Play small({"AB", "CD"}, false);
  EXPECT_FLOAT_EQ(TavloLetterLayout::levelWordSize, 64);
  std::vector<std::string> many(120, "ABCDEFGH");
  LogCapture log;
  Play crowded(many, false);
  EXPECT_EQ(crowded.s.board->levelWordObjList.size(), 120u);
  EXPECT_TRUE(log.Contains("do not fit the answer panel"));
}

TEST(AnswerPanel, AFoundWordsSlotFillsWhenItsLettersLand) {
  Play p({"TOP", "OPT", "POT"});
  LevelWord* slot = p.s.board->levelWordObjList[1];
  EXPECT_FALSE(slot->myBtn->interactable) << "an empty slot is not tappable";
  p.SwipeWord(1);
  EXPECT_EQ(slot->myState, LevelWordState::Right) << "marked at once";
  EXPECT_FALSE(slot->bgImage->gameObject->activeSelf()) << "the plate waits for the letters";
  p.h.RunFor(0.5);
  EXPECT_FALSE(slot->bgImage->gameObject->activeSelf());
  p.h.RunFor(0.3);
  EXPECT_TRUE(slot->bgImage->gameObject->activeSelf());
  EXPECT_TRUE(slot->wordText->gameObject->activeSelf());
  EXPECT_FALSE(slot->hintRoot->gameObject->activeSelf());
  EXPECT_TRUE(slot->myBtn->interactable);
}

TEST(AnswerPanel, AReplacedFlightFillsTheSlotThroughItsCallback) {
  Play p({"TOP", "OPT", "POT"});
  std::function<void()> land;
  int flown = -1;
  p.s.board->flyWordIntoSlot = [&](const std::string&, int index, RectTransform*, bool hint,
                                   std::function<void()> cb) {
    flown = index;
    EXPECT_FALSE(hint);
    land = std::move(cb);
  };
  p.SwipeWord(2);
  ASSERT_EQ(flown, 2);
  LevelWord* slot = p.s.board->levelWordObjList[2];
  p.h.RunFor(2);
  EXPECT_FALSE(slot->bgImage->gameObject->activeSelf());
  land();
  EXPECT_TRUE(slot->bgImage->gameObject->activeSelf());
}

TEST(AnswerPanel, RestoredSlotsShowFoundAndRevealedWords) {
  Play p({"TOP", "OPT", "POT"});
  TestNewModeLayout& board = *p.s.board;
  board.wordColorDic = {{1, 3}};
  PlayerPrefs::SetString(board.RevealLevelWordKey(), "0,x,7,2");
  LogCapture log;
  board.LoadLevelWordState();
  EXPECT_EQ(board.levelWordObjList[1]->myState, LevelWordState::Right);
  EXPECT_EQ(board.levelWordObjList[0]->myState, LevelWordState::RevealWord);
  EXPECT_EQ(board.levelWordObjList[2]->myState, LevelWordState::RevealWord);
  EXPECT_TRUE(board.levelWordObjList[0]->wordLetterList[2]->revealed());
  EXPECT_TRUE(log.Contains("'x'"));
  EXPECT_TRUE(log.Contains("'7'"));
  EXPECT_TRUE(board.IsAllWordRevealed());
  EXPECT_EQ(board.RevealLevelWordKey(), "en_Normal_0_RevealLevelWord_Key");
  board.SaveRevealLevelWord(1);
  EXPECT_EQ(PlayerPrefs::GetString(board.RevealLevelWordKey(), ""), "0,x,7,2,1");
}

TEST(AnswerPanel, ANewLevelReturnsTheSlotsAndTheirSquares) {
  Play p({"CAT", "DOG", "BIRD", "FISH", "PARROT"}, false);
  p.s.board->currentLevel = testing::Level({"SUN", "RAIN"});
  p.s.board->GameInit();
  EXPECT_EQ(p.s.board->levelWordObjList.size(), 2u);
  EXPECT_EQ(p.s.board->levelWordObjPool->usedCount(), 2);
  EXPECT_EQ(p.s.board->wordLtterObjPool->usedCount(), 7);
  EXPECT_EQ(p.s.board->activeCount, 1);
}

}  // namespace
}  // namespace tavlo
