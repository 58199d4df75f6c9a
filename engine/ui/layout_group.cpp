/*
 * Turns the sizes children ask for into totals for the group, then turns the group's actual size
 * back into a cell and a position for each child. The horizontal input step collects the child
 * list that the later steps reuse, so it has to run first. Each axis is calculated before it is
 * placed: the calculation keeps the children's readings and the padded totals, and placement reads
 * both. Rows and columns share this code and differ only in which axis counts as running along the
 * group.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void LayoutGroup::OnEnable() { LayoutRebuilder::Register(this); }
void LayoutGroup::OnDisable() { LayoutRebuilder::Unregister(this); }

namespace {
constexpr Vector2 kTopLeft{0, 1};

float ScaleOn(const RectTransform& rect, int axis) {
  const Vector3 s = rect.localScale();
  return axis == 0 ? s.x : s.y;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// LayoutGroup

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// Rebuilds the list from the direct children. The vertical pass and both placement passes reuse it
// without looking again, so a child added or removed later is noticed only at the next horizontal
// calculation.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (Transform* child : transform()->children()) {
    GameObject* go = child->gameObject();
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (!rect || !go->activeSelf() || go->destroying() || LayoutUtility::IgnoresLayout(*go)) continue;
    rectChildren_.push_back(rect);
  }
}

// Reads the alignment as a cell of a 3 by 3 grid numbered row by row from 0. Value 5 gives column
// 2 and row 1, so 1.0 horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int anchor = static_cast<int>(childAlignment);
  return static_cast<float>(axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;
}

// With 100 available, padding of 10 on both sides, a block of 40 and alignment 0.5, the surplus is
// 40 and the offset 30. The surplus goes negative when the block does not fit, so a centred block
// then overflows on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
  const float paddingOnAxis = axis == 0 ? padding.horizontal() : padding.vertical();
  const float surplus = available - (requiredSpaceWithoutPadding + paddingOnAxis);
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_ = WithAxis(totalMin_, axis, totalMin);
  totalPreferred_ = WithAxis(totalPreferred_, axis, totalPreferred);
  totalFlexible_ = WithAxis(totalFlexible_, axis, totalFlexible);
}

// The anchored position locates the child's pivot, so the distance from the child's near edge to
// its pivot is added. For pos 10, size 40, scale 1 and a pivot of 0.25 on both axes, x becomes 20
// and y becomes -40.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor) {
  if (child.anchorMin() != kTopLeft || child.anchorMax() != kTopLeft) child.SetAnchors(kTopLeft, kTopLeft);
  if (size >= 0) {
    const Vector2 sizeDelta = WithAxis(child.sizeDelta(), axis, size);
    if (sizeDelta != child.sizeDelta()) child.set_sizeDelta(sizeDelta);
  } else {
    // The size stays unwritten, but the pivot offset below still needs its value.
    size = AxisOf(child.sizeDelta(), axis);
  }
  // x grows to the right from the left edge, y downwards from the top edge.
  const float pivot = AxisOf(child.pivot(), axis);
  const float along = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor;
  const Vector2 position = WithAxis(child.anchoredPosition(), axis, along);
  if (position != child.anchoredPosition()) child.set_anchoredPosition(position);
}

// ---------------------------------------------------------------------------------------------------------
// HorizontalOrVerticalLayoutGroup

LayoutSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                            bool forceExpand) const {
  LayoutSizes s;
  if (controlSize) {
    s = LayoutUtility::GetLayoutSizes(*child.gameObject(), axis);
  } else {
    // Equal min and preferred with no flexible part keep the child's own size fixed however much
    // room there is.
    const float own = AxisOf(child.sizeDelta(), axis);
    s = {own, own, 0};
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

HorizontalOrVerticalLayoutGroup::AxisSettings HorizontalOrVerticalLayoutGroup::SettingsOn(int axis) const {
  return axis == 0 ? AxisSettings{childControlWidth, childScaleWidth, childForceExpandWidth}
                   : AxisSettings{childControlHeight, childScaleHeight, childForceExpandHeight};
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  const auto [controlSize, useScale, forceExpand] = SettingsOn(axis);
  // True when the axis is perpendicular to the group's direction: the width of a column or the
  // height of a row.
  const bool acrossGroup = isVertical != (axis == 1);

  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // Kept for placing the children on this axis, which follows before anything they ask for can change.
  std::vector<LayoutSizes>& sizes = childSizes_[axis];
  sizes.clear();
  for (const RectTransform* child : rectChildren()) {
    // Stored unscaled, because placement applies the scale itself; only the totals below use
    // scaled values.
    sizes.push_back(GetChildSizes(*child, axis, controlSize, forceExpand));
    LayoutSizes s = sizes.back();
    if (useScale) {
      const float scale = ScaleOn(*child, axis);
      s = {s.min * scale, s.preferred * scale, s.flexible * scale};
    }
    if (acrossGroup) {
      totalMin = std::max(s.min + combinedPadding, totalMin);
      totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + spacing;
      totalPreferred += s.preferred + spacing;
      totalFlexible += s.flexible;
    }
  }
  if (!acrossGroup && !rectChildren().empty()) {
    // The loop added a gap after every child, one too many. Mins of 30 and 50 with spacing 5 and
    // padding 10 give 10 + 35 + 55 - 5 = 95.
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const RectTransform* self = rectTransform();
  if (!self) return;
  // Placed without a calculation before it (a direct call, not a rebuild): ask the children now.
  if (childSizes_[axis].size() != rectChildren().size()) CalcAlongAxis(axis, isVertical);
  const float size = axis == 0 ? self->rect().w : self->rect().h;
  const AxisSettings settings = SettingsOn(axis);
  const bool controlSize = settings.controlSize, useScale = settings.useScale;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool acrossGroup = isVertical != (axis == 1);

  // Places one child in its cell: sized to it when the group controls the size, else aligned inside it.
  auto place = [&](RectTransform& child, float pos, float cell, float scale) {
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, cell, scale);
    } else {
      // Works with the unscaled cell and size; the scale enters only in the pivot offset.
      const float offsetInCell = (cell - AxisOf(child.sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell, -1, scale);
    }
  };

  if (acrossGroup) {
    const float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (size_t i = 0; i < rectChildren().size(); ++i) {
      RectTransform* child = rectChildren()[i];
      const LayoutSizes& s = SizesOf(axis, i);
      const float scale = useScale ? ScaleOn(*child, axis) : 1;
      // The cell fills the inner size but stops at the preferred size unless the child is
      // flexible. With 80 inside, min 20 and preferred 50, it is 50, or 80 when flexible. The
      // inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires.
      const float cell = std::clamp(innerSize, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      place(*child, GetStartOffset(axis, cell * scale, size), cell, scale);
    }
    return;
  }

  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleShare = 0;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    // Without flexible children the whole block is shifted by the alignment; the padding is taken
    // off the total because GetStartOffset adds it again. Otherwise the surplus is divided per
    // flexible unit: 60 spare over a total of 3 gives 20, so a child with flexible 2 gains 40.
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()),
                           size);
    else
      flexibleShare = surplus / GetTotalFlexibleSize(axis);
  }
  // Between the min and the preferred sizes the children grow together.
  float minToPreferred = 0;
  // The check avoids dividing by zero. With totals of 100 and 200 and a size of 150 the factor is
  // 0.5, so a child with min 20 and preferred 60 gets 40.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minToPreferred =
        mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (size_t i = 0; i < rectChildren().size(); ++i) {
    RectTransform* child = rectChildren()[i];
    const LayoutSizes& s = SizesOf(axis, i);
    const float scale = useScale ? ScaleOn(*child, axis) : 1;
    const float cell = mathf::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleShare;
    place(*child, pos, cell, scale);
    // Advances by the scaled length, matching the scaled totals.
    pos += cell * scale + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  // The base call must come first, since it refills the child list the calculation walks.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, isVertical_);
}
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, isVertical_); }
void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, isVertical_); }
void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, isVertical_); }

}  // namespace engine
