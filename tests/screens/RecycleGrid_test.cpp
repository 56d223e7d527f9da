// The recycling grid: its layout arithmetic, and that a few holders show any number of items as it scrolls.
#include "screens/RecycleGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "GameGlobals.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

namespace tavlo::testing {
namespace {

class CellHolder : public ViewHolder {
 public:
  int recycled = 0;
  void Recycle() override { ++recycled; }
};

// A grid of `items` cells 200 high on the reference viewport; it remembers what each holder shows.
class NumberGrid : public RecycleGrid<CellHolder> {
 public:
  int items = 0;
  int created = 0, binds = 0, layoutChanges = 0;
  std::map<const CellHolder*, int> shown;

  std::unique_ptr<CellHolder> CreateHolder(RectTransform* parent, int i) override {
    ++created;
    auto holder = std::make_unique<CellHolder>();
    holder->transform = SceneObject::Create("Cell" + std::to_string(i), parent->gameObject)->rectTransform();
    return holder;
  }
  void OnBind(CellHolder* holder, int position) override {
    ++binds;
    shown[holder] = position;
  }
  int Count() override { return items; }
  void LayoutChange() override { ++layoutChanges; }

  int Recycled() const {
    int n = 0;
    for (const auto& [holder, item] : shown) n += holder->recycled;
    return n;
  }
  // Each holder in use shows one item, the one its virtual view stands for, at that view's place.
  void ExpectConsistent() const {
    std::map<int, int> owners;
    for (const VirtualView* view : previousVisual) {
      ASSERT_NE(view->holder, nullptr);
      const int item = view->holder->position;
      EXPECT_EQ(&virtualViews[static_cast<size_t>(item)], view);
      EXPECT_EQ(shown.at(static_cast<const CellHolder*>(view->holder)), item);
      EXPECT_TRUE(view->holder->transform->gameObject->activeSelf());
      EXPECT_EQ(view->holder->transform->localPosition().y, view->position.y);
      EXPECT_EQ(++owners[item], 1) << "item " << item << " shown twice";
    }
  }
};

class Grid : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameGlobals(); }
  void TearDown() override { ResetGameGlobals(); }
  NumberGrid* Make(int items, int columns = 2) {
    NumberGrid* grid = SceneObject::Create("Grid")->AddComponent<NumberGrid>();
    grid->items = items;
    grid->columes = columns;
    grid->cellSize2 = {0, 200};
    grid->space = {20, 10};
    grid->padding = {30, 40, 30, 50};
    grid->Setup();
    return grid;
  }
  HeadlessEngine h;
};

TEST_F(Grid, NoItemsMakeNoHoldersAndNothingToScroll) {
  NumberGrid* grid = Make(0);
  EXPECT_EQ(grid->created, 0);
  EXPECT_EQ(grid->totalRows, 0);
  EXPECT_EQ(grid->scrollContentHeight, 0);
  grid->Scroll(0);
  EXPECT_EQ(grid->binds, 0);
}

TEST_F(Grid, FiveItemsInTwoColumnsMakeThreeRows) {
  NumberGrid* grid = Make(5);
  EXPECT_EQ(grid->totalRows, 3);
  EXPECT_EQ(grid->created, 5);
  EXPECT_FLOAT_EQ(grid->cellSize2.x, (1080 - 30 - 30 - 20) / 2.f);
  EXPECT_FLOAT_EQ(grid->totalHeight, 50 + 40 + 3 * 200 + 2 * 10);
  EXPECT_EQ(grid->scrollContentHeight, 0) << "three rows fit the viewport";
  // Item 3 is the second column of the second row; item 4 starts the third row.
  const Vector3 p3 = grid->virtualViews[3].position, p4 = grid->virtualViews[4].position;
  EXPECT_FLOAT_EQ(p3.x, -540 + 30 + 500 + 20 + 250);
  EXPECT_FLOAT_EQ(p3.y, 960 - (100 + 40 + 210));
  EXPECT_FLOAT_EQ(p4.x, -540 + 30 + 250);
  EXPECT_FLOAT_EQ(p4.y, 960 - (100 + 40 + 420));
  grid->ExpectConsistent();
}

TEST_F(Grid, ScrollingWithinTheFirstVisibleRowRecyclesNothing) {
  NumberGrid* grid = Make(100);
  ASSERT_GT(grid->scrollContentHeight, 0);
  const int binds = grid->binds;
  // Less than the first row's height (padding and one cell) of travel, back and forth.
  const float row = grid->firstRowHeight / grid->scrollContentHeight;
  for (float p : {1 - row * 0.2f, 1 - row * 0.9f, 1 - row * 0.5f, 1.f}) {
    grid->Scroll(p);
    EXPECT_EQ(grid->FirstVisibleRow(grid->translateY), 0) << p;
  }
  EXPECT_EQ(grid->Recycled(), 0);
  EXPECT_EQ(grid->binds, binds);
  EXPECT_TRUE(grid->avaiable.empty());
}

TEST_F(Grid, AFewHoldersShowAHundredItemsAllTheWayDownAndBack) {
  NumberGrid* grid = Make(100);
  const int holders = grid->created;
  EXPECT_EQ(holders, grid->visualRowCount * grid->columes) << "never one object per item";
  for (int step = 0; step <= 40; ++step) {
    grid->Scroll(1 - step / 40.f);
    ASSERT_NO_FATAL_FAILURE(grid->ExpectConsistent()) << step;
  }
  EXPECT_GT(grid->Recycled(), 0);
  // At the bottom the last item has its cell; the first ones have given theirs up.
  EXPECT_TRUE(grid->Owns(&grid->virtualViews[99]));
  EXPECT_FALSE(grid->Owns(&grid->virtualViews[0]));
  for (int step = 40; step >= 0; --step) grid->Scroll(1 - step / 40.f);
  ASSERT_NO_FATAL_FAILURE(grid->ExpectConsistent());
  EXPECT_TRUE(grid->Owns(&grid->virtualViews[0]));
  EXPECT_EQ(grid->created, holders);
  EXPECT_FLOAT_EQ(grid->GetLastNormalizePos(), 1);
}

TEST_F(Grid, ADataSetChangeDropsTheItemsThatWentAndKeepsTheRest) {
  NumberGrid* grid = Make(100);
  grid->Scroll(0.5f);
  grid->items = 3;
  grid->NortifyDataSetChange();
  EXPECT_EQ(grid->virtualViews.size(), 3u);
  EXPECT_EQ(grid->scrollContentHeight, 0);
  EXPECT_EQ(grid->translateY, 0) << "the scroll is clamped to what is left";
  for (const VirtualView* view : grid->previousVisual) EXPECT_LT(view->holder->position, 3);
  ASSERT_NO_FATAL_FAILURE(grid->ExpectConsistent());
  grid->items = 8;
  grid->NortifyDataSetChange();
  EXPECT_EQ(grid->virtualViews.size(), 8u);
  EXPECT_EQ(grid->created, grid->visualRowCount * grid->columes);
}

}  // namespace
}  // namespace tavlo::testing
