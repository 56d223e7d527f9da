// A virtualised grid: one virtual view per item, and a few cell holders handed out from a stack to
// the items near the visible band as the list scrolls.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"

namespace tavlo {

// One cell object of a grid: its rectangle and the data index it shows.
class ViewHolder {
 public:
  virtual ~ViewHolder() = default;
  WeakRef<RectTransform> transform;
  int position = -1;
  // Called when the holder leaves its item; a holder that shows something resets it here.
  virtual void Recycle() {}
};

// Where item i sits in grid coordinates, and the holder last attached to it. Only the views in the
// grid's previousVisual own their holder; a stale reference may stay behind in the others.
struct VirtualView {
  Vector3 position;
  ViewHolder* holder = nullptr;
  void Attach(ViewHolder* h) {
    holder = h;
    if (h && h->transform) h->transform->SetLocalPosition(position);
  }
};

struct GridPadding {
  float left = 0, top = 0, right = 0, bottom = 0;
};

template <class T>
class RecycleGrid : public Behaviour {
 public:
  static constexpr int no_pos = -1;

  Vector2 space{0, 0};
  GridPadding padding;
  int columes = 2;
  Vector2 cellSize2{100, 100};  // the height is given; the width follows from the columns
  float totalHeight = 0;
  float scrollContentHeight = 0;
  Vector2 halfCellSize;
  Vector3 itemLayoutOffset;
  int totalRows = 0;
  // The viewport, at the reference canvas.
  float width = 1080, height = 1920;
  int visualRowCount = 0;
  float translateY = 0;
  std::vector<T*> used;
  std::vector<T*> avaiable;  // a stack: the back is the top
  std::deque<VirtualView> virtualViews;
  std::vector<VirtualView*> previousVisual;
  std::vector<VirtualView*> cacheOutVisual;
  float firstRowHeight = 0;
  float otherRowHeight = 0;
  float normalizedPos = 1;
  Vector3 cacheGridPos{0, 0, 0};
  int lastRecycleRowCount = 0;

  virtual std::unique_ptr<T> CreateHolder(RectTransform* parent, int i) = 0;
  virtual void OnBind(T* holder, int position) = 0;
  virtual int Count() = 0;
  virtual void LayoutChange() = 0;

  // Lays the items out and gives holders to the first screenful (and a few rows more).
  void Setup() {
    SetupLayoutInfo();
    virtualViews.clear();
    previousVisual.clear();
    const int count = Count();
    for (int i = 0; i < count; ++i) virtualViews.push_back({ItemPosition(i), nullptr});
    const int first = std::min(count, visualRowCount * columes);
    for (int i = 0; i < first; ++i) {
      T* holder = Own(CreateHolder(rectTransform(), i));
      if (!holder) continue;
      used.push_back(holder);
      Attach(virtualViews[static_cast<size_t>(i)], holder, i);
      if (holder->transform) holder->transform->sizeDelta = cellSize2;
      OnBind(holder, i);
    }
    lastRecycleRowCount = FirstVisibleRow(translateY);
    LayoutChange();
  }

  // `normalizedPos`: 1 shows the top of the list, 0 its bottom.
  void Scroll(float position) {
    normalizedPos = position;
    const float t = (1 - position) * scrollContentHeight;
    if (RectTransform* rt = rectTransform()) rt->SetLocalPosition({0, t, 0});
    if (t == translateY) return;
    translateY = t;
    const int row = FirstVisibleRow(translateY);
    if (row == lastRecycleRowCount) return;
    lastRecycleRowCount = row;
    RecycleOutside();
    BindBand(row, 2 * visualRowCount);
  }

  float GetLastNormalizePos() const { return normalizedPos; }

  // The item count changed: lay out again, keep the scroll where it can stay, rebind what shows.
  void NortifyDataSetChange() {
    if (!gameObject || !gameObject->activeInHierarchy() || !enabled()) return;
    SetupLayoutInfo();
    translateY = std::min(translateY, scrollContentHeight);
    const int count = Count();
    while (static_cast<int>(virtualViews.size()) > count) {
      VirtualView* last = &virtualViews.back();
      auto owned = std::find(previousVisual.begin(), previousVisual.end(), last);
      if (owned != previousVisual.end()) {
        RecycleHolder(static_cast<T*>(last->holder));
        previousVisual.erase(owned);
      }
      virtualViews.pop_back();
    }
    for (int i = 0; i < static_cast<int>(virtualViews.size()); ++i)
      virtualViews[static_cast<size_t>(i)].position = ItemPosition(i);
    for (int i = static_cast<int>(virtualViews.size()); i < count; ++i)
      virtualViews.push_back({ItemPosition(i), nullptr});
    if (RectTransform* rt = rectTransform()) rt->SetLocalPosition({0, translateY, 0});
    const int row = FirstVisibleRow(translateY);
    lastRecycleRowCount = row;
    RecycleOutside();
    const int start = row * columes;
    const int end = std::min(start + 2 * visualRowCount, count);
    for (int i = start; i < end; ++i) {
      VirtualView& view = virtualViews[static_cast<size_t>(i)];
      if (!Owns(&view)) continue;
      view.Attach(view.holder);
      view.holder->position = i;
      OnBind(static_cast<T*>(view.holder), i);
    }
    LayoutChange();
  }

  // The first row in view at translation t.
  int FirstVisibleRow(float t) const {
    const int past = t > firstRowHeight ? 1 : 0;
    return past + std::max(0, static_cast<int>((t - firstRowHeight) / otherRowHeight));
  }

  bool Owns(const VirtualView* view) const {
    return std::find(previousVisual.begin(), previousVisual.end(), view) != previousVisual.end();
  }

 protected:
  void SetupLayoutInfo() {
    const int count = Count();
    firstRowHeight = padding.top + cellSize2.y;
    otherRowHeight = cellSize2.y + space.y;
    cellSize2.x = (width - padding.left - padding.right - space.x * static_cast<float>(columes - 1)) /
                  static_cast<float>(columes);
    halfCellSize = cellSize2 * 0.5f;
    totalRows = columes > 0 ? (count + columes - 1) / columes : 0;
    totalHeight = padding.bottom + padding.top + cellSize2.y * static_cast<float>(totalRows) +
                  space.y * static_cast<float>(std::max(0, totalRows - 1));
    scrollContentHeight = std::max(0.f, totalHeight - height);
    visualRowCount = static_cast<int>(height / cellSize2.y) + 3;
    itemLayoutOffset = {-width / 2, height / 2, 0};
  }

  Vector3 ItemPosition(int i) const {
    const int column = i % columes, row = i / columes;
    return {halfCellSize.x + padding.left + (cellSize2.x + space.x) * static_cast<float>(column) +
                itemLayoutOffset.x,
            itemLayoutOffset.y -
                (halfCellSize.y + padding.top + (cellSize2.y + space.y) * static_cast<float>(row)),
            0};
  }

 private:
  T* Own(std::unique_ptr<T> holder) {
    if (!holder) return nullptr;
    owned_.push_back(std::move(holder));
    return owned_.back().get();
  }

  void Attach(VirtualView& view, T* holder, int i) {
    view.Attach(holder);
    holder->position = i;
    previousVisual.push_back(&view);
  }

  void RecycleHolder(T* holder) {
    if (!holder) return;
    holder->Recycle();
    if (holder->transform) holder->transform->gameObject->SetActive(false);
    avaiable.push_back(holder);
  }

  // More than one cell height beyond the viewport's top or bottom edge.
  bool Outside(const VirtualView& view) const {
    const float y = view.position.y + translateY;
    return y + halfCellSize.y < -height / 2 - cellSize2.y || y - halfCellSize.y > height / 2 + cellSize2.y;
  }

  void RecycleOutside() {
    cacheOutVisual.clear();
    for (VirtualView* view : previousVisual)
      if (Outside(*view)) cacheOutVisual.push_back(view);
    for (VirtualView* view : cacheOutVisual) {
      RecycleHolder(static_cast<T*>(view->holder));
      previousVisual.erase(std::find(previousVisual.begin(), previousVisual.end(), view));
    }
  }

  void BindBand(int row, int items) {
    const int count = static_cast<int>(virtualViews.size());
    const int start = row * columes;
    const int end = std::min(start + items + 1, count);
    for (int i = start; i < end; ++i) {
      VirtualView& view = virtualViews[static_cast<size_t>(i)];
      if (Owns(&view)) {
        OnBind(static_cast<T*>(view.holder), i);
        continue;
      }
      if (avaiable.empty()) continue;
      T* holder = avaiable.back();
      avaiable.pop_back();
      if (holder->transform) holder->transform->gameObject->SetActive(true);
      Attach(view, holder, i);
      OnBind(holder, i);
    }
  }

  std::vector<std::unique_ptr<T>> owned_;
};

}  // namespace tavlo
