// Bobs every direct child of its object up and down, each with its own phase. The step is taken once a frame
// and does not scale with the frame's length, as the scenes were tuned.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class Float_on_water : public engine::Component {
 public:
  float Speed = 1;
  float Range = 1;
  std::vector<engine::Ref<engine::Transform>> Floating_objects;
  std::vector<float> Randoms;  // each child's phase: a whole number from 0 to 89

  void Start() override;
  void Update() override;
};

}  // namespace game
