// The swipe as a player makes it: press and drag over neighbours, diagonal moves, rolling back.
#include <gtest/gtest.h>

#include "PlayFixtures.h"

namespace tavlo {
namespace {

using testing::Play;

// The order matters: word i fills row i of the fixed 3 × 3 grid, so the cells the tests name hold
// these letters only while the list stays as it is.
const std::vector<std::string> kWords = {"TOP", "OPT", "POT"};

TEST(Swipe, PressAndDragAcrossNeighboursSelectsInOrder) {
  Play p(kWords);
  std::vector<std::string> words;
  Subscription sub =
      p.s.picked->onPickupWordChange.Subscribe([&](const std::string& w) { words.push_back(w); });
  // The path runs (1,0) O, (1,1) P, (0,1) O, turning upwards at the second block. It spells "OPO",
  // which is no word of the level, so the release simply empties the selection.
  p.h.Press(Play::Centre(p.At(1, 0)));
  p.h.MoveTo(Play::Centre(p.At(1, 1)));
  p.h.MoveTo(Play::Centre(p.At(0, 1)));
  // Stops the test here on a wrong count, since the lines below index up to element 2.
  ASSERT_EQ(p.Selected(), 3u);
  EXPECT_EQ(TavloLetterLayout::selectedLetters[0], p.At(1, 0));
  EXPECT_EQ(TavloLetterLayout::selectedLetters[2], p.At(0, 1));
  EXPECT_EQ(words, (std::vector<std::string>{"O", "OP", "OPO"}));
  EXPECT_TRUE(p.At(0, 1)->isSelected);
  // The list has been filling since the board was built, so equality also shows that nothing else
  // sounded before or during the swipe.
  EXPECT_EQ(p.sounds, (std::vector<std::string>{"letter0", "letter1", "letter2"}));
  p.h.Release();
  EXPECT_EQ(p.Selected(), 0u);
  EXPECT_TRUE(p.s.picked->pickupedWords.empty());
  EXPECT_FALSE(p.At(0, 1)->isSelected);
}

TEST(Swipe, DiagonalMoveIsIgnoredUntilAnOrthogonalNeighbour) {
  Play p(kWords);
  p.h.Press(Play::Centre(p.At(0, 0)));
  p.h.MoveTo(Play::Centre(p.At(1, 1)));  // diagonal: nothing
  EXPECT_EQ(p.Selected(), 1u);
  EXPECT_FALSE(p.At(1, 1)->isSelected);
  // The ignored block did not become the end of the chain: (0,1) joins as the neighbour of (0,0),
  // giving two blocks and not three.
  p.h.MoveTo(Play::Centre(p.At(0, 1)));  // orthogonal to the last selected block
  ASSERT_EQ(p.Selected(), 2u);
  EXPECT_EQ(TavloLetterLayout::selectedLetters.back(), p.At(0, 1));
  p.h.MoveTo(Play::Centre(p.At(2, 2)));  // a jump: nothing
  EXPECT_EQ(p.Selected(), 2u);
  p.h.Release();
}

TEST(Swipe, SelectionMayStartByEnteringABlockAfterAPressElsewhere) {
  Play p(kWords);
  // Column 0 is the leftmost, so one letter size to the left of its centre lies off the grid.
  Vector2 outside = Play::Centre(p.At(0, 0)) + Vector2(-TavloLetterLayout::letterSize, 0);
  p.h.Press(outside);
  EXPECT_TRUE(p.s.gesture->Pressed);
  p.h.MoveTo(Play::Centre(p.At(0, 0)));
  EXPECT_EQ(p.Selected(), 1u);
  p.h.Release();
  EXPECT_FALSE(p.s.gesture->Pressed);
}

TEST(Swipe, BackOverTheSecondToLastRemovesOnlyTheLast) {
  Play p(kWords);
  p.h.Press(Play::Centre(p.At(1, 0)));
  p.h.MoveTo(Play::Centre(p.At(1, 1)));
  p.h.MoveTo(Play::Centre(p.At(1, 2)));
  p.h.MoveTo(Play::Centre(p.At(1, 1)));
  // Longer than the 0.03 s step of a timed roll-back, so a removal still pending would show up in
  // the count below.
  p.h.RunFor(0.1);
  ASSERT_EQ(p.Selected(), 2u);
  EXPECT_EQ(TavloLetterLayout::selectedLetters.back(), p.At(1, 1));
  EXPECT_FALSE(p.At(1, 2)->isSelected);
  EXPECT_EQ(p.s.picked->CurrentWord(), "OP");
  EXPECT_FALSE(TavloLetter::isPickedWordBack);
  p.h.Release();
}

TEST(Swipe, BackOverTheFirstRemovesTheOthersOneStepApart) {
  // A long snake: O P T, then down to T, left to O and P (rows 1 and 2).
  Play p(kWords);
  // Each cell differs from the one before by one row or one column, so all six can be picked.
  const std::vector<std::pair<int, int>> path = {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {2, 0}};
  p.h.Press(Play::Centre(p.At(1, 0)));
  for (size_t i = 1; i < path.size(); ++i) p.h.MoveTo(Play::Centre(p.At(path[i].first, path[i].second)));
  ASSERT_EQ(p.Selected(), 6u);
  // Half a second over 6 is about 0.083 s, so the 0.03 s cap applies.
  const float d = LetterGesture::RollBackStep(6);
  EXPECT_FLOAT_EQ(d, 0.03f);
  // Straight from the last block to the first: enter on a block already picked.
  p.h.MoveTo(Play::Centre(p.At(1, 0)));
  EXPECT_TRUE(TavloLetter::isPickedWordBack);
  EXPECT_EQ(p.Selected(), 5u) << "the first block goes at once";
  // Meanwhile blocks ignore the pointer.
  p.h.MoveTo(Play::Centre(p.At(0, 0)));
  EXPECT_FALSE(p.At(0, 0)->isSelected);
  // Four more blocks have to go, 0.03 s apart: about 0.12 s, well inside this wait.
  p.h.RunFor(0.25);
  EXPECT_EQ(p.Selected(), 1u);
  EXPECT_FALSE(TavloLetter::isPickedWordBack);
  EXPECT_EQ(p.s.picked->CurrentWord(), "O");
  p.h.Release();
}

TEST(Swipe, RollBackStepIsTheSmallerOfThirtyMillisecondsAndHalfASecondOverTheCount) {
  struct Case {
    int n;
    float step;
  } cases[] = {{1, 0.03f}, {16, 0.03f}, {17, 0.5f / 17}, {50, 0.01f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(LetterGesture::RollBackStep(c.n), c.step) << c.n;
}

TEST(Swipe, GestureLockAndFoundBlocksIgnoreTheSwipe) {
  Play p(kWords);
  p.s.gesture->DisableButtonFor(0.5f);
  p.h.Press(Play::Centre(p.At(0, 0)));
  EXPECT_EQ(p.Selected(), 0u);
  p.h.Release();
  // Outlasts the 0.5 s lock, so the swipes that follow are accepted again.
  p.h.RunFor(0.6);
  EXPECT_FALSE(p.s.gesture->disableGesture);
  p.SwipeWord(0);  // TOP found
  ASSERT_TRUE(p.At(0, 0)->isRightWord);
  p.h.Press(Play::Centre(p.At(1, 0)));
  // (0,0) is directly above (1,0), so adjacency would allow it and only its found state keeps it
  // out.
  p.h.MoveTo(Play::Centre(p.At(0, 0)));  // found block: not added
  EXPECT_EQ(p.Selected(), 1u);
  p.h.Release();
}

TEST(Swipe, TapOnAFoundBlockOpensItsWordInEnglish) {
  Play p(kWords);
  std::vector<std::string> opened;
  p.s.board->openSimpleDictionary = [&](const std::string& w) { opened.push_back(w); };
  p.SwipeWord(1);
  p.h.RunFor(1);
  // The tap lands on the middle letter, yet the whole word is expected.
  p.h.Tap(Play::Centre(p.At(1, 1)));
  EXPECT_EQ(opened, (std::vector<std::string>{"OPT"}));
  // Press and slide off: the word's colour comes back, nothing opens.
  p.h.Press(Play::Centre(p.At(1, 1)));
  EXPECT_TRUE(p.At(1, 1)->isUpdateColor);
  p.h.MoveTo(Play::Centre(p.At(0, 1)));
  EXPECT_FALSE(p.At(1, 1)->isUpdateColor);
  p.h.Release();
  // Still the one entry from the earlier tap.
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace tavlo
