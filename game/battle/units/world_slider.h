// A slider control of a bar drawn in the world (the units' health and shield bars): a value in [0, 1] that
// sizes its fill. The fill is an object under the bar whose world visual is the coloured part; at value v it
// is v of the full length, its left end fixed at the bar's left end.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

class WorldSlider : public engine::Component {
 public:
  engine::Ref<engine::Transform> fillRect;  // the fill; its x position and x scale follow the value
  float length = 1;                         // the fill's length at value 1, in the bar's own units

  float value() const { return value_; }
  // Clamped to [0, 1]; a value that is no number (an empty maximum) shows an empty bar.
  void set_value(float v);

 private:
  float value_ = 1;
};

}  // namespace game
