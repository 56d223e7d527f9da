// Automatic layout: horizontal, vertical and grid groups place their children; fitters size an object.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace tavlo {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Sizes a child asks of a layout group that controls its size. A negative value means "not set" (0).
// ignoreLayout takes the object out of its parent's layout entirely.
class LayoutElement : public Cloneable<LayoutElement> {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

// Children taking part: active, with no LayoutElement that ignores layout, in sibling order.
// Children are placed by setting their anchors to the parent's top-left corner and their anchored
// position (and, where the group controls size, their size delta).
class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now (LateUpdate does this every frame).
  void ForceRebuild() {
    SetLayoutHorizontal();
    SetLayoutVertical();
  }
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // What the group needs on an axis (0 = horizontal), padding included.
  virtual float GetMinSize(int axis) = 0;
  virtual float GetPreferredSize(int axis) = 0;
  virtual float GetFlexibleSize(int axis) = 0;

  void LateUpdate() override { ForceRebuild(); }

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  // The offset from the top (axis 1) or left (axis 0) edge that aligns content of this size.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  // Places `child` `pos` units from the left (axis 0) or the top (axis 1) edge of this rectangle.
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;

  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
  float GetMinSize(int axis) override { return Totals(axis).min; }
  float GetPreferredSize(int axis) override { return Totals(axis).preferred; }
  float GetFlexibleSize(int axis) override { return Totals(axis).flexible; }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVertical_(isVertical) {}
  struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  Sizes ChildSizes(RectTransform* child, int axis) const;
  Sizes Totals(int axis) const;
  void SetChildrenAlongAxis(int axis);
  bool isVertical_;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  HorizontalLayoutGroup() : Cloneable(false) {}
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  VerticalLayoutGroup() : Cloneable(true) {}
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayoutHorizontal() override { SetCells(0); }
  void SetLayoutVertical() override { SetCells(1); }
  float GetMinSize(int axis) override;
  float GetPreferredSize(int axis) override;
  float GetFlexibleSize(int) override { return 0; }

 private:
  void SetCells(int axis);
};

// Resizes its own object to what its layout group (or LayoutElement) asks for, keeping the anchors.
class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
  void LateUpdate() override { SetLayout(); }
};

struct LayoutRebuilder {
  // Fits sizes from the leaves up, then places children from the root down, for the whole subtree.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
};

struct LayoutUtility {
  // What `rect` asks for on an axis: its layout group's sizes, else its LayoutElement's, else 0.
  static float GetMinSize(RectTransform* rect, int axis);
  static float GetPreferredSize(RectTransform* rect, int axis);
  static float GetFlexibleSize(RectTransform* rect, int axis);
};

}  // namespace tavlo
