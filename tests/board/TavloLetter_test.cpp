// The letter block: its looks per state, its animations and reset, and the board's timed entry.
#include "board/TavloLetter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BoardFixtures.h"
#include "board/BoardArt.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetterLayout.h"
#include "board/WordLetter.h"
#include "platform/core/Screen.h"
#include "platform/render/ArtKit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "uikit/GameArt.h"
#include "uikit/GameEventController.h"

namespace tavlo {
namespace {

using testing::Level;

::testing::AssertionResult Near(Color a, Color b) {
  // The largest difference over the four channels decides, so one wrong channel is enough to fail.
  // The small tolerance absorbs rounding in blended colours.
  const float d =
      std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
  if (d < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs ("
                                       << b.r << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}

// The begin colour also stands for found and hinted blocks in the tests below; the end colour
// appears just while a selection runs.
Color Begin(int i) { return TavloLetterLayout::GetGradientColorByIndex(i).BeginColor; }
Color End(int i) { return TavloLetterLayout::GetGradientColorByIndex(i).Endolor; }

// A plain board with the event hub and the selection handler, laid out and fully entered.
class Blocks : public ::testing::Test {
 protected:
  HeadlessEngine h;
  GameEventController* hub = nullptr;
  PickupedLetterHandler* picked = nullptr;
  TavloLetterLayout* board = nullptr;
  // Fake time for the board's clock, advanced by the lambda in SetUp.
  double now = 0;

  void SetUp() override {
    // The store is switched to memory before the first key is written, so the tests neither read
    // nor change stored player data.
    PlayerPrefs::UseInMemory();
    // Marks the tutorial as shown, so the board takes the ordinary layout.
    PlayerPrefs::SetInt("First_Play_Level_1", 1);
    hub = SceneObject::Create("Hub")->AddComponent<GameEventController>();
    picked = SceneObject::Create("Picked")->AddComponent<PickupedLetterHandler>();
    board = SceneObject::Create("Board")->AddComponent<TavloLetterLayout>();
    // Time moves 0.05 ms per reading, so whatever the layout measures with this clock depends on
    // the number of readings and not on the speed of the machine.
    board->millisecondClock = [this] { return now += 0.05; };
    board->currentLevel = Level({"CAT", "DOG", "BIRD", "FISH"});
    h.Step();
    board->GameInit();
    // Four seconds outlast the entry, which is a 1.4 s wait, the staggered starts, a 0.5 s drop
    // and the panel's fade. The tests then begin with blocks at rest on their cells.
    h.RunFor(4);
    // The selection is static and outlives a board, so it is emptied before and after a test.
    TavloLetterLayout::selectedLetters.clear();
  }
  void TearDown() override {
    TavloLetterLayout::selectedLetters.clear();
    // The tests store lambdas here that capture their local variables by reference; left in place,
    // a later payment would call into a finished test.
    TavloLetter::rewardLetterPaid = nullptr;
  }
  // Block k of word w in letter order. Both indices must exist, since neither the lookup nor the
  // element access is checked.
  TavloLetter* Block(int w, int k) { return (*board->wordLayoutDic.Find(w))[static_cast<size_t>(k)]; }
  // Selects the blocks one after another as the swipe does: push, then SetLetterState(true), then
  // every selected block recolours for the new size.
  void Select(const std::vector<TavloLetter*>& blocks) {
    for (TavloLetter* b : blocks) {
      // The push comes first because a block takes its place in the gradient from the size of the
      // selection, which must already include it.
      TavloLetterLayout::selectedLetters.push_back(b);
      b->SetLetterState(true);
      // A longer selection spreads the gradient differently, so the blocks picked earlier change
      // colour as well.
      for (TavloLetter* s : TavloLetterLayout::selectedLetters) s->UpdateLetterColor();
    }
  }
};

// Follows the colours as the selection grows from one block to three and shrinks back to two. The
// blocks are pushed by hand and not through Select, so the colour after SetLetterState can be
// checked before the recolouring.
TEST_F(Blocks, SelectionRunsThroughTheCurrentGradientInPickOrder) {
  TavloLetterLayout::colorIndex = 3;
  TavloLetter* a = Block(2, 0);
  TavloLetter* b = Block(2, 1);
  TavloLetter* c = Block(2, 2);
  TavloLetterLayout::selectedLetters.push_back(a);
  a->SetLetterState(true);
  // selectIndex counts from 1, so the first picked block has 1; an unselected block has -1.
  EXPECT_EQ(a->selectIndex, 1);
  EXPECT_TRUE(Near(a->letterBG->color, Begin(3))) << "a lone first block shows the begin colour";
  TavloLetterLayout::selectedLetters.push_back(b);
  b->SetLetterState(true);
  EXPECT_TRUE(Near(b->letterBG->color, End(3))) << "the newest block shows the end colour";
  TavloLetterLayout::selectedLetters.push_back(c);
  c->SetLetterState(true);
  // b was the newest of two and showed the end colour. With three blocks it moves to the middle,
  // which it learns from this pass.
  for (TavloLetter* s : TavloLetterLayout::selectedLetters) s->UpdateLetterColor();
  EXPECT_TRUE(Near(a->letterBG->color, Begin(3)));
  EXPECT_TRUE(Near(b->letterBG->color, Color::Lerp(Begin(3), End(3), 0.5f)))
      << "the middle of three blends at 0.5";
  EXPECT_TRUE(Near(c->letterBG->color, End(3)));
  for (TavloLetter* s : {a, b, c}) {
    EXPECT_TRUE(s->isSelected);
    EXPECT_EQ(s->letterText->color, Color::white());
    EXPECT_EQ(s->letterBG->spriteName, s->letterBGSprites[1]);
  }
  // Dropping the last block off the selection: the block goes plain, the others recolour for two.
  TavloLetterLayout::selectedLetters.pop_back();
  // The block is taken off the list before its state changes, so the recolouring that follows
  // counts two blocks and gives b the end colour again.
  c->SetLetterState(false);
  for (TavloLetter* s : TavloLetterLayout::selectedLetters) s->UpdateLetterColor();
  EXPECT_FALSE(c->isSelected);
  EXPECT_EQ(c->selectIndex, -1);
  EXPECT_EQ(c->letterBG->color, Color::white());
  EXPECT_EQ(c->letterText->color, TavloLetter::defaultColor);
  EXPECT_EQ(c->letterBG->spriteName, c->letterBGSprites[0]);
  EXPECT_TRUE(Near(b->letterBG->color, End(3)));
  c->UpdateLetterColor();
  EXPECT_EQ(c->letterBG->color, Color::white()) << "an unselected block ignores the recolouring";
}

TEST_F(Blocks, UnselectingAHintedBlockKeepsTheHintColour) {
  TavloLetterLayout::colorIndex = 5;
  TavloLetter* b = Block(0, 1);
  // The hint is set before the selection, so unselecting has an earlier look to return to: colour
  // 5, white text and the coloured face instead of the plain one.
  b->SetHintState(true);
  Select({b});
  b->SetLetterState(false);
  EXPECT_TRUE(Near(b->letterBG->color, Begin(5)));
  EXPECT_EQ(b->letterText->color, Color::white());
  EXPECT_EQ(b->letterBG->spriteName, b->letterBGSprites[1]);
}

// Cancel at the end of a swipe, per kind of block.
TEST_F(Blocks, CancelGivesEachKindOfBlockItsLookAndAnimation) {
  // One row per kind of block. face indexes letterBGSprites, 0 for plain and 1 for coloured;
  // shakes is read right after Cancel, bounces two frames later.
  struct Case {
    const char* name;
    bool found, hinted;
    Color background;  // with colorIndex 6: found → colour 5, hinted → colour 6
    int face;
    bool shakes, bounces;
  };
  // A found block takes the counter minus one, 6 - 1 = 5, because the counter has already moved on
  // when a word is found. A hinted block takes the counter itself, 6.
  TavloLetterLayout::colorIndex = 6;
  const Case cases[] = {
      {"found", true, false, Begin(5), 1, false, true},
      {"found after a hint", true, true, Begin(5), 1, false, true},
      {"hinted", false, true, Begin(6), 1, true, false},
      {"plain", false, false, Color::white(), 0, true, false},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses another letter of FISH, so no animation or flag is carried over from the case
    // before.
    TavloLetter* b = Block(3, k++);
    // The flag is set by hand and nothing is swiped, so Cancel alone decides the look. In the
    // second case a hint is added as well, and found must win and drop it.
    b->isRightWord = c.found;
    if (c.hinted) b->SetHintState(true);
    Select({b});
    b->Cancel();
    EXPECT_FALSE(b->isSelected);
    EXPECT_EQ(b->selectIndex, -1);
    EXPECT_TRUE(Near(b->letterBG->color, c.background));
    EXPECT_EQ(b->letterBG->spriteName, b->letterBGSprites[static_cast<size_t>(c.face)]);
    EXPECT_EQ(b->letterText->color, c.found || c.hinted ? Color::white() : TavloLetter::defaultColor);
    // The shake starts inside Cancel, so it can be seen without running a frame.
    EXPECT_EQ(b->isShakeAnimPlay, c.shakes);
    if (c.found) {
      EXPECT_EQ(b->colorIndex, 5) << "the found block keeps the colour the selection showed";
      EXPECT_FALSE(b->isHintWord);
    }
    // The bounce starts a frame after Cancel. Testing for it at once would find no tween in any of
    // the cases.
    h.Step();
    h.Step();
    EXPECT_EQ(b->successTween != nullptr, c.bounces);
    // Without this the next Select would also recolour the blocks of earlier cases and give its
    // own block a higher selectIndex than 1.
    TavloLetterLayout::selectedLetters.clear();
  }
}

// Compares a found and a plain block after the quiet way of letting go: the same colours as
// Cancel, but no shake, no bounce and no new stored colour.
TEST_F(Blocks, DoWhenErongRecoloursWithoutAnimatingOrTouchingTheColourIndex) {
  TavloLetterLayout::colorIndex = 4;
  TavloLetter* found = Block(1, 0);
  TavloLetter* plain = Block(1, 1);
  // 11 differs from the colour that will be shown, 4 - 1 = 3. A call that stored the shown colour
  // in the block would be noticed.
  found->colorIndex = 11;
  found->isRightWord = true;
  Select({found, plain});
  found->DoWhenErong();
  plain->DoWhenErong();
  EXPECT_TRUE(Near(found->letterBG->color, Begin(3)));
  EXPECT_EQ(found->colorIndex, 11);
  EXPECT_EQ(plain->letterBG->color, Color::white());
  // Two frames give a delayed bounce the chance to appear, so the null checks below mean that none
  // was started.
  h.Step();
  h.Step();
  for (TavloLetter* b : {found, plain}) {
    EXPECT_FALSE(b->isShakeAnimPlay);
    EXPECT_EQ(b->successTween, nullptr);
    EXPECT_EQ(b->selectIndex, -1);
  }
}

// Follows one coin block through Cancel, the one frame delay, the payment at the start of the
// bounce and the return of its shadow.
TEST_F(Blocks, SuccessBounceHandsTheShadowOverAndPaysTheRewardCoin) {
  TavloLetterLayout::colorIndex = 1;
  TavloLetter* b = Block(2, 3);
  int paid = 0;
  // The right block adds 1 and another one adds 100, so a total of exactly 1 proves both that it
  // paid once and that the right block was passed.
  TavloLetter::rewardLetterPaid = [&](TavloLetter* which) { paid += which == b ? 1 : 100; };
  b->SetRewardLetter();
  // The coin must be there first; otherwise the later checks that it is gone would pass without
  // showing anything.
  ASSERT_TRUE(b->isRewardLetter);
  ASSERT_TRUE(b->coinRect->gameObject->activeSelf());
  b->isRightWord = true;
  b->Cancel();
  EXPECT_EQ(paid, 0) << "the success animation waits one frame";
  h.Step();
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(b->isRewardLetter);
  EXPECT_FALSE(b->coinRect->gameObject->activeSelf());
  EXPECT_EQ(b->shadowBG->color.a, 0.f) << "the shadow is hidden while the block bounces";
  float peak = 1;
  // The largest scale lies somewhere inside the bounce, so it is sampled frame by frame. The loop
  // also runs long enough to reach the end of the bounce.
  for (int i = 0; i < 60; ++i) {
    h.Step();
    peak = std::max(peak, b->myRect->localScale.x);
  }
  // The two bounds bracket the peak without naming an exact value, since a frame may fall a little
  // before or after the top.
  EXPECT_GT(peak, 1.07f);
  EXPECT_LT(peak, 1.2f);
  EXPECT_FLOAT_EQ(b->myRect->localScale.x, 1.f);
  EXPECT_FLOAT_EQ(b->shadowBG->color.a, 1.f) << "the shadow fades back in at the last step";
  // Calls the payment directly a second time. isRewardLetter is already false, so the count must
  // stay at 1.
  b->OnRewardLetterSuccess();
  EXPECT_EQ(paid, 1) << "a coin pays once";
}

// SetRewardLetter silently refuses found and hinted blocks, so callers need not filter. The plain
// block shows that the call does work.
TEST_F(Blocks, RewardCoinSitsOnPlainBlocksOnly) {
  TavloLetter* found = Block(0, 0);
  TavloLetter* hinted = Block(0, 1);
  TavloLetter* plain = Block(0, 2);
  found->isRightWord = true;
  hinted->SetHintState(true);
  for (TavloLetter* b : {found, hinted, plain}) b->SetRewardLetter();
  EXPECT_FALSE(found->isRewardLetter);
  EXPECT_FALSE(hinted->isRewardLetter);
  EXPECT_TRUE(plain->isRewardLetter);
  int paid = 0;
  TavloLetter::rewardLetterPaid = [&](TavloLetter*) { ++paid; };
  // A hint pays at once, inside the call, whereas a found block pays a frame later when its bounce
  // starts.
  plain->SetHintState(true);
  EXPECT_EQ(paid, 1) << "a hint pays the coin";
}

TEST_F(Blocks, ShakeDoesNotStartDuringAShuffleMoveOrASecondTime) {
  TavloLetter* b = Block(1, 2);
  b->ShakeAnim();
  ASSERT_TRUE(b->isShakeAnimPlay);
  // The tween is kept so that the second call can be told from a restart by identity, which the
  // flag alone could not show.
  TweenPtr first = b->shakeTween;
  // Stops partway through the shake, so the second call meets an animation that is still running.
  h.RunFor(0.3);
  b->ShakeAnim();
  EXPECT_EQ(b->shakeTween, first) << "a running shake is not restarted";
  h.RunFor(0.6);
  EXPECT_FALSE(b->isShakeAnimPlay);
  EXPECT_EQ(b->myRect->anchoredPosition, b->curPos) << "the shake ends where it started";

  // ShuffleAnim moves the block to curPos, so the new place is written before the call.
  b->curPos = b->curPos + Vector2{100, 0};
  b->ShuffleAnim();
  ASSERT_TRUE(b->isShuffleAnimPlay);
  // Both animations drive the block's anchoredPosition. A shake started now would fight the move,
  // so the request is dropped and not queued.
  b->ShakeAnim();
  EXPECT_FALSE(b->isShakeAnimPlay);
}

TEST_F(Blocks, ShuffleMoveTurnsOnceAndLandsOnTheNewPlace) {
  TavloLetter* b = Block(3, 1);
  // Two cells to the left and one up, as y grows upwards. The move is diagonal, so both axes are
  // covered.
  const Vector2 target =
      b->curPos + Vector2{-2 * TavloLetterLayout::letterSize, TavloLetterLayout::letterSize};
  b->curPos = target;
  b->ShuffleAnim();
  // The angle is back at 0 when the move ends, so the turn can be seen just on the way. It runs
  // towards negative values, hence the minimum.
  float lowest = 0;
  for (int i = 0; i < 40; ++i) {
    h.Step();
    lowest = std::min(lowest, b->myRect->localEulerAngles.z);
  }
  EXPECT_LT(lowest, -300.f) << "the block turns a full turn, not the short way";
  EXPECT_FALSE(b->isShuffleAnimPlay);
  EXPECT_EQ(b->myRect->anchoredPosition, target);
  EXPECT_FLOAT_EQ(b->myRect->localEulerAngles.z, 0.f);
}

TEST_F(Blocks, HintedBlocksFollowTheNewWordColourWhenAWordIsFound) {
  TavloLetterLayout::colorIndex = 2;
  TavloLetter* hinted = Block(3, 0);
  TavloLetter* plain = Block(3, 1);
  hinted->SetHintState(true);
  // The board hears the word first and moves the counter on; the hinted block follows.
  picked->onPickupNewLevelWord("CAT");
  // CAT moves the counter from 2 to 3. The order of the listeners matters here: a hinted block
  // that read the counter before the board changed it would still show colour 2.
  ASSERT_EQ(TavloLetterLayout::colorIndex, 3);
  EXPECT_TRUE(Near(hinted->letterBG->color, Begin(3)));
  EXPECT_EQ(plain->letterBG->color, Color::white());
}

// The call is made on the second letter of BIRD, yet all four of its blocks must change. DOG
// stands for the words that must not.
TEST_F(Blocks, UpdateColorPaintsTheWholeWordOnly) {
  const Color pink{1, 0.2f, 0.6f, 1};
  Block(2, 1)->UpdateColor(pink);
  for (TavloLetter* b : *board->wordLayoutDic.Find(2)) EXPECT_EQ(b->letterBG->color, pink);
  for (TavloLetter* b : *board->wordLayoutDic.Find(1)) EXPECT_EQ(b->letterBG->color, Color::white());
}

TEST_F(Blocks, LoadStateRestoresFoundColourHintAndPlainLooks) {
  TavloLetterLayout::colorIndex = 7;
  // Maps word index to palette index. Words 2 and 3 have no entry, which leaves their looks to the
  // hint state, the plain look or the fallback at the end.
  board->wordColorDic = {{0, 4}, {1, 20}};
  struct Case {
    int word;
    bool found, hinted;
    Color background;
    int colorIndex;
  };
  // In the hinted row the background follows the counter, 7, while the block's own colorIndex
  // stays 0, as a hint does not give the word a colour of its own.
  const Case cases[] = {
      {0, true, false, Begin(4), 4},
      {1, true, true, Begin(0), 0},  // a stored index past the palette falls back to colour 0
      {2, false, true, Begin(7), 0},
      {3, false, false, Color::white(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TavloLetter* b = Block(c.word, 0);
    // The flags are written directly, as if just restored. SetHintState would already paint the
    // block, and LoadState is what must do that here.
    b->isRightWord = c.found;
    b->isHintWord = c.hinted;
    b->LoadState();
    EXPECT_TRUE(Near(b->letterBG->color, c.background));
    EXPECT_EQ(b->colorIndex, c.colorIndex);
    if (c.found) {
      EXPECT_FALSE(b->isHintWord);
    }
  }
  // A found word without a stored colour still shows one of the palette's colours.
  TavloLetter* b = Block(2, 1);
  b->isRightWord = true;
  b->LoadState();
  bool inPalette = false;
  // Any palette colour is accepted, because the rule is just that a found block never looks plain,
  // not which colour it gets.
  for (int i = 0; i < TavloLetterLayout::kColorCount; ++i) inPalette |= Near(b->letterBG->color, Begin(i));
  EXPECT_TRUE(inPalette);
}

// Covers three blocks when the card of word 1 is shown: its own hint is painted and animated,
// another word's hint goes back to plain, and a found block keeps its colour.
TEST_F(Blocks, CardChangeShowsOnlyTheHintsOfTheShownWord) {
  TavloLetterLayout::colorIndex = 2;
  TavloLetter* shown = Block(1, 0);
  TavloLetter* other = Block(2, 0);
  TavloLetter* found = Block(3, 0);
  shown->SetHintState(true);
  other->SetHintState(true);
  found->isRightWord = true;
  // Setting isRightWord does not paint the block, so a recognisable colour, 9, is given by hand;
  // both the hint colour and white would differ from it.
  found->letterBG->color = Begin(9);
  hub->CardChange(1);
  EXPECT_TRUE(Near(shown->letterBG->color, Begin(2)));
  EXPECT_TRUE(shown->isShakeAnimPlay);
  EXPECT_EQ(other->letterBG->color, Color::white());
  EXPECT_EQ(other->letterText->color, TavloLetter::defaultColor);
  EXPECT_TRUE(Near(found->letterBG->color, Begin(9))) << "found blocks are left alone";
  // The shown hint grows for a moment as well as shaking. Its scale has to return to 1, or
  // repeated card changes would leave the block enlarged.
  float peak = 1;
  for (int i = 0; i < 40; ++i) {
    h.Step();
    peak = std::max(peak, shown->myRect->localScale.x);
  }
  EXPECT_GT(peak, 1.04f);
  EXPECT_FLOAT_EQ(shown->myRect->localScale.x, 1.f);
}

// Puts the block into as many states as it can hold and reverts it while its scale tween runs,
// which is how a pooled block may be taken back.
TEST_F(Blocks, RevertClearsEveryStateEvenInTheMiddleOfABounce) {
  TavloLetterLayout::colorIndex = 3;
  TavloLetter* b = Block(0, 0);
  b->SetRewardLetter();
  b->isRightWord = true;
  b->isUpdateColor = true;
  b->DisGestureState = true;
  // This flag is static, so it belongs to the class and not to this block; Revert is expected to
  // clear it too.
  TavloLetter::isPickedWordBack = true;
  b->Cancel();
  h.RunFor(0.2);
  // Guards the point of the test: the bounce must really be under way, with the scale above 1,
  // when Revert is called.
  ASSERT_GT(b->myRect->localScale.x, 1.01f);
  b->Revert();
  // A tween that survived Revert would go on writing the scale during this second and be caught by
  // the next check.
  h.RunFor(1);
  EXPECT_FLOAT_EQ(b->myRect->localScale.x, 1.f) << "a killed bounce leaves no scale behind";
  EXPECT_FALSE(b->isRightWord || b->isHintWord || b->isSelected || b->isUpdateColor || b->isRewardLetter);
  EXPECT_FALSE(b->isShakeAnimPlay || b->isShuffleAnimPlay || b->isSceneAnimPlay);
  EXPECT_FALSE(b->DisGestureState);
  EXPECT_FALSE(TavloLetter::isPickedWordBack);
  EXPECT_EQ(b->selectIndex, -1);
  EXPECT_EQ(b->colorIndex, 0);
  // A reverted block belongs to no cell, so code that holds on to one must not follow its vertex.
  EXPECT_EQ(b->myLetterVertex, nullptr);
  // The unscaled offset, 4 for a 130 unit block. The next layout multiplies it by its own size
  // factor.
  EXPECT_EQ(b->curLetterOffset, 4.f);
  EXPECT_EQ(b->letterBG->color, Color::white());
  EXPECT_EQ(b->letterBG->spriteName, b->letterBGSprites[0]);
  EXPECT_EQ(b->letterText->color, TavloLetter::defaultColor);
  EXPECT_TRUE(b->shadowBG->gameObject->activeSelf());
  EXPECT_EQ(b->shadowBG->color, Color::white());
  EXPECT_FALSE(b->coinRect->gameObject->activeSelf());
  EXPECT_EQ(b->coinRect->localScale.x, 1.f);
}

TEST_F(Blocks, TemplateCopiesFindTheirOwnParts) {
  TavloLetter* a = Block(0, 0);
  TavloLetter* b = Block(0, 1);
  for (TavloLetter* x : {a, b}) {
    ASSERT_TRUE(x->letterText && x->letterBG && x->shadowBG && x->letterBox2D && x->rightParticle &&
                x->coinRect && x->coinImage && x->myHeightLightCanvas && x->myRect);
    // A reference that still pointed into the template, or into another copy, would have a
    // different parent. Changing one block would then change the look of another.
    EXPECT_EQ(x->letterBG->gameObject->parent(), x->gameObject);
    EXPECT_EQ(x->myHeightLightCanvas->sortingOrder, 6);
  }
  EXPECT_NE(a->letterBG, b->letterBG);
  EXPECT_EQ(a->letterBGSprites[0], BoardArt::PlainFace());
  EXPECT_EQ(a->letterBGSprites[1], BoardArt::ColouredFace());
}

// ---- the board's entry ----

// Blocks sit edge to edge and the panel's squares 3 apart, each with a shadow larger than itself: a
// shade that reached past its own tile would lie over the neighbour's face and stack with the
// neighbour's shade into dark seams. Each shadow's art stays inside its tile's columns and shows under
// the tile's lower edge.
TEST(BlockArt, ShadowsShadeOnlyUnderTheirOwnTile) {
  // The art has to be registered before Render can find it by key.
  RegisterGameArt();
  constexpr float kBlock = TavloLetterLayout::kReferenceLetterSize;
  // The offset is taken off on both sides, so a negative shadowOffset makes the shadow wider than
  // the block.
  const float blockShadow = kBlock - 2 * TavloLetterLayout::shadowOffset;
  struct Case {
    const char* name;
    std::string key;
    float shadowSize, tileSize;
  } cases[] = {
      {"a board block", BoardArt::BlockShadow(), blockShadow, kBlock},
      {"a large panel square", BoardArt::SlotLetterShadow(), 64 * WordLetter::ratio, 64},
      {"a small panel square", BoardArt::SlotLetterShadow(), 24 * WordLetter::ratio, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pixmaps have whole pixels, so the size is rounded; the margin below is then scaled by the
    // width that was really drawn.
    const int size = static_cast<int>(std::lround(c.shadowSize));
    const Pixmap pm = ArtKit::Render(ArtKit::ArtKeyOfSpriteName(c.key), size, size);
    ASSERT_EQ(pm.width, size);
    // Padding would shift the columns and make the margin count from the wrong edge.
    ASSERT_EQ(pm.padLeft + pm.padRight, 0) << "the shadow's rectangle is all the art there is";
    // The strip on each side that lies outside the tile. A shadow of 71 over a tile of 64 gives
    // 3.5 pixels, floored to 3, so a column partly covered by the tile is not counted as stray.
    const int margin =
        static_cast<int>(std::floor((c.shadowSize - c.tileSize) / 2 * pm.width / c.shadowSize));
    int stray = 0;
    for (int y = 0; y < pm.height; ++y)
      for (int x = 0; x < pm.width; ++x)
        if ((x < margin || x >= pm.width - margin) && pm.At(x, y)[3] > 0) ++stray;
    EXPECT_EQ(stray, 0) << "shaded pixels beside the tile";
    // The first row below the tile at its middle: height 71 with margin 3 gives row 68. Without
    // this check an empty picture would pass the test for stray pixels.
    EXPECT_GT(pm.At(pm.width / 2, pm.height - margin)[3], 0) << "no shade under the tile";
  }
}

TEST(LetterAnim, RowAndColumnDelaysFollowTheGridSize) {
  struct Case {
    int n;
    float row, column;
  };
  // The row delay is 1 / n held between 0.1 and 0.12: 1 / 8 = 0.125 is cut to 0.12, 1 / 9 lies
  // inside, and 1 / 12 = 0.083 is raised to 0.1. The column delay stays the same for these sizes.
  const Case cases[] = {{4, 0.12f, 0.015f}, {8, 0.12f, 0.015f}, {9, 1.f / 9, 0.015f},
                        {10, 0.1f, 0.015f}, {12, 0.1f, 0.015f}, {13, 0.1f, 0.015f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(TavloLetterLayout::EntryRowDelay(c.n), c.row) << c.n;
    EXPECT_FLOAT_EQ(TavloLetterLayout::EntryColumnDelay(c.n), c.column) << c.n;
  }
}

// Counts the calls that announce the end of the entry. The base version is not called, so whatever
// it does is left out here.
class CountingBoard : public TavloLetterLayout {
 public:
  int animStops = 0;
  void AnimStop() override { ++animStops; }
};

TEST(LetterAnim, BlocksEnterFromAboveBottomRightFirstAndThePanelFadesIn) {
  HeadlessEngine h;
  // The start height used below assumes a screen 1920 high, so a size left by another test is
  // reset first.
  Screen::Reset();
  PlayerPrefs::UseInMemory();
  PlayerPrefs::SetInt("First_Play_Level_1", 1);
  auto* board = SceneObject::Create("Board")->AddComponent<CountingBoard>();
  double now = 0;
  board->millisecondClock = [&] { return now += 0.05; };
  board->currentLevel = Level({"PIANO", "FLUTE", "DRUM", "HARP"});
  SceneObject* panel = SceneObject::Create("Panel");
  board->wordPanelCanvas = panel->AddComponent<CanvasGroup>();
  // Starts invisible, so that reaching 1 at the end shows the fade and not the starting value.
  board->wordPanelCanvas->alpha = 0;
  h.Step();
  // EnterAnim comes before GameInit, so the layout already finds the scene entering when it places
  // the blocks.
  board->EnterAnim();
  ASSERT_TRUE(TavloLetterLayout::isSceneInAnimPlay);
  board->GameInit();
  ASSERT_TRUE(board->UpOrDown);
  const int H = TavloLetterLayout::curHeight, W = TavloLetterLayout::curWidth;
  // Half the screen height plus 600, which is 1560 above the block's cell. The same offset goes to
  // each block, so the word shapes are kept while they wait.
  const float y0 = 1920 / 2.f + 600;
  std::vector<TavloLetter*> blocks;
  for (auto& [w, list] : board->wordLayoutDic)
    for (TavloLetter* b : list) blocks.push_back(b);
  const Vector2 up{0, y0};
  for (TavloLetter* b : blocks) EXPECT_EQ(b->myRect->anchoredPosition, b->curPos + up);
  // Nothing moves for 1.4 s.
  h.RunFor(1.35);
  for (TavloLetter* b : blocks) EXPECT_EQ(b->myRect->anchoredPosition, b->curPos + up);
  // Find the block that starts first and the one that starts last, from their cells.
  TavloLetter* first = nullptr;
  TavloLetter* last = nullptr;
  for (TavloLetter* b : blocks) {
    // Row times 100 plus column, so the row decides first: row 3, column 5 gives 305. The largest
    // key starts first and the smallest last.
    auto key = [](TavloLetter* x) {
      return x->myLetterVertex->heightIndex * 100 + x->myLetterVertex->widthIndex;
    };
    if (!first || key(b) > key(first)) first = b;
    if (!last || key(b) < key(last)) last = b;
  }
  // Brings the time to 1.45 s, which is 0.05 s after the start: enough for the first block to move
  // and too early for the last.
  h.RunFor(0.1);
  EXPECT_LT(first->myRect->anchoredPosition.y, first->curPos.y + y0) << "the bottom-right block moves first";
  EXPECT_EQ(last->myRect->anchoredPosition, last->curPos + up) << "the top-left block waits its turn";
  EXPECT_TRUE(last->isSceneAnimPlay) << "a waiting block already ignores the pointer";
  // The delay of the top-left cell, which waits for the rows below and the columns to its right.
  // An 8 by 8 grid gives 0.12 * 7 + 0.015 * 7 = 0.945 s.
  const float entry =
      TavloLetterLayout::EntryRowDelay(H) * (H - 1) + TavloLetterLayout::EntryColumnDelay(W) * (W - 1);
  // With the 1.45 s already run, the total becomes 1.4 s of waiting, the longest delay and the 0.5
  // s drop.
  h.RunFor(entry + 0.5 - 0.1 + 0.05);
  for (TavloLetter* b : blocks) {
    EXPECT_EQ(b->myRect->anchoredPosition, b->curPos);
    EXPECT_FALSE(b->isSceneAnimPlay);
  }
  EXPECT_TRUE(TavloLetterLayout::isSceneInAnimPlay) << "the panel still fades in";
  EXPECT_EQ(board->animStops, 0);
  // The fade begins after the last block has landed. AnimStop and the static flag wait for its
  // end, so input tied to the flag stays blocked until then.
  h.RunFor(0.55);
  EXPECT_FLOAT_EQ(board->wordPanelCanvas->alpha, 1.f);
  EXPECT_FALSE(TavloLetterLayout::isSceneInAnimPlay);
  EXPECT_EQ(board->animStops, 1);
}

TEST(LetterAnim, SceneEffectsSwapOnEnterAndExit) {
  HeadlessEngine h;
  auto* board = SceneObject::Create("Board")->AddComponent<TavloLetterLayout>();
  board->appear = SceneObject::Create("appear");
  board->disappear = SceneObject::Create("disappear");
  board->EnterAnim();
  EXPECT_TRUE(board->appear->activeSelf());
  EXPECT_FALSE(board->disappear->activeSelf());
  board->ExitAnim();
  EXPECT_FALSE(board->appear->activeSelf());
  EXPECT_TRUE(board->disappear->activeSelf());
  // EnterAnim set this static flag and no frames are run to finish the entry, so it is cleared by
  // hand for the tests that follow.
  TavloLetterLayout::isSceneInAnimPlay = false;
}

}  // namespace
}  // namespace tavlo
