// Layout groups place the active children of their object in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup), in sibling order, inside the padding, `spacing` apart. Children that ignore layout
// (LayoutElement) and inactive ones are skipped.
//
// Per axis a child gets a cell:
//  - with childControlWidth / childControlHeight the group sets the child's size from what it asks for
//    (LayoutUtility): min size when the group is too small for the min sizes, growing towards the preferred
//    sizes as room allows, and the room left after every preferred size shared out by flexible size;
//  - without it the child keeps its own size and is aligned inside its cell;
//  - childForceExpandWidth / childForceExpandHeight make every child at least flexible 1, so the cells share
//    out the spare room;
//  - childScaleWidth / childScaleHeight count the child's localScale in the room it takes.
// When the children together take less room than the group has and none is flexible, they are placed as one
// block by childAlignment. Children are anchored at the group's top left corner; the group writes a child's
// anchors, size and anchored position only when they differ from what it would write, so a laid-out row costs
// nothing to keep.
//
// A group is also a layout element: it asks for its padding plus its children (the sum along its direction,
// the largest across it), so a ContentSizeFitter or an outer group can size it to its content.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/ui/layout_element.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset padding;
  // Where the block of children sits when they do not fill the group (UpperLeft .. LowerRight).
  TextAlign childAlignment = TextAlign::UpperLeft;

  // The children the group places, as of the last layout input calculation.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_.x; }
  float preferredWidth() const override { return totalPreferred_.x; }
  float flexibleWidth() const override { return totalFlexible_.x; }
  float minHeight() const override { return totalMin_.y; }
  float preferredHeight() const override { return totalPreferred_.y; }
  float flexibleHeight() const override { return totalFlexible_.y; }
  int layoutPriority() const override { return 0; }
  // Laid out by the canvas's layout pass (and LayoutRebuilder), not per frame on its own.
  bool takesUpdates() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  RectTransform* rectTransform() const;
  // 0 at the left / top, 0.5 in the middle, 1 at the right / bottom.
  float GetAlignmentOnAxis(int axis) const;
  // The offset from the group's left / top edge that places a block of this size by the alignment, in a group
  // `available` units long on the axis.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalMinSize(int axis) const { return AxisOf(totalMin_, axis); }
  float GetTotalPreferredSize(int axis) const { return AxisOf(totalPreferred_, axis); }
  float GetTotalFlexibleSize(int axis) const { return AxisOf(totalFlexible_, axis); }
  // Places the child `pos` from the group's left (axis 0) or top (axis 1) edge with the given size on that
  // axis (its own size when `size` is below 0), writing only what changes.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor);

 private:
  std::vector<RectTransform*> rectChildren_;
  Vector2 totalMin_;
  Vector2 totalPreferred_;
  Vector2 totalFlexible_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVertical_(isVertical) {}
  // Sums (along the group's direction) or maximises (across it) the children's readings on one axis.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct AxisSettings {
    bool controlSize, useScale, forceExpand;
  };
  AxisSettings SettingsOn(int axis) const;
  LayoutSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) const;
  // What the i-th child asked for on the axis at its last calculation.
  const LayoutSizes& SizesOf(int axis, size_t i) const { return childSizes_[axis][i]; }

  bool isVertical_;
  std::vector<LayoutSizes> childSizes_[2];
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
