// The Escape key during a run, in each map scene: it opens the shop's settings window when none of the shop's
// windows is open (none of their dimming backgrounds shows), else it closes them.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ESC : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> BG;  // the dimming backgrounds of the shop's windows

  void Update() override;
};

}  // namespace game
