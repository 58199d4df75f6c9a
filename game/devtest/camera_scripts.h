// Flying a test camera about: CameraMovement glides it along its own forward and right directions by the
// vertical and horizontal input axes; CameraRotator turns it steadily about its own up axis.
#pragma once

#include "engine/core/component.h"

namespace game {

class CameraMovement : public engine::Component {
 public:
  float movementSpeed = 15;  // units per second at a full axis

  void Update() override;
};

class CameraRotator : public engine::Component {
 public:
  float speed = 0;  // degrees per second, set by the scene

  void Update() override;
};

}  // namespace game
