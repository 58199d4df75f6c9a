// A follow camera that lags: each frame it covers the share 1 - `lag` (limited to 0..1) of the way to the
// target's position plus `offset`, then looks at the target. It moves per frame, so its speed follows the
// frame rate.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

class VechileCam : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vector3 offset{-25, 35, -20};
  float lag = 0.1f;

  void Update() override;
};

}  // namespace game
