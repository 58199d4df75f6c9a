// Writes the time to the log when it starts (milliseconds since 1970 UTC), where the storefront is there.
#pragma once

#include "engine/core/component.h"

namespace game {

class SteamScript : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
