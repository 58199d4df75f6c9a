/*
 * Shifts a tooltip sideways from a world point, by an offset converted to world units and towards
 * the side chosen from the point's x.
 */
#include "game/run/tooltip_place.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

// Gives 1 for a null transform or a zero scale, so PlaceBeside never divides by zero.
float HorizontalScale(const engine::Transform* t) {
  const float scale = t ? t->lossyScale().x : 1;
  return scale != 0 ? scale : 1;
}

// The horizontal scale of the canvas the tooltip is drawn on.
float CanvasScale(const engine::GameObject& tooltip) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(tooltip.transform());
  const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  return HorizontalScale(canvas ? canvas->transform() : nullptr);
}

}  // namespace

void PlaceBeside(engine::GameObject& tooltip, engine::Vector3 position, float scale, const engine::Transform* reference,
                 float offset, float rightSideFrom) {
  // With offset 100, scale 0.02 and a reference scale of 0.01 the distance is 200.
  const float distance = offset * scale / HorizontalScale(reference);
  const bool leftwards = position.x > rightSideFrom * CanvasScale(tooltip);
  tooltip.transform()->set_position(position + engine::Vector3::right() * (leftwards ? -distance : distance));
}

}  // namespace game
