// Walking a test character about with the arrow keys or WASD, in two flavours: AniControl turns it to face the
// pressed direction and runs it there (its animation controller running while it moves); AniControl1 steers it
// like a tank, the vertical axis driving it forward and back and the horizontal one turning it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace game {

class AniControl : public engine::Component {
 public:
  static constexpr float kSpeed = 5;  // units per second

  engine::Ref<engine::Animator> anim;  // taken from its own object when it starts

  void Start() override;
  void Update() override;
};

class AniControl1 : public engine::Component {
 public:
  static constexpr float kSpeed = 5;      // units per second
  static constexpr float kTurnRate = 90;  // degrees per second

  void Update() override;
};

}  // namespace game
