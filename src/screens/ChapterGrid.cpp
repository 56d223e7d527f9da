// The chapter grid's holders made from the row template, their binding through the delegate, and
// the grid following its scroll view.
#include "screens/ChapterGrid.h"

#include "content/ChapterData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Resources.h"
#include "uikit/LayoutComponents.h"

namespace tavlo {

// Builds the rows of the chapter list from a template and ties them to a scroll view and a
// delegate. Attatch comes first: it takes the visible size from the viewport, asks the delegate
// for the row height and starts listening to scrolling. CreateHolder makes a row with its cell and
// handle, and OnBind clears that row before the delegate fills it for a new position. A row
// without a delegate or handle is merely reset.
void ChapterItemHolder::Recycle() {
  ChapterSelectViewCell* row = itemCell.get();
  if (!row) return;
  if (grid && grid->tableViewDelegate && handle)
    grid->tableViewDelegate->onReuseCell(handle.get(), position);
  else
    row->Reset();
}

ChapterGrid::ChapterGrid() {
  // One row across, each as high as a chapter row.
  columes = 1;
  cellSize2 = {ChapterSelectView::kRowWidth, ChapterSelectView::kRowHeight};
}

void ChapterGrid::ResolveAll() {
  viewRoot.Resolve(*this, "ChapterGrid's \"viewRoot\"");
  scrollRect.Resolve(*this, "ChapterGrid's \"scrollRect\"");
  contentRtf.Resolve(*this, "ChapterGrid's \"contentRtf\"");
}

// The delegate should be set before this call, because its row height is read here. Without a
// scroll view the method leaves early, so nothing is subscribed and work is not set.
void ChapterGrid::Attatch() {
  ResolveAll();
  ScrollRect* scroll = scrollRect.get();
  if (!scroll) {
    Debug::LogWarning("[ChapterGrid] no scroll view: the list stays where it is");
    return;
  }
  // A content element named in the layout wins; otherwise the scroll view's own content is used.
  if (!contentRtf.get() && scroll->content) contentRtf = scroll->content.get();
  // The viewport the player sees: on a screen shorter than the reference canvas a fixed 1920 would
  // leave the last rows out of reach.
  RectTransform* view = scroll->viewport ? scroll->viewport.get() : scroll->rectTransform();
  const Rect r = view->rect();
  // A viewport without an area yet leaves the grid's previous width and height in place.
  if (r.width > 0 && r.height > 0) {
    width = r.width;
    height = r.height;
  }
  if (RectTransform* rt = rectTransform()) {
    // Row positions are measured from the grid's centre, so anchors and pivot must be centred here
    // just as they are on the rows.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {width, height};
  }
  if (tableViewDelegate) {
    const float h = tableViewDelegate->rowHeight();
    // A height of zero or less would leave the rows no room, so the constructor's height stays.
    if (h > 0)
      cellSize2.y = h;
    else
      Debug::LogWarning("[ChapterGrid] row height " + std::to_string(h) + ": rows stay " +
                        std::to_string(cellSize2.y) + " high");
  }
  ApplyToContent();
  // Only the vertical part of the scroll value is passed on, as the grid has a single column.
  scrolling_ = scroll->onValueChanged.Subscribe([this](Vector2 p) { Scroll(p.y); });
  work = true;
}

void ChapterGrid::ApplyToContent() {
  RectTransform* content = contentRtf.get();
  if (!content && scrollRect && scrollRect->content) content = scrollRect->content.get();
  if (content) content->SetSizeWithCurrentAnchors(1, totalHeight);
}

bool ChapterGrid::IsVisiable() {
  RectTransform* root = viewRoot.Resolve(*this, "ChapterGrid's \"viewRoot\"");
  // Looks at the object's own active flag, so a hidden parent does not make the grid count as
  // hidden.
  return root ? root->gameObject->activeSelf() : gameObject->activeSelf();
}

// The caller owns the holder, while the row object belongs to the scene under the given parent, or
// under the grid if there is none. The index serves only to name a row made without the template.
std::unique_ptr<ChapterItemHolder> ChapterGrid::CreateHolder(RectTransform* parent, int i) {
  SceneObject* under = parent ? parent->gameObject : gameObject;
  SceneObject* object = Resources::HasTemplate(cellPrefab)
                            ? Instantiate(cellPrefab, under)
                            : SceneObject::Create("Row" + std::to_string(i), under);
  RectTransform* rt = object->rectTransform();
  // Virtual positions are cell centres about the grid's own centre.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  auto holder = std::make_unique<ChapterItemHolder>();
  holder->transform = rt;
  holder->grid = this;
  // The template may already carry the cell component, so one is added only when missing. The
  // handle is added every time and links the delegate's calls to this cell and its rect.
  ChapterSelectViewCell* row = object->GetComponent<ChapterSelectViewCell>();
  if (!row) row = object->AddComponent<ChapterSelectViewCell>();
  holder->itemCell = row;
  GUITableViewCell* handle = object->AddComponent<GUITableViewCell>();
  handle->cell = row;
  handle->cellRect = rt;
  holder->handle = handle;
  return holder;
}

void ChapterGrid::OnBind(ChapterItemHolder* holder, int position) {
  if (!holder) return;
  // The old content is released before the new set-up; in the other order the reuse step would act
  // on the freshly filled row.
  holder->Recycle();
  if (tableViewDelegate && holder->handle) tableViewDelegate->onSetupCell(holder->handle.get(), position);
}

// Zero until the chapter data exists, which gives an empty list.
int ChapterGrid::Count() {
  return ChapterData::Instance ? static_cast<int>(ChapterData::Instance->allChapters.size()) : 0;
}

void RegisterChapterGridLayoutComponents() {
  LayoutComponents::Register(
      "ChapterGrid", [](SceneObject* element, const nlohmann::ordered_json& fields, LayoutContext& c) {
        auto* grid = element->AddComponent<ChapterGrid>();
        grid->cellPrefab = c.String(fields, "cellPrefab", grid->cellPrefab);
        grid->viewRoot = ElementRef<RectTransform>::Read(fields, "viewRoot", c);
        grid->scrollRect = ElementRef<ScrollRect>::Read(fields, "scrollRect", c);
        grid->contentRtf = ElementRef<RectTransform>::Read(fields, "contentRtf", c);
      });
}

}  // namespace tavlo
