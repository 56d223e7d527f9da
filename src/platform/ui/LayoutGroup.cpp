// Layout group arithmetic: sizes along and across the main axis, grid cells, fitters and rebuilds.
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace tavlo {

namespace {
// Axis 0 is x and 1 is y throughout; this overload returns a reference so callers can assign to
// the chosen component.
float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A group that is disabled or inactive adds nothing to the size queries below.
LayoutGroup* ActiveGroup(const RectTransform* rect) {
  if (!rect || !rect->gameObject) return nullptr;
  for (LayoutGroup* g : rect->gameObject->GetComponents<LayoutGroup>())
    if (g->isActiveAndEnabled()) return g;
  return nullptr;
}
LayoutElement* Element(const RectTransform* rect) {
  return rect && rect->gameObject ? rect->gameObject->GetComponent<LayoutElement>() : nullptr;
}
float Set(float v) { return v < 0 ? 0 : v; }
}  // namespace

// A LayoutElement value of 0 or more replaces what the group reports, even when smaller; a
// negative one counts as unset. With a group minimum of 120, a minWidth of 0 gives 0 and -1 gives
// 120.
float LayoutUtility::GetMinSize(RectTransform* rect, int axis) {
  float v = 0;
  if (LayoutGroup* g = ActiveGroup(rect)) v = g->GetMinSize(axis);
  if (LayoutElement* e = Element(rect)) {
    float own = axis == 0 ? e->minWidth : e->minHeight;
    if (own >= 0) v = own;
  }
  return v;
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
  float v = 0;
  if (LayoutGroup* g = ActiveGroup(rect)) v = g->GetPreferredSize(axis);
  if (LayoutElement* e = Element(rect)) {
    float own = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (own >= 0) v = own;
  }
  // Keeps preferred from falling below the minimum, which the interpolation between the two in
  // SetChildrenAlongAxis relies on: preferred 50 with minimum 80 gives 80.
  return std::max(v, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
  float v = 0;
  if (LayoutGroup* g = ActiveGroup(rect)) v = g->GetFlexibleSize(axis);
  if (LayoutElement* e = Element(rect)) {
    float own = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (own >= 0) v = own;
  }
  return Set(v);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  if (!gameObject) return out;
  for (const auto& child : gameObject->children()) {
    // Children awaiting destruction are still in the list, so they are skipped here to stop them
    // taking up space.
    if (!child->activeSelf() || child->pendingDestroy()) continue;
    if (LayoutElement* e = child->GetComponent<LayoutElement>(); e && e->ignoreLayout) continue;
    out.push_back(child->rectTransform());
  }
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

// Gives the distance from the left or top edge at which content starts. With width 300, padding 10
// on each side and 200 required, the surplus is 80, and a fraction of 0.5 starts it at 50. A
// negative surplus is kept, so centred content that is too large spills over both sides. The group
// must have a rect transform; the callers here return early without one.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float available = AxisOf(rectTransform()->rect().size(), axis);
  float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  if (!child) return;
  child->anchorMin = {0, 1};
  child->anchorMax = {0, 1};
  // The size must be written before the call below, which reads it back to work out the pivot
  // offset.
  AxisOf(child->sizeDelta, axis) = size;
  SetChildAlongAxis(child, axis, pos);
}

// Both anchors are pinned to the parent's top-left corner, so sizeDelta is the child's actual size
// and `pos` counts from that corner. The y axis points up, hence the negative sign: pos 10, size
// 40 and pivot 0.5 give 30 on x and -30 on y.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  if (!child) return;
  child->anchorMin = {0, 1};
  child->anchorMax = {0, 1};
  float size = AxisOf(child->sizeDelta, axis);
  float pivot = AxisOf(child->pivot, axis);
  AxisOf(child->anchoredPosition, axis) = axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot);
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child,
                                                                                   int axis) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  Sizes s;
  if (control) {
    s.min = LayoutUtility::GetMinSize(child, axis);
    s.preferred = LayoutUtility::GetPreferredSize(child, axis);
    s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so its share is not squeezed when space runs short.
    s.min = s.preferred = AxisOf(child->sizeDelta, axis);
  }
  // Forced expansion guarantees a weight of at least 1; a larger weight of the child's own is
  // kept.
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  Sizes t{pad, pad, 0};
  // True when `axis` is the one the children do not line up along: y for a horizontal group, x for
  // a vertical one.
  bool across = isVertical_ != (axis == 1);
  auto children = LayoutChildren();
  for (RectTransform* child : children) {
    Sizes s = ChildSizes(child, axis);
    if (across) {
      // Across the line the children overlap in extent, so the largest one decides; along it,
      // their sizes add up.
      t.min = std::max(t.min, s.min + pad);
      t.preferred = std::max(t.preferred, s.preferred + pad);
      t.flexible = std::max(t.flexible, s.flexible);
    } else {
      t.min += s.min + spacing;
      t.preferred += s.preferred + spacing;
      t.flexible += s.flexible;
    }
  }
  // The loop adds a spacing after every child, but three children have only two gaps. Without
  // children nothing was added, so nothing is taken back.
  if (!across && !children.empty()) {
    t.min -= spacing;
    t.preferred -= spacing;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
  if (!rectTransform()) return;
  float size = AxisOf(rectTransform()->rect().size(), axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = AlignmentOnAxis(axis);
  bool across = isVertical_ != (axis == 1);
  auto children = LayoutChildren();
  // Only the order of placement is reversed; the totals do not depend on it.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());

  if (across) {
    float inner = size - pad;
    for (RectTransform* child : children) {
      Sizes s = ChildSizes(child, axis);
      // A flexible child fills the inner space; others stop at their preferred size. With size
      // 220, padding 20, minimum 50 and preferred 120, a flexible child gets 200 and a rigid one
      // 120. A minimum above the inner space wins, and the child overflows.
      float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // The child keeps its own size and is aligned within its cell: 60 wide in a cell of 100 at
        // fraction 0.5, it moves in by 20.
        float offsetInCell = (required - AxisOf(child->sizeDelta, axis)) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }

  Sizes total = Totals(axis);
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0;
  float surplus = size - total.preferred;
  if (surplus > 0) {
    // With no flexible child to absorb the surplus, the whole row is shifted by the alignment. The
    // padding is taken off because GetStartOffset adds it again. Otherwise the surplus is shared
    // by weight: 90 over a total weight of 3 gives 30 per unit.
    if (total.flexible == 0)
      pos = GetStartOffset(axis, total.preferred - pad);
    else
      flexibleMultiplier = surplus / total.flexible;
  }
  float minMaxLerp = 0;
  // Says how far the children grow from minimum to preferred; the check avoids dividing by zero
  // when the totals match. Totals of 100 and 200 in a size of 150 give 0.5, so a child with
  // minimum 20 and preferred 60 gets 40.
  if (total.min != total.preferred)
    minMaxLerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
  for (RectTransform* child : children) {
    Sizes s = ChildSizes(child, axis);
    float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minMaxLerp) + s.flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - AxisOf(child->sizeDelta, axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Advances by the cell rather than the child's own size, so an uncontrolled child still
    // reserves its full share.
    pos += childSize + spacing;
  }
}

namespace {

// Rounds up, so a partly filled last row counts: 7 children in rows of 3 need 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// Cells along `axis` when a fixed column or row count decides them; -1 for a flexible grid.
int ConstrainedCells(const GridLayoutGroup& g, int axis, int count) {
  int n = std::max(1, g.constraintCount);
  if (g.constraint == GridLayoutGroup::Constraint::FixedColumnCount) return axis == 0 ? n : CeilDiv(count, n);
  if (g.constraint == GridLayoutGroup::Constraint::FixedRowCount) return axis == 0 ? CeilDiv(count, n) : n;
  return -1;
}

// The length of `cells` cells and the spacing between them, with the padding.
float LengthOfCells(const GridLayoutGroup& g, int axis, int cells) {
  float pad = static_cast<float>(axis == 0 ? g.padding.horizontal() : g.padding.vertical());
  // One spacing is taken off because n cells have n - 1 gaps: 3 cells of 100 with spacing 10 and
  // padding 20 come to 340.
  return pad + (AxisOf(g.cellSize, axis) + AxisOf(g.spacing, axis)) * static_cast<float>(cells) -
         AxisOf(g.spacing, axis);
}

}  // namespace

float GridLayoutGroup::GetMinSize(int axis) {
  int count = static_cast<int>(LayoutChildren().size());
  int cells = ConstrainedCells(*this, axis, count);
  if (cells < 0) cells = axis == 0 ? 1 : (count > 0 ? 1 : 0);
  return LengthOfCells(*this, axis, cells);
}

float GridLayoutGroup::GetPreferredSize(int axis) {
  int count = static_cast<int>(LayoutChildren().size());
  int cells = ConstrainedCells(*this, axis, count);
  if (cells < 0 && axis == 0) {
    // Aims at a roughly square grid: 10 children give 4 columns.
    cells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  } else if (cells < 0) {
    // The height of a flexible grid depends on its current width, so the width must be settled
    // before the height is asked for.
    float width = rectTransform()->rect().width;
    int perRow = std::max(
        1,
        static_cast<int>(std::floor((width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                    (cellSize.x + spacing.x))));
    cells = CeilDiv(count, perRow);
  }
  return LengthOfCells(*this, axis, cells);
}

// Places the children along one axis only, but works out the grid on both, because a child's
// column and row both come from its index and the cells per line.
void GridLayoutGroup::SetCells(int axis) {
  if (!rectTransform()) return;
  auto children = LayoutChildren();
  int count = static_cast<int>(children.size());
  if (count == 0) return;
  // These sums are the step from cell to cell and the divisors below, so zero or negative values
  // cannot be laid out.
  if (cellSize.x + spacing.x <= 0 || cellSize.y + spacing.y <= 0) {
    Debug::LogWarning("GridLayoutGroup on '" + gameObject->name +
                      "': cell size plus spacing must be positive");
    return;
  }
  Vector2 size = rectTransform()->rect().size();
  int n = std::max(1, constraintCount);
  int cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = n;
    cellCountY = CeilDiv(count, n);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = n;
    cellCountX = CeilDiv(count, n);
  } else {
    // Adding one spacing makes up for the last cell having none after it: width 340, padding 20,
    // cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps float rounding from losing a
    // cell that fits exactly.
    cellCountX = std::max(
        1,
        static_cast<int>(std::floor((size.x - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                    (cellSize.x + spacing.x))));
    cellCountY = std::max(
        1,
        static_cast<int>(std::floor((size.y - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                    (cellSize.y + spacing.y))));
  }
  // Splits the corner's value into two flags: odd values fill from the far side in x, values 2 and
  // 3 from the far side in y.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellCountX;
    // Counts only the columns in use, so alignment moves the visible block: 2 children in a grid
    // of 5 columns are aligned as 2 columns wide.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, CeilDiv(count, perMainAxis));
  }
  // Padding is left out because GetStartOffset adds it.
  Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                   static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int posX, posY;
    if (startAxis == Axis::Horizontal) {
      // With 3 cells per line, child 5 lands in column 2 of row 1 here, and in column 1 of row 2
      // when the lines run vertically.
      posX = i % perMainAxis;
      posY = i / perMainAxis;
    } else {
      posX = i / perMainAxis;
      posY = i % perMainAxis;
    }
    // Mirrors the index within the columns in use: of 3 columns, 0 becomes 2.
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;
    int cell = axis == 0 ? posX : posY;
    SetChildAlongAxis(
        children[static_cast<size_t>(i)], axis,
        AxisOf(start, axis) + (AxisOf(cellSize, axis) + AxisOf(spacing, axis)) * static_cast<float>(cell),
        AxisOf(cellSize, axis));
  }
}

void ContentSizeFitter::SetLayout() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // Width goes first, since a flexible grid's preferred height is computed from the width just
  // set.
  for (int axis = 0; axis < 2; ++axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
  }
}

namespace {
// Children are fitted before their parent, because the parent's preferred size is built from
// theirs.
void FitUp(SceneObject* o) {
  if (!o->activeInHierarchy()) return;
  for (const auto& child : o->children()) FitUp(child.get());
  for (ContentSizeFitter* f : o->GetComponents<ContentSizeFitter>())
    if (f->enabled()) f->SetLayout();
}
// Parents are placed before their children, since a group may resize a child whose own group then
// has to divide the new size.
void PlaceDown(SceneObject* o) {
  if (!o->activeInHierarchy()) return;
  for (LayoutGroup* g : o->GetComponents<LayoutGroup>())
    if (g->enabled()) g->ForceRebuild();
  for (const auto& child : o->children()) PlaceDown(child.get());
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root || !root->gameObject) return;
  // Fitting has to finish first: the groups share out the rectangle sizes that the fitters set.
  FitUp(root->gameObject);
  PlaceDown(root->gameObject);
}

}  // namespace tavlo
