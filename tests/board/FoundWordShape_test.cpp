// The found word's merged shape: which pieces each found block gets, their corrections, the rebuild
// after a shuffle and a restore, and the shadow hand-over during the bounce and the shuffle move.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "PlayFixtures.h"
#include "board/FoundWordPieces.h"
#include "platform/ui/Canvas.h"
#include "uikit/ObjectPoolSimple.h"

namespace tavlo {
namespace {

using testing::Play;

GuideLayoutTable Table(int rows, int columns, std::vector<std::vector<std::pair<int, int>>> words) {
  GuideLayoutTable t;
  t.words = std::move(words);
  t.rows = rows;
  t.columns = columns;
  return t;
}

SucceedObj* Connector(SceneObject* o) { return o->GetComponent<SucceedObj>(); }

// One found block's pieces: "c<ShadowType>" per connector, "f" per filler, "a<type>" per corner
// piece, then the decoration layer's order ("o6").
std::string Pieces(const TavloLetter* b) {
  std::ostringstream out;
  for (SceneObject* o : b->SuccedObjList) out << "c" << Connector(o)->ShadowType << " ";
  for (size_t i = 0; i < b->SuccedObjList2.size(); ++i) out << "f ";
  for (int t : b->anchorType) out << "a" << t << " ";
  out << "o" << b->myHeightLightCanvas->sortingOrder;
  return out.str();
}

// The whole used grid, one line per row: a found block's pieces in brackets, "-" for another block,
// "." for a free cell.
std::string Decoration(Play& p) {
  std::ostringstream out;
  for (int r = 0; r < TavloLetterLayout::curHeight; ++r) {
    for (int c = 0; c < TavloLetterLayout::curWidth; ++c) {
      TavloLetter* b = p.At(r, c);
      out << (!b ? "." : b->isRightWord ? "[" + Pieces(b) + "]" : "-") << " ";
    }
    out << "\n";
  }
  return out.str();
}

TEST(FoundWordShape, EachFoundBlockGetsThePiecesItsNeighboursCallFor) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    GuideLayoutTable table;
    std::string expected;  // after the first word is found
  };
  const Case cases[] = {
      {"a row: one bridge per pair, from the right block; no corners",
       {"CAT", "DOG"},
       Table(2, 3, {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {1, 2}}}),
       "[o6] [c3 o6] [c3 o6] \n- - - \n"},
      {"a column: bridges from the lower blocks, whose layer goes under",
       {"CAT", "DOG"},
       Table(3, 2, {{{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}}}),
       "[o6] - \n[c1 o0] - \n[c1 o0] - \n"},
      {"an L around another word's block: a corner piece in the inner corner",
       {"CAT", "DOG", "EMU"},
       Table(3, 3, {{{1, 2}, {2, 2}, {2, 1}}, {{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {2, 0}}}),
       "- - - \n- - [o6] \n- [o6] [c1 c3 a1 o0] \n"},
      {"an L around an empty cell: a corner piece too",
       {"CAT", "OX"},
       Table(2, 3, {{{0, 1}, {1, 1}, {1, 2}}, {{0, 0}, {1, 0}}}),
       "- [o6] . \n- [c1 a2 o0] [c3 o6] \n"},
      {"a 2 x 2 square of one word: a filler instead of a corner piece",
       {"BIRD", "OX"},
       Table(2, 3, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 2}, {1, 2}}}),
       "[o6] [c3 o6] - \n[c1 o0] [c1 c3 f o0] - \n"},
      {"lower corners: the bend opens downwards",
       {"CAT", "DOG", "EMU"},
       Table(3, 3, {{{1, 0}, {0, 0}, {0, 1}}, {{0, 2}, {1, 2}, {2, 2}}, {{1, 1}, {2, 1}, {2, 0}}}),
       "[a4 o6] [c3 o6] - \n[c1 o0] - - \n- - - \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play p(c.words, true, 12, c.table);
    p.SwipeWord(0);
    p.h.RunFor(1);
    ASSERT_TRUE(p.Block(0, 0)->isRightWord);
    EXPECT_EQ(Decoration(p), c.expected);
  }
}

// A bend at the grid's edge cannot lie outside it: corner type 1 and the filler need a row and a column
// up-left, types 3 and 4 a row below the last used one, types 2 and 4 a column right of the last.
TEST(FoundWordShape, NoCornerOrFillerReachesPastTheUsedGrid) {
  Play p({"CAT", "DOG"}, true, 12, Table(2, 3, {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {1, 2}}}));
  struct Case {
    int row, column;
    std::vector<int> positions;
  };
  // Neighbour lists a block at the edge could only have if the grid went on past it.
  const Case cases[] = {
      {0, 1, {1, 3}}, {1, 0, {1, 3}}, {0, 1, {1, 4}}, {1, 2, {1, 4}},
      {1, 1, {2, 3}}, {0, 0, {2, 3}}, {1, 1, {2, 4}}, {0, 2, {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "block (" << c.row << "," << c.column << ")");
    const TavloLetter* b = p.At(c.row, c.column);
    EXPECT_TRUE(b->GetAnchorType(c.positions).empty());
    EXPECT_EQ(b->GetSucceedObj2Type(c.positions), 0);
  }
  // Inside the grid the same lists do give corners: the cells past the corners are another word's.
  EXPECT_EQ(p.At(1, 1)->GetAnchorType({1, 3}), std::vector<int>{1});
  EXPECT_EQ(p.At(0, 1)->GetAnchorType({2, 4}), std::vector<int>{4});
}

TEST(FoundWordShape, CornersCorrectTheirOwnAndTheNeighboursBridgesAfterAMoment) {
  // Word 0 bends at (0,0) with its neighbours below and to the right: corner type 4.
  Play p({"CAT", "DOG", "EMU"}, true, 12,
         Table(3, 3, {{{1, 0}, {0, 0}, {0, 1}}, {{0, 2}, {1, 2}, {2, 2}}, {{1, 1}, {2, 1}, {2, 0}}}));
  p.SwipeWord(0);
  p.h.Step();
  p.h.Step();  // the bounce starts a frame after the word is found
  SucceedObj* right = Connector(p.At(0, 1)->SuccedObjList.at(0));
  SucceedObj* below = Connector(p.At(1, 0)->SuccedObjList.at(0));
  ASSERT_EQ(p.At(0, 0)->anchorType, std::vector<int>{4});
  p.h.RunFor(0.05);
  const float o = right->anoOffset;
  EXPECT_GT(o, 0);
  EXPECT_TRUE(right->IsSpecial);
  EXPECT_EQ(right->SucceedImage->spriteName, right->SpecialImageSprite[3]);
  EXPECT_TRUE(right->PatchShown());
  EXPECT_EQ(right->anotherSucRect->anchoredPosition, right->SucceedRect->anchoredPosition + Vector2(o, 0));
  EXPECT_FALSE(right->DownShadowImage->gameObject->activeSelf());
  EXPECT_TRUE(below->IsSpecial);
  EXPECT_EQ(below->SucceedImage->spriteName, below->SpecialImageSprite[1]);
  EXPECT_EQ(below->anotherSucRect->anchoredPosition, below->SucceedRect->anchoredPosition + Vector2(0, -o));
  // The bounce's end hands the plain bridges back and drops the patches.
  p.h.RunFor(1);
  EXPECT_EQ(right->SucceedImage->spriteName, right->SucceedImageSprite[0]);
  EXPECT_EQ(below->SucceedImage->spriteName, below->SucceedImageSprite[1]);
  EXPECT_FALSE(right->PatchShown());
  EXPECT_FALSE(below->PatchShown());
}

TEST(FoundWordShape, TheSuccessBounceHandsTheShadowsOverAndBack) {
  Play p({"CAT", "DOG", "EMU"}, true, 12,
         Table(3, 3, {{{1, 2}, {2, 2}, {2, 1}}, {{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {2, 0}}}));
  p.SwipeWord(0);
  p.h.Step();
  p.h.Step();
  TavloLetter* bend = p.At(2, 2);
  ASSERT_EQ(bend->SuccedObjList.size(), 2u);
  ASSERT_EQ(bend->anchorList.size(), 1u);
  Anchor* corner = bend->anchorList[0]->GetComponent<Anchor>();
  auto shadowsAlpha = [&] {
    std::vector<float> a{bend->shadowBG->color.a};
    for (SceneObject* o : bend->SuccedObjList) a.push_back(Connector(o)->DownShadowImage->color.a);
    a.push_back(corner->ShadowImage->color.a);
    return a;
  };
  EXPECT_EQ(shadowsAlpha(), std::vector<float>(4, 0.f));
  p.h.RunFor(1);
  EXPECT_EQ(shadowsAlpha(), std::vector<float>(4, 1.f));
}

TEST(FoundWordShape, RebuildingABlockWhoseWordIsNotFoundOnlyGivesItsPiecesBack) {
  Play p({"BIRD", "OX"}, true, 12, Table(2, 3, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 2}, {1, 2}}}));
  p.SwipeWord(0);
  p.h.RunFor(1);
  TavloLetter* b = p.At(1, 1);
  ASSERT_EQ(Pieces(b), "c1 c3 f o0");
  const int idle = p.s.board->SucceedObjectPool->idleCount();
  b->isRightWord = false;
  b->ResetRect(true);
  EXPECT_EQ(Pieces(b), "o6");
  EXPECT_EQ(p.s.board->SucceedObjectPool->idleCount(), idle + 2);
  EXPECT_EQ(p.s.board->SucceedObject2Pool->idleCount(), 1);
  // Reused from the pool, a piece starts from its reset values.
  b->isRightWord = true;
  b->ResetRect(false);
  EXPECT_EQ(Pieces(b), "c1 c3 f o0");
  for (SceneObject* o : b->SuccedObjList) EXPECT_FALSE(Connector(o)->IsSpecial);
}

// What a fresh find builds on the grid the board shows now, block by block.
std::string FreshBuild(Play& p) {
  for (const auto& [w, blocks] : p.s.board->wordLayoutDic)
    for (TavloLetter* b : blocks) b->ResetRect(false);
  p.h.RunFor(0.1);
  return Decoration(p);
}

TEST(FoundWordShape, AShuffleAndARestoreRebuildWhatAFreshFindBuilds) {
  Play p({"CAT", "DOG", "BIRD", "FISH"}, false);
  p.SwipeWord(2);
  p.h.RunFor(1);
  p.SwipeWord(3);
  p.h.RunFor(1);
  p.s.board->Shuffle();
  p.h.RunFor(1.5);
  const std::string shuffled = Decoration(p);
  // The found words' blocks are joined: at least one bridge each.
  EXPECT_NE(shuffled.find("c"), std::string::npos) << shuffled;
  // After the move the bridges settle: shadows in, plain bridge images, no patches.
  for (const auto& [w, blocks] : p.s.board->wordLayoutDic)
    for (TavloLetter* b : blocks)
      for (SceneObject* o : b->SuccedObjList) {
        SucceedObj* c = Connector(o);
        EXPECT_EQ(c->DownShadowImage->color.a, 1.f);
        EXPECT_EQ(c->SucceedImage->spriteName, c->SucceedImageSprite[static_cast<size_t>(c->sucType)]);
        EXPECT_FALSE(c->PatchShown());
      }
  EXPECT_EQ(shuffled, FreshBuild(p));

  p.s.board->SaveLayout();
  const std::string before = Decoration(p);
  p.s.board->GameInit();
  p.h.RunFor(3.5);
  EXPECT_EQ(Decoration(p), before);
  EXPECT_EQ(before, FreshBuild(p));
}

TEST(FoundWordShape, AShuffleMoveClearsTheOldPiecesAndFadesTheNewOnesIn) {
  Play p({"CAT", "DOG", "BIRD", "FISH"}, false);
  p.SwipeWord(2);
  p.h.RunFor(1);
  const int idle = p.s.board->SucceedObjectPool->idleCount();
  const int used = p.s.board->SucceedObjectPool->usedCount();
  ASSERT_GT(used, 0);
  p.s.board->Shuffle();
  // While the blocks move, the moved blocks carry no pieces.
  p.h.RunFor(0.1);
  for (TavloLetter* b : *p.s.board->wordLayoutDic.Find(2)) EXPECT_TRUE(b->SuccedObjList.empty());
  p.h.RunFor(0.45);
  // Right after the move the new bridges fade in.
  bool fading = false;
  for (TavloLetter* b : *p.s.board->wordLayoutDic.Find(2))
    for (SceneObject* o : b->SuccedObjList) fading |= Connector(o)->SucceedImage->color.a < 1.f;
  EXPECT_TRUE(fading);
  p.h.RunFor(1.5);
  // The pieces went back to the pool and came out again: a new one is made only when the new shape
  // needs more bridges than the pool holds.
  const int usedNow = p.s.board->SucceedObjectPool->usedCount();
  EXPECT_EQ(p.s.board->SucceedObjectPool->idleCount() + usedNow, std::max(idle + used, usedNow));
}

}  // namespace
}  // namespace tavlo
