// The table view's layout, its cells' first binding, and the cycling of cells as the list scrolls.
#include "screens/GUITableView.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"

namespace tavlo {

// Shows a long list with a fixed set of row cells. Start measures the table, makes and binds the
// cells and then listens to the scroll; each scroll event places the bound cells from their
// starting points, shifts those that left the band by whole cycles and hands them their new row
// here, where only a changed row reaches the delegate. Data source and delegate must be set before
// Start, since without them laidOut_ stays false and the other steps return early.
void GUITableViewCell::SetIndexForCell(int value) {
  if (value == indexForCell_) return;
  indexForCell_ = value;
  GUITableView* table = tableView.get();
  if (!table || !table->tableViewDelegate) return;
  table->tableViewDelegate->onReuseCell(this, value);
  table->tableViewDelegate->onSetupCell(this, value);
}

void GUITableView::Start() {
  Layout();
  createAllCell();
  if (ScrollRect* scroll = scrollingRect.get())
    scrolling_ = scroll->onValueChanged.Subscribe([this](Vector2 p) { onValueChanged(p); });
}

// The scroll handler captures a raw this, so it must not outlive the table.
void GUITableView::OnDestroy() { scrolling_ = {}; }

void GUITableView::Layout() {
  if (!dataSource || !tableViewDelegate) {
    Debug::LogWarning("[GUITableView] no data source or delegate: the table stays empty");
    return;
  }
  const float h = tableViewDelegate->rowHeight();
  // Written as a negation so that NaN is refused too; the height is a divisor below.
  if (!(h > 0)) {
    Debug::LogWarning("[GUITableView] row height " + std::to_string(h) + ": the table stays empty");
    return;
  }
  ScrollRect* scroll = scrollingRect.get();
  RectTransform* view =
      scroll ? (scroll->viewport ? scroll->viewport.get() : scroll->rectTransform()) : nullptr;
  const Vector2 viewSize = view ? Vector2{view->rect().width, view->rect().height} : Vector2{0, 0};
  const float contentHeight = h * static_cast<float>(dataSource->numbersOfTotalRowCount());
  if (RectTransform* content = contentRect.get()) content->SetSizeWithCurrentAnchors(1, contentHeight);
  if (RectTransform* items = itemRect.get()) {
    items->SetSizeWithCurrentAnchors(0, viewSize.x);
    items->SetSizeWithCurrentAnchors(1, viewSize.y);
  }
  // How far the content can scroll: 20 rows of 100 in a view of 650 give 1350, with 7 rows on
  // screen.
  itemMoveRange = contentHeight - viewSize.y;
  onScreenItemNumber = static_cast<int>(std::ceil(viewSize.y / h));
  laidOut_ = true;
}

void GUITableView::createAllCell() {
  if (!laidOut_) return;
  RectTransform* items = itemRect.get();
  if (!items) items = rectTransform();
  const float h = tableViewDelegate->rowHeight();
  const float width = contentRect ? contentRect->rect().width : items->rect().width;
  const int n = dataSource->numbersOfRowCount();
  const int total = dataSource->numbersOfTotalRowCount();
  for (int i = 0; i < n; ++i) {
    SceneObject* object = Resources::HasTemplate(cellPrefab) ? Instantiate(cellPrefab, items->gameObject)
                                                             : SceneObject::Create("Cell", items->gameObject);
    RectTransform* rt = object->rectTransform();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, -h * static_cast<float>(i)};
    rt->sizeDelta = {width, h};
    auto* cell = object->AddComponent<GUITableViewCell>();
    // Needed before the first SetIndexForCell, which finds the delegate through it.
    cell->tableView = this;
    cell->cellRect = rt;
    cells.push_back(cell);
    // The cell's place with the list at its top. Scrolling adds its offset to this, so cells and
    // cellsPoint must match index for index.
    cellsPoint.push_back(rt->anchoredPosition);
    // Rows beyond the data keep their cell unbound and out of sight.
    if (i < total)
      cell->SetIndexForCell(i);
    else
      object->SetActive(false);
  }
  if (afterCellLayout.HasListeners()) afterCellLayout();
  afterCellLayout.Clear();
}

void GUITableView::onValueChanged(Vector2 position) {
  if (!laidOut_) return;
  const int n = dataSource->numbersOfRowCount();
  const int total = dataSource->numbersOfTotalRowCount();
  const float h = tableViewDelegate->rowHeight();
  const float p = position.y;
  const float over = h * static_cast<float>(dataSource->numbersOfOverBoundRowCount());
  const float cycle = h * static_cast<float>(n);
  for (size_t k = 0; k < cells.size(); ++k) {
    GUITableViewCell* cell = cells[k].get();
    // Cells beyond the data were never bound and stay hidden.
    if (!cell || cell->indexForCell() < 0) continue;
    RectTransform* rt = cell->cellRect ? cell->cellRect.get() : cell->rectTransform();
    // The scroll position is 1 at the top and 0 at the bottom, so with a range of 1350 the offset
    // grows from 0 to 1350.
    Vector2 at =
        cellsPoint[k] + Vector2{0, (1 - p) * itemMoveRange + cycle * static_cast<float>(cell->loops)};
    // A jump (the list set straight to a far row) can carry a cell several cycles at once: it keeps
    // moving until it is back within the band or at the end of the data.
    int index = cell->indexForCell();
    // With 10 cells of height 100, 2 rows over bound and 30 rows of data, the cell of row 0 at y
    // 250 goes to -750 and takes row 10.
    while (at.y > over && index + n < total) {
      at.y -= cycle;
      cell->loops -= 1;
      index += n;
    }
    // The way back for scrolling up; the index check keeps a cell from a row below 0.
    while (at.y < -h * static_cast<float>(onScreenItemNumber + 1) && index - n >= 0) {
      at.y += cycle;
      cell->loops += 1;
      index -= n;
    }
    rt->anchoredPosition = at;
    // Does nothing while the row is unchanged, so ordinary scrolling only moves cells.
    cell->SetIndexForCell(index);
  }
}

}  // namespace tavlo
