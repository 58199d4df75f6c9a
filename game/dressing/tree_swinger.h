// Sways every direct child of its object about x (and about y, or turns it to a fixed direction), each with
// its own speeds and angles drawn around the settings when it starts.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

struct SwingingTree {
  engine::Ref<engine::Transform> tree;
  float speedX, speedY, maxAngleX, maxAngleY, direction;

  SwingingTree(engine::Transform* tree_, float speedX_, float speedY_, float maxAngleX_, float maxAngleY_,
               float direction_)
      : tree(tree_), speedX(speedX_), speedY(speedY_), maxAngleX(maxAngleX_), maxAngleY(maxAngleY_),
        direction(direction_) {}
};

class TreeSwinger : public engine::Component {
 public:
  float swingSpeedX = 0, swingSpeedRandomnessX = 0;
  float swingSpeedY = 0, swingSpeedRandomnessY = 0;
  float swingMaxAngleX = 0, swingMaxAngleRandomnessX = 0;  // degrees
  float swingMaxAngleY = 0, swingMaxAngleRandomnessY = 0;  // degrees
  float direction = 0, directionRandomness = 0;            // degrees about y when y does not sway
  bool enableYAxisSwinging = false;
  std::vector<SwingingTree> trees;

  void Start() override;
  void Update() override;
  // The settings changed: every tree stands straight and draws its values again.
  void OnValidate();

 private:
  SwingingTree Draw(engine::Transform* tree) const;
};

}  // namespace game
