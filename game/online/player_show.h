// One row of the room page: a player's name, its ready and in-match marks, and the host's kick button.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game {

class Player;

class PlayerShow : public engine::Component {
 public:
  engine::Ref<engine::Text> m_PlayerName;
  engine::Ref<engine::GameObject> ready, combat, kick;
  engine::Ref<Player> m_Player;

  void Update() override;
  // Through the host's record: only the host's press has an effect.
  void OnClickKickButton();
};

}  // namespace game
