// A table view that cycles a fixed number of row cells through its data source as the list scrolls.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace tavlo {

class GUITableViewCell;

class UITableViewDataSource {
 public:
  virtual ~UITableViewDataSource() = default;
  // Row objects to make.
  virtual int numbersOfRowCount() = 0;
  // Rows a cell may travel above the top before it goes to the bottom.
  virtual int numbersOfOverBoundRowCount() = 0;
  // Rows of data.
  virtual int numbersOfTotalRowCount() = 0;
};

class UITableViewDelegate {
 public:
  virtual ~UITableViewDelegate() = default;
  virtual float rowHeight() = 0;
  virtual void onReuseCell(GUITableViewCell* cell, int index) = 0;
  virtual void onSetupCell(GUITableViewCell* cell, int index) = 0;
};

class GUITableView : public Behaviour {
 public:
  // Raised once, after the first frame's cells are made and bound.
  Event<> afterCellLayout;
  UITableViewDataSource* dataSource = nullptr;
  UITableViewDelegate* tableViewDelegate = nullptr;
  // The template each row cell is made from.
  std::string cellPrefab;
  WeakRef<ScrollRect> scrollingRect;
  WeakRef<RectTransform> contentRect;
  // Holds the cells; it stays over the viewport while the content scrolls.
  WeakRef<RectTransform> itemRect;
  std::vector<WeakRef<GUITableViewCell>> cells;
  std::vector<Vector2> cellsPoint;
  float itemMoveRange = 0;
  int onScreenItemNumber = 0;

  void Start() override;
  void OnDestroy() override;
  void createAllCell();
  void onValueChanged(Vector2 position);

 private:
  void Layout();
  Subscription scrolling_;
  bool laidOut_ = false;
};

class GUITableViewCell : public Behaviour {
 public:
  WeakRef<GUITableView> tableView;
  // The row component on the same element.
  WeakRef<Component> cell;
  WeakRef<RectTransform> cellRect;
  // Whole cycles the cell has been moved; negative when moved down.
  int loops = 0;

  int indexForCell() const { return indexForCell_; }
  // A different row rebinds the cell: reuse, then set-up, on the table view's delegate.
  void SetIndexForCell(int value);

 private:
  int indexForCell_ = -1;
};

}  // namespace tavlo
