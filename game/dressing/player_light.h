// Marks the object that is a scene's light; it does nothing itself.
#pragma once

#include "engine/core/component.h"

namespace game {

class PlayerLight : public engine::Component {
 public:
  bool takesUpdates() const override { return false; }
};

}  // namespace game
