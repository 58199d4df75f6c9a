#include "game/battle/units/world_slider.h"

#include "engine/core/math.h"

namespace game {

void WorldSlider::set_value(float v) {
  value_ = v > 0 ? engine::mathf::Clamp01(v) : 0;  // NaN compares false: empty
  engine::Transform* fill = fillRect.get();
  if (!fill) return;
  // A visual is drawn centred on its object: shift the shortened fill so that its left end stays put.
  engine::Vector3 position = fill->localPosition();
  position.x = (value_ - 1) * length * 0.5f;
  fill->set_localPosition(position);
  engine::Vector3 scale = fill->localScale();
  scale.x = value_;
  fill->set_localScale(scale);
}

}  // namespace game
