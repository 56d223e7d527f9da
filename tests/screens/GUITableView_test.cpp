// The table view: eight row cells show any number of rows as the list scrolls, and never a row past its data.
#include "screens/GUITableView.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "GameGlobals.h"
#include "VerticalList.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"

namespace tavlo::testing {
namespace {

constexpr float kRow = 452;

// The chapter screen's answers: 8 cells, 2 rows over the top, 452 units a row.
class Rows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  int total = 100;
  int setups = 0, reuses = 0;
  int numbersOfRowCount() override { return 8; }
  int numbersOfOverBoundRowCount() override { return 2; }
  int numbersOfTotalRowCount() override { return total; }
  float rowHeight() override { return kRow; }
  void onReuseCell(GUITableViewCell*, int) override { ++reuses; }
  void onSetupCell(GUITableViewCell*, int) override { ++setups; }
};

class TableView : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameGlobals(); }
  void TearDown() override { ResetGameGlobals(); }

  // A 1080 x 1920 scroll view whose content is the table's height, the cells over its viewport.
  GUITableView* Make(int total) {
    rows.total = total;
    scroll = MakeVerticalList({1080, 1920});
    scroll->inertia = false;
    RectTransform* c = scroll->content.get();
    SceneObject* items = SceneObject::Create("Items", scroll->viewport->gameObject);
    RectTransform* i = items->rectTransform();
    i->anchorMin = i->anchorMax = {0.5f, 1};
    i->pivot = {0.5f, 1};
    GUITableView* table = scroll->gameObject->AddComponent<GUITableView>();
    table->dataSource = &rows;
    table->tableViewDelegate = &rows;
    table->scrollingRect = scroll;
    table->contentRect = c;
    table->itemRect = i;
    layoutDone = table->afterCellLayout.Subscribe([this] { ++laidOut; });
    h.Step();
    return table;
  }
  // Every bound cell stands where its row is for the list at p, rows are bound once each and lie in the data.
  static void ExpectRowsInPlace(GUITableView& table, float p, int total) {
    std::set<int> bound;
    for (const auto& ref : table.cells) {
      GUITableViewCell* cell = ref.get();
      ASSERT_NE(cell, nullptr);
      const int index = cell->indexForCell();
      if (index < 0) continue;
      EXPECT_GE(index, 0);
      EXPECT_LT(index, total);
      EXPECT_TRUE(bound.insert(index).second) << "row " << index << " twice";
      EXPECT_NEAR(cell->cellRect->anchoredPosition.y, -kRow * index + (1 - p) * table.itemMoveRange, 0.5f)
          << "row " << index << " at " << p;
    }
  }
  // The rows any part of which lies in the 1920-unit viewport at p all have a cell.
  static void ExpectViewCovered(GUITableView& table, float p, int total) {
    std::set<int> bound;
    for (const auto& ref : table.cells) bound.insert(ref->indexForCell());
    const float top = (1 - p) * table.itemMoveRange;
    for (int row = 0; row < total; ++row) {
      const float y = -kRow * row + top;  // the row's top edge, from the viewport's top
      if (y > -1920 && y - kRow < 0) {
        EXPECT_TRUE(bound.count(row)) << "row " << row << " at " << p;
      }
    }
  }

  HeadlessEngine h;
  Rows rows;
  ScrollRect* scroll = nullptr;
  int laidOut = 0;
  Subscription layoutDone;
};

TEST_F(TableView, TheFirstFrameMakesEightCellsForTheFirstRows) {
  GUITableView* table = Make(100);
  ASSERT_EQ(table->cells.size(), 8u);
  EXPECT_EQ(laidOut, 1);
  EXPECT_EQ(rows.setups, 8);
  EXPECT_EQ(rows.reuses, 8) << "each binding reuses, then sets up";
  EXPECT_FLOAT_EQ(table->itemMoveRange, 100 * kRow - 1920);
  EXPECT_EQ(table->onScreenItemNumber, 5);
  EXPECT_FLOAT_EQ(table->contentRect->rect().height, 100 * kRow);
  ExpectRowsInPlace(*table, 1, 100);
}

TEST_F(TableView, ScrollingDownAndBackNeverLeavesTheData) {
  GUITableView* table = Make(100);
  for (int step = 0; step <= 200; ++step) {
    const float p = 1 - step / 200.f;
    table->onValueChanged({0, p});
    ASSERT_NO_FATAL_FAILURE(ExpectRowsInPlace(*table, p, 100));
    ASSERT_NO_FATAL_FAILURE(ExpectViewCovered(*table, p, 100));
  }
  for (int step = 200; step >= 0; --step) {
    const float p = 1 - step / 200.f;
    table->onValueChanged({0, p});
    ASSERT_NO_FATAL_FAILURE(ExpectRowsInPlace(*table, p, 100));
    ASSERT_NO_FATAL_FAILURE(ExpectViewCovered(*table, p, 100));
  }
  EXPECT_EQ(table->cells.size(), 8u) << "cells are cycled, never made per row";
  // Scrolled past either end (the view's elastic edge), no cell leaves the data.
  for (float p : {1.3f, -0.3f}) {
    table->onValueChanged({0, p});
    ExpectRowsInPlace(*table, p, 100);
  }
}

TEST_F(TableView, AJumpStraightToAFarRowShowsTheRowsThere) {
  GUITableView* table = Make(100);
  for (float p : {0.5f, 0.f, 0.93f, 1.f}) {
    table->onValueChanged({0, p});
    ExpectRowsInPlace(*table, p, 100);
    ExpectViewCovered(*table, p, 100);
  }
}

TEST_F(TableView, TheScrollViewDrivesIt) {
  GUITableView* table = Make(100);
  scroll->SetVerticalNormalizedPosition(0);
  h.Step();
  ExpectRowsInPlace(*table, 0, 100);
  ExpectViewCovered(*table, 0, 100);
}

TEST_F(TableView, FewerRowsThanCellsLeaveTheRestUnbound) {
  GUITableView* table = Make(3);
  ASSERT_EQ(table->cells.size(), 8u);
  EXPECT_EQ(rows.setups, 3);
  int active = 0;
  for (const auto& ref : table->cells) active += ref->gameObject->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 3);
  table->onValueChanged({0, 0});
  ExpectRowsInPlace(*table, 0, 3);
  EXPECT_EQ(rows.setups, 3);
}

}  // namespace
}  // namespace tavlo::testing
