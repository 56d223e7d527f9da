// The chapter list on the recycling grid: a few chapter row objects bound to the catalogue as the
// scroll view moves, through the chapter screen's table-view delegate.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/ui/ScrollRect.h"
#include "screens/ChapterSelectView.h"
#include "screens/GUITableView.h"
#include "screens/RecycleGrid.h"
#include "uikit/ElementRef.h"

namespace tavlo {

class ChapterGrid;

// One row object of the grid. The delegate speaks of rows through a table-view cell handle, so the
// row carries one whose `cell` is the row.
class ChapterItemHolder : public ViewHolder {
 public:
  WeakRef<ChapterSelectViewCell> itemCell;
  ChapterGrid* grid = nullptr;
  WeakRef<GUITableViewCell> handle;
  // The row goes back to how it stood before any chapter, and leaves the delegate's bound rows.
  void Recycle() override;
};

class ChapterGrid : public RecycleGrid<ChapterItemHolder> {
 public:
  ChapterGrid();

  // The row template.
  std::string cellPrefab = "UI/ChapterRow";
  ElementRef<RectTransform> viewRoot;
  ElementRef<ScrollRect> scrollRect;
  ElementRef<RectTransform> contentRtf;
  UITableViewDelegate* tableViewDelegate = nullptr;
  // Set once Attatch has hooked the grid to its scroll view.
  bool work = false;

  // Takes the viewport's size and the delegate's row height, sizes the content and follows the
  // scroll view. Called before Setup.
  void Attatch();
  void ApplyToContent();
  bool IsVisiable();

  std::unique_ptr<ChapterItemHolder> CreateHolder(RectTransform* parent, int i) override;
  void OnBind(ChapterItemHolder* holder, int position) override;
  int Count() override;
  void LayoutChange() override { ApplyToContent(); }

  void OnDestroy() override { scrolling_ = {}; }

 private:
  void ResolveAll();
  Subscription scrolling_;
};

void RegisterChapterGridLayoutComponents();

}  // namespace tavlo
