// The label that reads differently in battle mode: `battleText` shows when "mode" is "battle", `defaultText`
// otherwise; checked when it starts and each time it is enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ModeShow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> defaultText, battleText;
  void Start() override { Show(); }
  void OnEnable() override { Show(); }

 private:
  void Show();
};

}  // namespace game
