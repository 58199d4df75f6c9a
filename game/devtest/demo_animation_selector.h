// Switches a test character's animation by number: a control calls SwitchAnimation with the number of the
// animation to show, which the character's controller reads from its integer "Mode".
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

namespace game {

class DemoAnimationSelector : public engine::Component {
 public:
  static constexpr std::string_view kMode = "Mode";

  engine::Ref<engine::Animator> m_Animator;

  // The first call without a controller looks for one on the object or below it; with one, sets its "Mode".
  void SwitchAnimation(int index);
  bool takesUpdates() const override { return false; }
};

}  // namespace game
