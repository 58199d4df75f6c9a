// A marker component some templates carry; it has no state and does nothing.
#pragma once

#include "engine/core/component.h"

namespace game {

class SkillConfig : public engine::Component {
 public:
  void Awake() override {}
  void Update() override {}
};

}  // namespace game
