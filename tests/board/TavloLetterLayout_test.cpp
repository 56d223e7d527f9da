// The board controller: blocks per cell, word → blocks order, placement, pooling, guide layout, shuffle
// moves.
#include "board/TavloLetterLayout.h"

#include <gtest/gtest.h>

#include <set>

#include "BoardFixtures.h"
#include "board/TavloLetter.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TouchArea2D.h"
#include "uikit/ObjectPoolSimple.h"

namespace tavlo {
namespace {

using testing::Board;
using testing::Level;

// Counts blocks in the whole scene and not just under letterParent, so the pooling test can tell a
// reused block from one that was newly made.
int BlockCount() { return static_cast<int>(SceneObject::FindObjectsOfType<TavloLetter>(true).size()); }

// Four words of different lengths are laid out, then the dictionary is checked from both sides:
// entry w must spell word w, and the vertex of block k must name word w, letter k and point back
// at the same block.
TEST(TavloLetterLayout, WordLayoutDicHoldsEachWordsBlocksInLetterOrder) {
  Board b;
  b.board->currentLevel = Level({"PIANO", "FLUTE", "DRUM", "HARP"});
  b.board->GameInit();
  const auto& words = b.board->levelWords;
  ASSERT_EQ(b.board->wordLayoutDic.Count(), 4);
  // letterSize is static and set by the layout, so it is read after GameInit. Offsets are given
  // for a 130 unit block and scale with it: at letterSize 65, s is 0.5 and the shadow offset 6.6
  // becomes 3.3.
  const float size = TavloLetterLayout::letterSize, s = size / 130;
  for (int w = 0; w < 4; ++w) {
    const auto* blocks = b.board->wordLayoutDic.Find(w);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), words[static_cast<size_t>(w)].size());
    for (size_t k = 0; k < blocks->size(); ++k) {
      TavloLetter* block = (*blocks)[k];
      EXPECT_EQ(block->Letter(), std::string(1, words[static_cast<size_t>(w)][k]));
      EXPECT_EQ(block->myLetterVertex->belongIndex, w);
      EXPECT_EQ(block->myLetterVertex->wordIndex, static_cast<int>(k));
      EXPECT_EQ(block->myLetterVertex->myTavloLetter.get(), block);
      const int row = block->myLetterVertex->heightIndex, col = block->myLetterVertex->widthIndex;
      // Row 0 is the top row while y grows upwards, so the row is flipped. With 4 rows and size
      // 100, row 0, column 1 has its centre at (150, 350).
      Vector2 centre{col * size + size / 2, (TavloLetterLayout::curHeight - 1 - row) * size + size / 2};
      // The block's cell; it flies there from above during the entry animation.
      EXPECT_EQ(block->curPos, centre);
      // x can be compared already because the block starts straight above its cell; y is still the
      // raised starting height at this point.
      EXPECT_EQ(block->rectTransform()->anchoredPosition.x, centre.x);
      EXPECT_EQ(block->rectTransform()->sizeDelta, Vector2(size, size));
      EXPECT_EQ(block->letterBox2D->size, Vector2(size, size));
      EXPECT_FLOAT_EQ(block->curLetterOffset, 4 * s);
      EXPECT_FLOAT_EQ(block->shadowBG->rectTransform()->offsetMax().x, 6.6f * s);
      EXPECT_EQ(block->gameObject->parent(), b.board->letterParent);
    }
  }
  // Entries enter in reading order of each word's first block.
  int previous = -1;
  // Iterating the dictionary gives its insertion order, which need not be the word index order.
  // That order is what this loop checks.
  for (const auto& [w, blocks] : b.board->wordLayoutDic) {
    const LetterVertex* first = nullptr;
    for (TavloLetter* block : blocks)
      if (!first || block->myLetterVertex->CompareLetterVertexPos(*first)) first = block->myLetterVertex;
    // Row times 12 plus column sorts cells in reading order while a row has at most 12 columns:
    // row 1, column 3 gives 15 and comes after row 0, column 11 with 11.
    int reading = first->heightIndex * 12 + first->widthIndex;
    EXPECT_GT(reading, previous);
    previous = reading;
  }
}

TEST(TavloLetterLayout, BlocksArePooledAcrossLevels) {
  Board b;
  b.board->currentLevel = Level({"SUN", "RAIN", "SNOW", "WIND"});
  b.board->GameInit();
  b.h.Step();
  const int first = BlockCount();
  // One block per letter: 3 + 4 + 4 + 4 = 15. The second level needs 3 + 3 = 6, so nine blocks
  // have to leave letterParent.
  EXPECT_EQ(b.board->letterParent->childCount(), 15);
  b.board->currentLevel = Level({"CAT", "ACT"});
  b.board->GameInit();
  b.h.Step();
  EXPECT_EQ(BlockCount(), first) << "the smaller level reuses blocks instead of making new ones";
  EXPECT_EQ(b.board->letterParent->childCount(), 6);
  // The pool's own count must agree with the children on the board; a block returned without being
  // counted, or counted without being shown, would make the two differ.
  EXPECT_EQ(b.board->objectPool->usedCount(), 6);
}

// Siblings are drawn in child order, so the children themselves are walked here, not the
// dictionary. The strict comparison also rules out two blocks on one cell.
TEST(TavloLetterLayout, DrawingOrderFollowsReadingOrder) {
  Board b;
  b.board->currentLevel = Level({"APPLE", "PEAR", "PLUM", "FIG", "LIME"});
  b.board->GameInit();
  int previous = -1;
  for (const auto& child : b.board->letterParent->children()) {
    const LetterVertex* v = child->GetComponent<TavloLetter>()->myLetterVertex;
    int reading = v->heightIndex * 12 + v->widthIndex;
    EXPECT_GT(reading, previous);
    previous = reading;
  }
}

TEST(TavloLetterLayout, BoardIsCentredExceptOnTheFirstLevel) {
  for (int order : {1, 2}) {
    // A new board per pass keeps the two levels independent; the level order is the one input that
    // changes.
    Board b;
    b.board->currentLevel = Level({"SUN", "RAIN", "SNOW", "WIND"}, order);
    b.board->GameInit();
    Vector2 pos = b.board->letterParent->rectTransform()->anchoredPosition;
    Vector2 size = b.board->letterParent->rectTransform()->rect().size();
    // Half of the space left over goes on each side: a parent 1000 wide with 8 columns of 110
    // leaves 120, so the offset is 60. Level 1 stays at (0, 0).
    Vector2 centred{(size.x - TavloLetterLayout::letterSize * TavloLetterLayout::curWidth) * 0.5f,
                    (size.y - TavloLetterLayout::letterSize * TavloLetterLayout::curHeight) * 0.5f};
    EXPECT_EQ(pos, order == 1 ? Vector2(0, 0) : centred) << "level " << order;
    // The lines are placed in the same cell coordinates as the blocks, so their parent must move
    // by the same amount or they would be drawn beside the words.
    EXPECT_EQ(b.board->lineParent->rectTransform()->anchoredPosition, pos);
  }
}

TEST(TavloLetterLayout, FirstLevelUsesTheTutorialTableUntilTheTutorialWasShown) {
  Board b;
  // The missing key means that the tutorial was not shown yet. It has to be gone before GameInit,
  // which picks the layout.
  PlayerPrefs::DeleteKey("First_Play_Level_1");
  b.board->guideLayoutSource = [] {
    GuideLayoutTable t;
    // One list of row, column cells per word, in letter order. Word 1 runs from right to left, so
    // the A of ACT lands on column 2 and its T, letter index 2, on column 0.
    t.words = {{{0, 0}, {0, 1}, {0, 2}}, {{1, 2}, {1, 1}, {1, 0}}, {{2, 0}, {2, 1}, {2, 2}}};
    // The words fill three rows and three columns, yet the grid must take the table's 4 by 5 size
    // and not shrink to the words.
    t.rows = 4;
    t.columns = 5;
    t.letterSize = 184.8f;
    return std::optional<GuideLayoutTable>(t);
  };
  b.board->currentLevel = Level({"CAT", "ACT", "TAC"}, 1);
  b.board->GameInit();
  EXPECT_EQ(TavloLetterLayout::curHeight, 4);
  EXPECT_EQ(TavloLetterLayout::curWidth, 5);
  EXPECT_FLOAT_EQ(TavloLetterLayout::letterSize, 184.8f);
  const LetterGrid& g = *LetterGraph::letterMap;
  EXPECT_EQ(g[1][2].letter, "A");
  EXPECT_EQ(g[1][2].belongIndex, 1);
  EXPECT_EQ(g[1][0].letter, "T");
  EXPECT_EQ(g[1][0].wordIndex, 2);

  // The tutorial then shows word 0 above everything and locks the others.
  b.board->EnableGuideWord();
  for (const auto& [w, blocks] : b.board->wordLayoutDic)
    for (TavloLetter* block : blocks) {
      EXPECT_EQ(block->DisGestureState, w != 0);
      if (w == 0) {
        ASSERT_TRUE(block->GetComponent<Canvas>());
        EXPECT_TRUE(block->GetComponent<Canvas>()->overrideSorting);
        EXPECT_EQ(block->GetComponent<Canvas>()->sortingOrder, 12);
      }
    }
  EXPECT_EQ(b.board->GuideIndex, 1);

  // A table that does not fit the words is not used.
  LogCapture log;
  // CODE has four letters but the table's third word has three cells, so the table is refused with
  // a warning and the ordinary layout still places four blocks.
  b.board->currentLevel = Level({"DOG", "GOD", "CODE"}, 1);
  b.board->GameInit();
  EXPECT_TRUE(log.Contains("first-level layout not used", LogLevel::Warning));
  EXPECT_EQ(b.board->wordLayoutDic.Find(2)->size(), 4u);
}

TEST(TavloLetterLayout, ShuffleMovesEveryBlockToTheSameLetterOfTheNewGrid) {
  Board b;
  b.board->currentLevel = Level({"TIGER", "LION", "BEAR", "WOLF"});
  b.board->GameInit();
  // The block pointers are remembered so that the new grid can be shown to reuse these same
  // objects.
  std::set<TavloLetter*> before;
  for (const auto& [w, blocks] : b.board->wordLayoutDic) before.insert(blocks.begin(), blocks.end());
  // GenerateLayout builds the new grid first; CalculateLayoutPos then hands the existing blocks to
  // its cells. The map is read again afterwards, since it now describes the new layout.
  b.board->GenerateLayout(100, 200);
  b.board->CalculateLayoutPos(LetterGraph::letterMap);
  const LetterGrid& g = *LetterGraph::letterMap;
  int moved = 0;
  for (int r = 0; r < TavloLetterLayout::curHeight; ++r)
    for (int c = 0; c < TavloLetterLayout::curWidth; ++c) {
      if (!g[r][c].occupied()) continue;
      TavloLetter* block = g[r][c].myTavloLetter.get();
      ASSERT_TRUE(block);
      EXPECT_TRUE(before.count(block));
      EXPECT_EQ(block->Letter(), g[r][c].letter);
      // The link must hold in both directions. As a block has one vertex, it cannot pass this
      // check on two cells.
      EXPECT_EQ(block->myLetterVertex, &g[r][c]);
      EXPECT_EQ(block->curPos, TavloLetterLayout::CellCentre(r, c));
      ++moved;
    }
  // Together with the checks above, equal counts mean that no block was left without a cell.
  EXPECT_EQ(moved, static_cast<int>(before.size()));
}

}  // namespace
}  // namespace tavlo
