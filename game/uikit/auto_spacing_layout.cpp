/*
 * Picks a layout group's spacing from a child count, on enabling and again when Update sees the
 * count differ from counted_.
 */
#include "game/uikit/auto_spacing_layout.h"

#include "engine/core/transform.h"
#include "engine/ui/layout_group.h"

namespace game {

void AutoSpacingLayout::OnEnable() { UpdateLayout(); }

void AutoSpacingLayout::Update() {
  if (container && container->childCount() != counted_) UpdateLayout();
}

void AutoSpacingLayout::UpdateLayout() {
  if (!container) return;
  counted_ = container->childCount();
  auto* group = GetComponent<engine::HorizontalLayoutGroup>();
  if (counted_ == 0 || !group) return;
  // For example, 10 children take item_9 (110 by default) and 3 take item_6 (180).
  const int spacing = counted_ >= 9 ? item_9 : counted_ == 8 ? item_8 : counted_ == 7 ? item_7 : item_6;
  group->spacing = static_cast<float>(spacing);
}

}  // namespace game
