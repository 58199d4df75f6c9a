// Steady turns of scenery: RotateThisGO about its own up axis at `speed` degrees a second; RotatorZ about its
// own z axis at `frequency` x 6.2831855 degrees a second (about 6.28 at the default, not a turn a second).
#pragma once

#include "engine/core/component.h"

namespace game {

class RotateThisGO : public engine::Component {
 public:
  float speed = 20;
  void Update() override;
};

class RotatorZ : public engine::Component {
 public:
  float frequency = 1;
  void Update() override;
};

}  // namespace game
